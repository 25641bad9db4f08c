/*
 * Reads scoreboard.json into a ScoreBoardLayout and builds the score board's objects from it.
 * LoadScoreBoardLayout checks the members and names the faulty one by its dotted path;
 * BuildScoreBoard then creates the overlay, the board with its rows, total and box strips, and the
 * optional step boards. The views are bound to models found below the player, a ScoreBoardArranger
 * positions the content, and a GlobalScoreBoardController is attached last, once the parts it
 * refers to exist. The returned views give the caller access to the main pieces.
 */
#include "game/scoring/ScoreBoardBuilder.h"

#include "core/animation/AwaitableAnimator.h"
#include "core/animation/OnExitBehaviour.h"
#include "core/interaction/CheckableImageController.h"
#include "core/interaction/PointerHandler.h"
#include "core/interaction/SelectableItem.h"
#include "core/layout/FitScaleToParent.h"
#include "core/localization/LocalizedText.h"
#include "engine/AppContext.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scoring/GlobalScoreBoardController.h"
#include "game/scoring/RefusalBoardController.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/ScoreController.h"
#include "game/scoring/ScoreModelBase.h"
#include "game/scoring/ScoreRowsController.h"
#include "game/scoring/TempAgencyBoardController.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/scoring/TempAgencyScoreChecksController.h"
#include "game/scoring/TempAgencyScoreChecksModel.h"
#include "game/scoring/TempAgencyTempChecksController.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/LayoutReader.h"
#include "game/sheet/PlayerModel.h"
#include "game/sheet/SheetLayoutError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>

namespace brelvin {
namespace {

using Json = nlohmann::ordered_json;
using engine::Vec2;

constexpr engine::Color kInk{0.137f, 0.192f, 0.247f, 1};
constexpr engine::Color kPaper{0.98f, 0.965f, 0.93f, 1};

// Adds the board's own value kinds to LayoutReader. The `where` argument carries the path of the
// enclosing object, and each helper appends its key, so a complaint about the board's size ratio
// names "board.sizeRatio".
class BoardReader : public LayoutReader {
 public:
  using LayoutReader::LayoutReader;

