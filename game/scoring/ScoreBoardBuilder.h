#pragma once

#include "engine/scene/Math.h"
#include "game/scoring/LayoutArea.h"
#include "game/scoring/ScoreBoardArranger.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace brelvin {

class GameConfigurationModel;
class GlobalScoreBoardController;
class LocalizationManager;
class PlayerModel;
class RefusalBoardController;
class TempAgencyBoardController;
class TempAgencyScoreChecksController;
class TempAgencyTempChecksController;

// assets/layout/scoreboard.json, read.
struct ScoreBoardLayout {
  struct Row {
    std::string Object;
    std::string Score;  // the score's path below the player object
    std::string Key;    // its label's string-table key
    std::string Sprite;
    bool Absolute = false;
  };
  struct StepBoard {
    std::string Object;
    engine::Vec2 Position;
    engine::Vec2 Size;
  };

  std::string BoardObject;
  engine::Vec2 BoardAnchor{1, 0};
  engine::Vec2 BoardPivot{1, 0};
  float BoardX = 0;
  // The closed board's vertical anchored position, on the other maps and on the ice-cream map. The app's
  // screen keeps the two equal: nothing of its ice-cream map lies under the board, and lifted the board
  // would lie over the bottom turn card and take its presses.
  float ClosedY = 10;
  float IceCreamClosedY = 100;
  float AnimationSpeed = 0.5f;
  float SizeRatio = 0.5f;
  std::string BoardIcon;
  float IconSize = 48;
  // The printed edge around the board, closed and open.
  float FrameWidth = 2;

  std::string OverlayObject;
  engine::Color OverlayColor{0, 0, 0, 0.35f};

  std::string CloseObject;
  float CloseSize = 40;
  float CloseInset = 6;
  std::string CloseSprite;

  // How the open board's content is laid out: the first arrangement, then the others the board may take
  // at a size where they show it larger (never empty).
  std::vector<ScoreBoardArranger::Arrangement> Arrangements{1};

  std::string TitleObject;
  std::string TitleKey;
  float TitleHeight = 36;
  float TitleFontSize = 24;

  std::string RowsObject;
  engine::Vec2 CellSpacing{10, 2};
  float RowFontSize = 17;
  float PictureSize = 22;
  float NumberWidth = 46;
  std::vector<Row> Rows;

  Row Total;
  float TotalFontSize = 24;

  std::string TempAgencyObject;
  std::string RefusalObject;
  float BoxSize = 17;
  float BoxSpacing = 1;
  float BoxFontSize = 10;
  float BoxLabelFontSize = 15;

  // The step boards are built only when the layout asks for them: a screen whose sheet shows these boards
  // already (always active) leaves them out.
  bool HasStepBoards = true;
  std::string StepBoardsObject;
  float AppearSeconds = 0.3f;
  StepBoard TempAgencyStepBoard;
  StepBoard RefusalStepBoard;
};

// What the board builder made.
struct ScoreBoardViews {
  GlobalScoreBoardController* Board = nullptr;
  engine::Object* Overlay = nullptr;
  // Always active: the boards the guided steps slide in.
  engine::Object* StepBoards = nullptr;
  TempAgencyBoardController* TempAgencyBoard = nullptr;
  RefusalBoardController* RefusalBoard = nullptr;
  // The areas inside the board through which the free score sheet edits the temps and the kept score box; a
  // temp-agency board built elsewhere takes them as its holders.
  TempAgencyTempChecksController* TempsHolder = nullptr;
  TempAgencyScoreChecksController* ScoreBoxesHolder = nullptr;
};

// Reads scoreboard.json from `dir` (assets/layout). Throws SheetLayoutError naming the file and the member.
ScoreBoardLayout LoadScoreBoardLayout(const std::filesystem::path& dir);

// Builds the score board below `parent` (the screen's canvas, or the area the board may cover): the overlay,
// the board with its rows, total, temp-agency and refusal boards, and the always-active step boards, in that
// draw order, on top of what `parent` holds already. Every row's score is looked up below the player; a
// missing one throws SheetLayoutError. Labels follow `localization` when given.
ScoreBoardViews BuildScoreBoard(engine::Object& parent, PlayerModel& player,
                                GameConfigurationModel& configuration, const ScoreBoardLayout& layout,
                                LocalizationManager* localization);

}  // namespace brelvin