  float FloatAt(const Json& o, const std::string& key, const std::string& where) const {
    return Float(Member(o, key, where), where + "." + key);
  }
  // The fallback covers an absent key only; a value that is present still goes through Float and
  // its checks.
  float FloatOr(const Json& o, const std::string& key, const std::string& where, float fallback) const {
    const Json* v = Optional(o, key);
    return v ? Float(*v, where + "." + key) : fallback;
  }
  Vec2 PointAt(const Json& o, const std::string& key, const std::string& where) const {
    return Point(Member(o, key, where), where + "." + key);
  }
  // All four points are required once an area is named. The anchors are fractions of the parent
  // and the offsets are units from those anchors, so {0, 1} to {1, 1} with offsets {0, -30} and
  // {0, 0} is a band 30 high along the top edge.
  LayoutArea Area(const Json& o, const std::string& where) const {
    const Json& a = Member(o, "area", where);
    const std::string at = where + ".area";
    return {PointAt(a, "anchorMin", at), PointAt(a, "anchorMax", at), PointAt(a, "offsetMin", at),
            PointAt(a, "offsetMax", at)};
  }
  // The size is checked before the four entries are read, so a colour without its alpha is refused
  // instead of getting a default one.
  engine::Color ColorAt(const Json& o, const std::string& key, const std::string& where) const {
    const Json& c = Array(o, key, where);
    if (c.size() != 4) Fail(where + "." + key, "is not a colour of four numbers");
    return {Float(c[0], where), Float(c[1], where), Float(c[2], where), Float(c[3], where)};
  }
  // The sprite may be left out; it then stays empty and BuildRow switches the picture off. An
  // absent "absolute" counts as false.
  ScoreBoardLayout::Row RowAt(const Json& o, const std::string& where) const {
    ScoreBoardLayout::Row row;
    row.Object = Text(o, "object", where);
    row.Score = Text(o, "score", where);
    row.Key = Text(o, "key", where);
    if (Optional(o, "sprite")) row.Sprite = Text(o, "sprite", where);
    row.Absolute = Bool(o, "absolute", where, false);
    return row;
  }
  // An arrangement of the open board's content: the members it places, below `o` (the file's top level, or
  // an alternative arrangement's object); `at` names `o` in complaints ("" for the top level).
  ScoreBoardArranger::Arrangement ArrangementAt(const Json& o, const std::string& at, int perLine) const {
    // Keeps a leading dot out of top-level paths: "rows" stays "rows" at the top level and becomes
    // "portrait.rows" inside the portrait object.
    auto where = [&](const std::string& key) { return at.empty() ? key : at + "." + key; };
    ScoreBoardArranger::Arrangement a;
    a.ContentSize = PointAt(Member(o, "content", at), "size", where("content"));
    const Json& rows = Member(o, "rows", at);
    a.RowsArea = Area(rows, where("rows"));
    a.Columns = Int(Member(rows, "columns", where("rows")), where("rows.columns"), 1, 8);
    a.CellSize = PointAt(rows, "cellSize", where("rows"));
    a.TotalArea = Area(Member(o, "total", at), where("total"));
    a.TempAgencyArea = Area(Member(o, "tempAgencyBoard", at), where("tempAgencyBoard"));
    a.RefusalArea = Area(Member(o, "refusalBoard", at), where("refusalBoard"));
    // Starts from the caller's value and is replaced only when this object has its own
    // boxes.perLine. A value from the file has to be 1 to 64, so 0, meaning a single line, can
    // only come from leaving the key out.
    a.BoxesPerLine = perLine;
    if (const Json* boxes = Optional(o, "boxes"))
      if (Optional(*boxes, "perLine"))
        a.BoxesPerLine = Int(Member(*boxes, "perLine", where("boxes")), where("boxes.perLine"), 1, 64);
    return a;
  }
  ScoreBoardLayout::StepBoard StepBoardAt(const Json& o, const std::string& key,
                                          const std::string& where) const {
    const Json& b = Member(o, key, where);
    const std::string at = where + "." + key;
    return {Text(b, "object", at), PointAt(b, "position", at), PointAt(b, "size", at)};
  }
};

engine::Object& Child(engine::Object& parent, const std::string& name) {
  return parent.AddChild(name);
}

void Place(engine::Object& o, const LayoutArea& area) {
  area.ApplyTo(o.Rect());
}

// Needs at least one arrangement, since front() on an empty vector is undefined.
// LoadScoreBoardLayout puts the top-level one first, and it is the one everything is built with
// before the arranger picks another.
const ScoreBoardArranger::Arrangement& Main(const ScoreBoardLayout& layout) {
  return layout.Arrangements.front();
}

ScoreBoardArranger::BoxMetrics Metrics(const ScoreBoardLayout& layout) {
  return {layout.BoxSize, layout.BoxSpacing, layout.BoxLabelFontSize};
}

// An empty sprite name leaves the image without a picture. Raycasts are off unless asked for, so
// pictures and ticks do not take presses meant for the object beneath them.
engine::Image& AddImage(engine::Object& o, const std::string& sprite, bool raycast = false) {
  auto& image = o.AddComponent<engine::Image>();
  if (!sprite.empty()) image.SetSprite(sprite);
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(raycast);
  return image;
}

// A text in the sheet's ink; a label text starts as its key and follows the language once a manager is given.
engine::Text& AddText(engine::Object& o, float fontSize, engine::TextAnchor anchor) {
  auto& text = o.AddComponent<engine::Text>();
  text.SetFontSize(fontSize);
  text.SetColor(kInk);
  text.SetAlignment(anchor);
  text.SetRaycastTarget(false);
  return text;
}

// The key is written as plain text first, so the label shows something even when no localization
// manager is given.
void AddLabel(engine::Object& o, const std::string& key, float fontSize, engine::TextAnchor anchor,
              LocalizationManager* localization) {
  AddText(o, fontSize, anchor).SetText(key);
  auto& localized = o.AddComponent<LocalizedText>();
  localized.SetKey(key);
  localized.SetLocalizationManager(localization);
}

// The path is looked up from the player's own object. A missing object and an object without a
// score component end in the same error, which names both the place in the file and the path, so a
// wrong path stops the build here rather than leaving a row without a model.
ScoreModelBase& ScoreAt(PlayerModel& player, const std::string& path, const std::string& where) {
  engine::Object* object = player.GetObject().Find(path);
  ScoreModelBase* score = object ? object->GetComponent<ScoreModelBase>() : nullptr;
  if (!score)
    throw SheetLayoutError("scoreboard.json " + where + ": no score \"" + path + "\" below the player");
  return *score;
}

// One row: the picture at the left, the label, the number at the right.
engine::Object& BuildRow(engine::Object& parent, const ScoreBoardLayout::Row& row, ScoreModelBase& score,
                         const ScoreBoardLayout& layout, float fontSize, LocalizationManager* localization) {
  engine::Object& object = Child(parent, row.Object);
  // Starts at the main arrangement's cell size; the arranger resizes the grid's rows whenever it
  // applies another arrangement.
  object.Rect().SetSizeDelta(Main(layout).CellSize);

  engine::Object& picture = Child(object, "Picture");
  picture.Rect().SetAnchors({0, 0.5f}, {0, 0.5f});
  picture.Rect().SetPivot({0, 0.5f});
  picture.Rect().SetSizeDelta({layout.PictureSize, layout.PictureSize});
  // A row without a picture leaves the place empty rather than drawing a plain square.
  AddImage(picture, row.Sprite).SetEnabled(!row.Sprite.empty());

  engine::Object& label = Child(object, "Label");
  // The label takes what the picture and the number leave. With a picture of 20, a number width of
  // 40 and a cell of 250 it runs from 26 to 210, so changing either size moves the label with it.
  Place(label, {{0, 0}, {1, 1}, {layout.PictureSize + 6, 0}, {-layout.NumberWidth, 0}});
  AddLabel(label, row.Key, fontSize, engine::TextAnchor::MiddleLeft, localization);

  engine::Object& number = Child(object, "Score");
  Place(number, {{1, 0}, {1, 1}, {-layout.NumberWidth, 0}, {0, 0}});
  auto& view = number.AddComponent<ScoreController>();
  view.ShowAbsoluteValue = row.Absolute;
  view.ScoreText = &AddText(number, fontSize, engine::TextAnchor::MiddleRight);
  // The model is set after the text and the absolute flag, so the view is complete when it
  // receives it.
  view.SetModel(&score);
  return object;
}

// A track's box views, each with its printed value, tick and background; the strip places them.
void BuildBoxes(engine::Object& parent, const std::string& prefix, const CheckableModelArray& boxes,
                const ScoreBoardLayout& layout, const char* tickSprite) {
  for (std::size_t i = 0; i < boxes.Count(); ++i) {
    // The name matters: with the prefix "Temps Box" the children are "Temps Box 0", "Temps Box 1"
    // and so on, and the arranger recognises boxes by the " Box " in the name. Without it the
    // strip would count as empty and its boxes would stay unplaced.
    engine::Object& box = Child(parent, prefix + " " + std::to_string(i));
    box.Rect().SetSizeDelta({layout.BoxSize, layout.BoxSize});
    auto& view = box.AddComponent<CheckableImageController>();
    engine::Object& background = Child(box, "Background");
    background.Rect().StretchToParent();
    view.Background = &AddImage(background, "");
    // Both states share one sprite, so the background does not tell an improvable box from one
    // that is not.
    view.NotImprovableSprite = parent.Context().Resources().LoadSprite("Sprites/Box");
    view.ImprovableSprite = view.NotImprovableSprite;
    engine::Object& value = Child(box, "Value");
    value.Rect().StretchToParent();
    view.Text = &AddText(value, layout.BoxFontSize, engine::TextAnchor::MiddleCenter);
    engine::Object& check = Child(box, "Check");
    check.Rect().StretchToParent();
    view.CheckImage = &AddImage(check, tickSprite);
    // Box view i is bound to model i, and the arranger places children in the order they were
    // added, so the strip shows the boxes in model order.
    view.SetModel(boxes[i]);
  }
}

// A strip of boxes under a label, in its board; the board's arrangement places the two.
ScoreBoardArranger::Strip BuildStrip(engine::Object& board, const std::string& name, const std::string& key,
                                     const CheckableModelArray& boxes, const ScoreBoardLayout& layout,
                                     const char* tick, LocalizationManager* localization) {
  // Label and strip are siblings in the board, not nested, because PlaceStrip positions both
  // against the board's top edge. Nothing is placed here; the caller has to run PlaceStrip or
  // PlaceStack, or let the arranger do it.
  engine::Object& label = Child(board, name + " Label");
  AddLabel(label, key, layout.BoxLabelFontSize, engine::TextAnchor::MiddleCenter, localization);
  engine::Object& strip = Child(board, name);
  BuildBoxes(strip, name + " Box", boxes, layout, tick);
  return {&label, &strip};
}

// The temp agency's boards' content: the temps hired and the kept score box, one under the other.
std::vector<ScoreBoardArranger::Strip> BuildTempAgencyContent(engine::Object& board, TempAgencyModel& agency,
                                                              const ScoreBoardLayout& layout,
                                                              LocalizationManager* localization) {
  // The order is relied on: BuildScoreBoard takes entry 0 as the temps and entry 1 as the kept
  // scores.
  std::vector<ScoreBoardArranger::Strip> stack;
  stack.push_back(BuildStrip(board, "Temps", "score_temps_hired", agency.Checks, layout, "Sprites/BoxChecked",
                             localization));
  stack.push_back(BuildStrip(board, "TempAgencyScores", "score_temp_agency_kept",
                             agency.ScoreChecks->ScoreChecks, layout, "Sprites/BoxCrossed", localization));
  // Places the strips at once by the main arrangement. In the open board the arranger places them
  // again later; in the step board, whose strips are not given to the arranger, this placement is
  // the one that stays.
  ScoreBoardArranger::PlaceStack(stack, Main(layout).BoxesPerLine, Metrics(layout));
  return stack;
}

// Builds the three states of a step board. Idle is the default, loops and has no track, so it
// leaves the alpha alone; Appear runs the alpha from 0 to 1 and Disappear from 1 to 0, both over
// the given seconds.
std::shared_ptr<engine::AnimatorController> StepBoardAnimations(float seconds) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("Idle").loop = true;
  for (const auto& [name, from, to] :
       {std::tuple{"Appear", 0.0f, 1.0f}, std::tuple{"Disappear", 1.0f, 0.0f}}) {
    auto& state = controller->AddState(name);
    state.length = seconds;
    state.tracks.push_back(
        {"", "CanvasGroup", "Alpha", engine::AnimationCurve::EaseInOut(0, from, seconds, to)});
    // Each of the two fades gets its own exit behaviour object, so they share no state; Idle has
    // none.
    state.exitBehaviours.push_back(std::make_shared<OnExitBehaviour>());
  }
  controller->SetDefaultState("Idle");
  return controller;
}

// A board that a guided step slides in: hidden at rest, shown by its "Appear", hidden again by "Disappear";
// never in the way of a press.
engine::Object& BuildStepBoard(engine::Object& parent, const ScoreBoardLayout::StepBoard& description,
                               float seconds) {
  engine::Object& board = Child(parent, description.Object);
  board.Rect().SetSizeDelta(description.Size);
  board.Rect().SetAnchoredPosition(description.Position);
  auto& group = board.AddComponent<engine::CanvasGroup>();
  // Idle does not animate the alpha, so this value is what hides the board until Appear runs.
  group.SetAlpha(0);
  group.SetBlocksRaycasts(false);
  // AddImage keeps the picture's proportions by default; that is undone here so the background
  // fills the whole board whatever its size.
  AddImage(board, "Sprites/BoardBackground").SetPreserveAspect(false);
  board.AddComponent<engine::Animator>().SetController(StepBoardAnimations(seconds));
  board.AddComponent<AwaitableAnimator>();
  return board;
}

}  // namespace

// Reads the layout from the given directory. Members read through the plain readers are required,
// while those read with Optional or FloatOr may be missing. The step board part comes last because
// the function returns early without it.
ScoreBoardLayout LoadScoreBoardLayout(const std::filesystem::path& dir) {
  const std::filesystem::path path = dir / "scoreboard.json";
  const Json root = LayoutReader::ReadFile(path);
  const BoardReader r("scoreboard.json");
  if (!root.is_object()) r.Fail("the top level", "is not an object");
  ScoreBoardLayout l;

  const Json& board = r.Member(root, "board", "");
  l.BoardObject = r.Text(board, "object", "board");
  l.BoardAnchor = r.PointAt(board, "anchor", "board");
  l.BoardPivot = r.PointAt(board, "pivot", "board");
  l.BoardX = r.FloatOr(board, "x", "board", 0);
  // Passing the field itself as the fallback keeps the default declared in ScoreBoardLayout when
  // the key is missing; the ice cream position and the frame width work the same way.
  l.ClosedY = r.FloatOr(board, "y", "board", l.ClosedY);
  l.IceCreamClosedY = r.FloatOr(board, "iceCreamY", "board", l.IceCreamClosedY);
  l.AnimationSpeed = r.FloatAt(board, "animationSpeed", "board");
  // Written as a negated comparison so that a NaN is refused along with zero and negative values.
  // The frame check below does the same but lets 0 through, which means a board without a visible
  // edge.
  if (!(l.AnimationSpeed > 0)) r.Fail("board.animationSpeed", "is not a positive duration");
  l.SizeRatio = r.FloatAt(board, "sizeRatio", "board");
  l.BoardIcon = r.Text(board, "icon", "board");
  l.IconSize = r.FloatAt(board, "iconSize", "board");
  l.FrameWidth = r.FloatOr(board, "frame", "board", l.FrameWidth);
  if (!(l.FrameWidth >= 0)) r.Fail("board.frame", "is not a width");

  const Json& overlay = r.Member(root, "overlay", "");
  l.OverlayObject = r.Text(overlay, "object", "overlay");
  l.OverlayColor = r.ColorAt(overlay, "color", "overlay");

  const Json& close = r.Member(root, "closeButton", "");
  l.CloseObject = r.Text(close, "object", "closeButton");
  l.CloseSize = r.FloatAt(close, "size", "closeButton");
  l.CloseInset = r.FloatAt(close, "inset", "closeButton");
  l.CloseSprite = r.Text(close, "sprite", "closeButton");

  const Json& title = r.Member(root, "title", "");
  l.TitleObject = r.Text(title, "object", "title");
  l.TitleKey = r.Text(title, "key", "title");
  l.TitleHeight = r.FloatAt(title, "height", "title");
  l.TitleFontSize = r.FloatAt(title, "fontSize", "title");

  const Json& rows = r.Member(root, "rows", "");
  l.RowsObject = r.Text(rows, "object", "rows");
  l.CellSpacing = r.PointAt(rows, "spacing", "rows");
  l.RowFontSize = r.FloatAt(rows, "fontSize", "rows");
  l.PictureSize = r.FloatAt(rows, "pictureSize", "rows");
  l.NumberWidth = r.FloatAt(rows, "numberWidth", "rows");
  const Json& scores = r.Array(rows, "scores", "rows");
  for (std::size_t i = 0; i < scores.size(); ++i)
    l.Rows.push_back(r.RowAt(scores[i], "rows.scores[" + std::to_string(i) + "]"));
  // A board needs at least one score row; an empty list is refused here instead of giving an empty
  // grid.
  if (l.Rows.empty()) r.Fail("rows.scores", "is empty");

  const Json& total = r.Member(root, "total", "");
  l.Total = r.RowAt(total, "total");
  l.TotalFontSize = r.FloatAt(total, "fontSize", "total");

  const Json& agency = r.Member(root, "tempAgencyBoard", "");
  l.TempAgencyObject = r.Text(agency, "object", "tempAgencyBoard");
  const Json& refusals = r.Member(root, "refusalBoard", "");
  l.RefusalObject = r.Text(refusals, "object", "refusalBoard");

  const Json& boxes = r.Member(root, "boxes", "");
  l.BoxSize = r.FloatAt(boxes, "size", "boxes");
  l.BoxSpacing = r.FloatAt(boxes, "spacing", "boxes");
  l.BoxFontSize = r.FloatAt(boxes, "fontSize", "boxes");
  l.BoxLabelFontSize = r.FloatAt(boxes, "labelFontSize", "boxes");
  // The top level doubles as the first arrangement, so index 0 exists in every loaded layout. Its
  // per-line default of 0 keeps a track on one line.
  l.Arrangements = {r.ArrangementAt(root, "", 0)};
  // The optional portrait object becomes index 1 and takes over the main boxes-per-line value
  // unless it sets its own. If the main value is 12 and portrait has no boxes.perLine, both use
  // 12.
  if (const Json* portrait = r.Optional(root, "portrait"))
    l.Arrangements.push_back(r.ArrangementAt(*portrait, "portrait", l.Arrangements.front().BoxesPerLine));

  const Json* stepBoards = r.Optional(root, "stepBoards");
  // Records whether the part was there, because the step board fields keep their defaults when it
  // is not and must not be built from.
  l.HasStepBoards = stepBoards != nullptr;
  if (!stepBoards) return l;
  const Json& step = *stepBoards;
  l.StepBoardsObject = r.Text(step, "object", "stepBoards");
  l.AppearSeconds = r.FloatAt(step, "appearSeconds", "stepBoards");
  l.TempAgencyStepBoard = r.StepBoardAt(step, "tempAgency", "stepBoards");
  l.RefusalStepBoard = r.StepBoardAt(step, "refusals", "stepBoards");
  return l;
}

// Expects a layout with at least one arrangement, and a player whose TempAgency, that agency's
// ScoreChecks and Refusal are linked, since they are dereferenced without a test. A score path
// that leads nowhere throws part way through, after some objects have already been added to the
// parent.
ScoreBoardViews BuildScoreBoard(engine::Object& parent, PlayerModel& player,
                                GameConfigurationModel& configuration, const ScoreBoardLayout& layout,
                                LocalizationManager* localization) {
  ScoreBoardViews views;

  // Behind the open board: a press anywhere else closes it.
  engine::Object& overlay = Child(parent, layout.OverlayObject);
  overlay.Rect().StretchToParent();
  overlay.AddComponent<engine::Image>().SetColor(layout.OverlayColor);
  auto& overlayHandler = overlay.AddComponent<PointerHandler>();
  views.Overlay = &overlay;

  engine::Object& boardObject = Child(parent, layout.BoardObject);
  engine::RectTransform& rect = boardObject.Rect();
  // Both anchors are the same point, so the size delta below is the board's real size and not a
  // margin added to the parent's.
  rect.SetAnchors(layout.BoardAnchor, layout.BoardAnchor);
  rect.SetPivot(layout.BoardPivot);
  rect.SetSizeDelta({GlobalScoreBoardController::ClosedSize, GlobalScoreBoardController::ClosedSize});
  rect.SetAnchoredPosition({layout.BoardX, layout.ClosedY});
  {
    // The board's panel catches the presses that reach it, so none falls through to the overlay. A plain
    // fill with a printed edge: a picture would be drawn again at every size the board passes through.
    boardObject.AddComponent<engine::Image>().SetColor(kPaper);
    const float edge = layout.FrameWidth;
    // Bottom, top, left and right, each a band along one side that is as thick as the frame. With
    // a frame of 2 the top band spans the full width from -2 to 0, and the bands stretch with the
    // board because they are anchored to its sides.
    const LayoutArea edges[] = {{{0, 0}, {1, 0}, {0, 0}, {0, edge}},
                                {{0, 1}, {1, 1}, {0, -edge}, {0, 0}},
                                {{0, 0}, {0, 1}, {0, 0}, {edge, 0}},
                                {{1, 0}, {1, 1}, {-edge, 0}, {0, 0}}};
    for (const LayoutArea& area : edges) {
      engine::Object& line = Child(boardObject, "Edge");
      Place(line, area);
      auto& image = line.AddComponent<engine::Image>();
      image.SetColor(kInk);
      // Lets a press on the edge reach the panel beneath it.
      image.SetRaycastTarget(false);
    }
  }

  // The closed square: the board's picture, pressed to open it.
  engine::Object& openButton = Child(boardObject, "OpenButton");
  openButton.Rect().StretchToParent();
  // A fully transparent image gives the button an area to be pressed; the icon on top has raycasts
  // off, so it does not take the press away.
  openButton.AddComponent<engine::Image>().SetColor({1, 1, 1, 0});
  auto& open = openButton.AddComponent<engine::Button>();
  engine::Object& icon = Child(openButton, "Icon");
  icon.Rect().SetSizeDelta({layout.IconSize, layout.IconSize});
  AddImage(icon, layout.BoardIcon);

  engine::Object& boards = Child(boardObject, "Boards");
  // Inside the frame, which the content's paper would otherwise hide.
  Place(boards,
        {{0, 0}, {1, 1}, {layout.FrameWidth, layout.FrameWidth}, {-layout.FrameWidth, -layout.FrameWidth}});
  auto& boardsGroup = boards.AddComponent<engine::CanvasGroup>();
  // Opaque, so the closed square's picture does not show through the open content.
  boards.AddComponent<engine::Image>().SetColor(kPaper);
  // The content keeps its laid-out size and shrinks with the board, so no row ever runs into another.
  engine::Object& content = Child(boards, "Content");
  // Only the starting size; Apply sets it again from the chosen arrangement.
  content.Rect().SetSizeDelta(Main(layout).ContentSize);
  content.AddComponent<FitScaleToParent>();
  auto& arranger = content.AddComponent<ScoreBoardArranger>();
  arranger.Arrangements = layout.Arrangements;
  arranger.Boxes = Metrics(layout);
  // Matches the margin Boards was just given on every side, so BestFor measures the room the
  // content really has. A board 400 wide with a frame of 2 leaves 396. Change the two together.
  arranger.Inset = layout.FrameWidth;

  engine::Object& title = Child(content, layout.TitleObject);
  // The right offset keeps the title clear of the close button: a button of 30 ends the title 42
  // units before the content's edge.
  Place(title, {{0, 1}, {1, 1}, {12, -layout.TitleHeight}, {-layout.CloseSize - 12, 0}});
  AddLabel(title, layout.TitleKey, layout.TitleFontSize, engine::TextAnchor::MiddleLeft, localization);

  engine::Object& rows = Child(content, layout.RowsObject);
  auto& grid = rows.AddComponent<engine::GridLayoutGroup>();
  grid.SetSpacing(layout.CellSpacing);
  // Only the kind of constraint is set here; the number of columns and the cell size belong to the
  // arrangement and arrive with Apply.
  grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
  arranger.Rows = &rows;
  auto& rowsView = rows.AddComponent<ScoreRowsController>();
  for (std::size_t i = 0; i < layout.Rows.size(); ++i) {
    const ScoreBoardLayout::Row& row = layout.Rows[i];
    // The index goes into the complaint, so a wrong path in the third row is reported as
    // rows.scores[2].
    ScoreModelBase& score = ScoreAt(player, row.Score, "rows.scores[" + std::to_string(i) + "]");
    rowsView.AddRow(BuildRow(rows, row, score, layout, layout.RowFontSize, localization), score);
  }

  // The area is a holder for the arranger to move, and the total's row fills it. The row comes
  // from BuildRow like the others, so its cell size has to be replaced by the stretch below.
  engine::Object& totalArea = Child(content, layout.Total.Object + " Area");
  arranger.Total = &totalArea;
  engine::Object& totalRow = BuildRow(totalArea, layout.Total, ScoreAt(player, layout.Total.Score, "total"),
                                      layout, layout.TotalFontSize, localization);
  totalRow.Rect().StretchToParent();

  // The temp agency and refusal boards where the free score sheet edits them.
  TempAgencyModel& agency = *player.TempAgency;
  engine::Object& agencyBoard = Child(content, layout.TempAgencyObject);
  arranger.TempAgencyBoard = &agencyBoard;
  // The strips are handed to the arranger so that they are placed again with each arrangement.
  arranger.Stacks.push_back(BuildTempAgencyContent(agencyBoard, agency, layout, localization));
  engine::Object* temps = arranger.Stacks.back()[0].Boxes.Get();
  engine::Object* scores = arranger.Stacks.back()[1].Boxes.Get();
  auto& tempsView = temps->AddComponent<TempAgencyTempChecksController>();
  // A transparent image over the strip's own rect lets it be pressed between the boxes as well;
  // the kept score strip gets the same.
  temps->AddComponent<engine::Image>().SetColor({1, 1, 1, 0});
  tempsView.SelectableItem = &temps->AddComponent<SelectableItem>();
  tempsView.SetModel(&agency);
  views.TempsHolder = &tempsView;
  if (scores) {
    auto& scoresView = scores->AddComponent<TempAgencyScoreChecksController>();
    scores->AddComponent<engine::Image>().SetColor({1, 1, 1, 0});
    scoresView.SelectableItem = &scores->AddComponent<SelectableItem>();
    scoresView.SetModel(agency.ScoreChecks.Get());
    views.ScoreBoxesHolder = &scoresView;
  }
  {
    engine::Object& board = Child(content, layout.RefusalObject);
    arranger.RefusalBoard = &board;
    // A stack of a single strip, so the refusals go through the same placement as the agency's
    // two.
    arranger.Stacks.push_back({BuildStrip(board, "Refusals", "score_refusals", player.Refusal->RefusalChecks,
                                          layout, "Sprites/BoxCrossed", localization)});
  }
  // Called directly because FitTo would do nothing here: the current index already starts at 0. It
  // has to follow the rows, the total and both boards, since a reference still unset would be
  // skipped and left unplaced.
  arranger.Apply(0);

  // Belongs to the board and not to the content, so it keeps its size while the content is scaled.
  // Being added after Boards, it is drawn over it.
  engine::Object& closeButton = Child(boardObject, layout.CloseObject);
  closeButton.Rect().SetAnchors({1, 1}, {1, 1});
  closeButton.Rect().SetPivot({1, 1});
  closeButton.Rect().SetSizeDelta({layout.CloseSize, layout.CloseSize});
  closeButton.Rect().SetAnchoredPosition({-layout.CloseInset, -layout.CloseInset});
  // Raycasts are switched on here because this image is the button's own press area.
  AddImage(closeButton, layout.CloseSprite, true);
  auto& close = closeButton.AddComponent<engine::Button>();

  // The copies that the guided steps slide in, beside the board so that they show while it is closed.
  engine::Object* stepBoardsObject = nullptr;
  if (layout.HasStepBoards) {
    engine::Object& stepBoards = Child(parent, layout.StepBoardsObject);
    // Stays null when the layout has no step boards, and is passed on that way to the views and
    // the controller.
    stepBoardsObject = &stepBoards;
    stepBoards.Rect().StretchToParent();
    // Covers the whole parent, so it must not block presses; otherwise nothing beneath it could be
    // reached.
    stepBoards.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
    engine::Object& board = BuildStepBoard(stepBoards, layout.TempAgencyStepBoard, layout.AppearSeconds);
    auto& view = board.AddComponent<TempAgencyBoardController>();
    // The returned strips are dropped on purpose of placement: this copy keeps the main
    // arrangement even when the open board changes to another.
    BuildTempAgencyContent(board, agency, layout, localization);
    // The copy's strips get no selectable items of their own; its controller refers to the ones on
    // the open board, so those have to be built first.
    view.TempAgencyTempChecksController = views.TempsHolder;
    view.TempAgencyScoreChecksController = views.ScoreBoxesHolder;
    view.SetModel(&agency);
    views.TempAgencyBoard = &view;
  }
  if (stepBoardsObject) {
    engine::Object& stepBoards = *stepBoardsObject;
    engine::Object& board = BuildStepBoard(stepBoards, layout.RefusalStepBoard, layout.AppearSeconds);
    auto& view = board.AddComponent<RefusalBoardController>();
    const ScoreBoardArranger::Strip strip =
        BuildStrip(board, "Refusals", "score_refusals", player.Refusal->RefusalChecks, layout,
                   "Sprites/BoxCrossed", localization);
    // Starts 8 units below the top, where PlaceStack would start at 4, and is placed just this
    // once.
    ScoreBoardArranger::PlaceStrip(*strip.Label, *strip.Boxes, -8, Main(layout).BoxesPerLine,
                                   Metrics(layout));
    view.SetModel(player.Refusal.Get());
    views.RefusalBoard = &view;
  }
  views.StepBoards = stepBoardsObject;

  // Added after everything it refers to. Nothing above calls it, so its references and settings
  // are all filled before the function returns.
  auto& controller = boardObject.AddComponent<GlobalScoreBoardController>();
  controller.Overlay = &overlayHandler;
  controller.Boards = &boards;
  controller.CloseButton = &closeButton;
  controller.BoardsCanvasGroup = &boardsGroup;
  controller.Player = &player;
  controller.GameConfiguration = &configuration;
  controller.AnimationSpeed = layout.AnimationSpeed;
  controller.SizeRatio = layout.SizeRatio;
  controller.StandardClosedPosition = layout.ClosedY;
  controller.IceCreamClosedPosition = layout.IceCreamClosedY;
  // Starts at the standard closed height, the same one the board's rect was given above; the ice
  // cream position is stored beside it as the alternative.
  controller.VerticalPosition = layout.ClosedY;
  controller.StepBoards = stepBoardsObject;
  controller.Arranger = &arranger;
  // The click handlers keep a Ref and test it at each press instead of holding a bare pointer to
  // the controller.
  engine::Ref<GlobalScoreBoardController> board(&controller);
  open.OnClick().Add([board] {
    if (auto* b = board.Get()) b->TryOpen();
  });
  close.OnClick().Add([board] {
    if (auto* b = board.Get()) b->Close();
  });
  // Closed until it starts, so nothing of the content shows in the first frame.
  boards.SetActive(false);
  closeButton.SetActive(false);
  // Hidden along with the content, so that while the board is closed the overlay neither tints the
  // sheet nor takes its presses.
  overlay.SetActive(false);
  views.Board = &controller;
  return views;
}

}  // namespace brelvin
