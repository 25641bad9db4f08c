// A newcomer fills a whole standard sheet with the mouse in a real window (the real binary under Xvfb, driven
// by xdotool), quits, starts again and finds every mark where it was.
//
// The clicks and drags are planned on the same scene built headless at the window's size: each action is
// done there first (and checked to do what it should), then written into the script that the X server
// plays to the real window. The save of the real run must hold every mark the plan made, and the restarted
// window must draw that save exactly as a headless start on it does.
#include "core/interaction/AddOrRemoveEditionPanelController.h"
#include "core/interaction/CheckableImageController.h"
#include "core/interaction/SelectorController.h"
#include "core/interaction/SelectorOptionController.h"
#include "engine/render/Bitmap.h"
#include "game/flow/GameStateController.h"
#include "game/flow/HouseNumber.h"
#include "game/flow/RailController.h"
#include "game/scoring/LandscaperController.h"
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/RefusalBoardController.h"
#include "game/scoring/RefusalModel.h"
#include "game/sheet/FenceController.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"
#include "tests/app/SheetSceneFixture.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using sheet_scene_test::FencePath;
using sheet_scene_test::HousePath;
using sheet_scene_test::SceneApp;
using sheet_scene_test::Screen;

constexpr int kWidth = 1280, kHeight = 720;

bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string WithoutLeakChecks() {
  const char* current = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (current && *current ? std::string(current) + ":" : "") +
         "detect_leaks=0";
}

// The headless twin of the window: every action is done here and written down for xdotool.
class Planner {
 public:
  explicit Planner(const std::filesystem::path& dataDir) : _s(Screen(kWidth, kHeight, "en", dataDir)) {
    _s.app.Advance(0.6);
  }
  SceneApp& S() { return _s; }
  std::string Script() const { return _script.str(); }

  void Click(engine::Vec2 at, double settle = 0.4) {
    _s.app.PressAt(at);
    _s.app.ReleaseAt(at);
    _s.app.Advance(settle);
    _script << "xdotool mousemove --window \"$wid\" " << X(at) << " " << Y(at) << " click 1\n"
            << "sleep " << Sleep(settle) << "\n";
  }
  void Click(const std::string& path, double settle = 0.4) { Click(_s.app.CenterOf(path), settle); }

  // A slow drag, a few pixels a step, that stops before it lets go: never a flick.
  void Drag(engine::Vec2 from, engine::Vec2 to, int steps) {
    _s.app.PressAt(from);
    _script << "xdotool mousemove --window \"$wid\" " << X(from) << " " << Y(from) << " mousedown 1\n"
            << "sleep 0.1\n";
    for (int i = 1; i <= steps; ++i) {
      const engine::Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
      _s.app.MoveTo(p);
      _s.app.Advance(0.05);
      _script << "xdotool mousemove --window \"$wid\" " << X(p) << " " << Y(p) << "\nsleep 0.05\n";
    }
    _s.app.Advance(0.2);
    _s.app.ReleaseAt(to);
    _s.app.Advance(0.4);
    _script << "sleep 0.2\nxdotool mouseup 1\nsleep " << Sleep(0.4) << "\n";
  }
  void Key(const char* key, double settle) {
    _script << "xdotool key --window \"$wid\" " << key << "\nsleep " << Sleep(settle) << "\n";
  }

  brelvin::RailController* Rail() {
    for (const auto& child : _s.scene.MapSelectorPanel->Children())
      if (!child->IsDestroying())
        if (auto* rail = child->GetComponent<brelvin::RailController>()) return rail;
    return nullptr;
  }
  template <typename C>
  C* Panel() {
    for (engine::Object* parent : {_s.scene.MapSelectorPanel, _s.scene.ScoreSelectorPanel})
      for (const auto& child : parent->Children())
        if (!child->IsDestroying())
          if (auto* c = child->GetComponent<C>()) return c;
    return nullptr;
  }
  brelvin::LocationModel& House(int street, int house) {
    return *_s.scene.Player->Locations->Rows[static_cast<std::size_t>(street)]->GetLocation(house);
  }

  // Opens the house's rail, drags `number` to the middle, sets a valid pool where asked, and taps the strip
  // until the rail closes.
  void Write(int street, int house, int number, bool pool) {
    Click(HousePath(street, house), 0.5);
    brelvin::RailController* rail = Rail();
    ASSERT_NE(rail, nullptr) << street << "-" << house;
    const auto& items = rail->Items();
    const auto found = std::find(items.begin(), items.end(), brelvin::HouseNumber(number, false, false));
    ASSERT_NE(found, items.end()) << number << " at " << street << "-" << house;
    const int target = static_cast<int>(found - items.begin());
    const std::string strip = rail->GetObject().Path() + "/Strip";
    float width = 0;
    for (const auto& child : rail->ScrollContent->Children())
      if (child->ActiveSelf() && !child->IsDestroying()) width = child->Rect().WorldRect().width;
    if (target != rail->SelectedIndex()) {
      const int entries = target - rail->SelectedIndex();
      const engine::Vec2 from = _s.app.CenterOf(strip);
      Drag(from, from + engine::Vec2{-width * static_cast<float>(entries), 0}, std::abs(entries) * 6);
    }
    // An empty house opened on its number: the first tap writes it.
    if (House(street, house).StreetNumber() != number) Click(strip, 0.4);
    ASSERT_EQ(House(street, house).StreetNumber(), number) << street << "-" << house;
    ASSERT_NE(Rail(), nullptr) << street << "-" << house;
    if (pool) {
      auto* selector = _s.app.Find(rail->GetObject().Path() + "/Extras/PoolSelector")
                           .GetComponent<brelvin::SelectorController>();
      ASSERT_TRUE(selector && selector->GetObject().ActiveInHierarchy()) << street << "-" << house;
      Click(selector->Options[1]->GetObject().Path(), 0.3);
      ASSERT_TRUE(House(street, house).IsPoolValid()) << street << "-" << house;
    }
    for (int taps = 0; taps < 2 && Rail(); ++taps) Click(strip, 0.4);
    ASSERT_EQ(Rail(), nullptr) << "the rail of " << street << "-" << house << " closes";
    ASSERT_EQ(House(street, house).StreetNumber(), number);
  }

  void Background() { Click(engine::Vec2{3, 3}, 0.4); }

 private:
  static int X(engine::Vec2 p) { return static_cast<int>(std::lround(p.x)); }
  static int Y(engine::Vec2 p) { return kHeight - 1 - static_cast<int>(std::lround(p.y)); }
  // The real window runs under sanitizers on a busy machine: it gets twice the time and at least 0.3 s.
  static double Sleep(double settle) { return std::max(0.3, settle * 2); }

  SceneApp _s;
  std::ostringstream _script;
};

// The records of a save by id, without the start date (each game has its own).
std::map<std::string, nlohmann::json> Records(const std::filesystem::path& save) {
  std::map<std::string, nlohmann::json> out;
  const nlohmann::json all = nlohmann::json::parse(Slurp(save));
  for (auto record : all["Data"]) {
    record.erase("StartDate");
    out[record.value("Id", "")] = record;
  }
  return out;
}

TEST(WindowFill, AWholeStandardSheetFilledWithTheMouseIsFoundAgainAfterAQuitAndARestart) {
  if (!OnPath("xvfb-run") || !OnPath("xdotool")) GTEST_SKIP() << "xvfb-run and xdotool are needed";
  sheet_scene_test::TempDir dir;
  const auto planned = dir.Path() / "planned";
  const auto data = dir.Path() / "data";
  std::filesystem::create_directories(planned);
  std::filesystem::create_directories(data);

  std::string script;
  engine::Vec2 ok;
  // Where the marks are drawn (image coordinates): the houses (inside their outlines), the set fences, every
  // box of the boards and the park tracks. Outside them the sheet breathes (the pulsing marks of what may be
  // pressed, the plan stack's entrance), so the two starts' pictures differ there by the time each ran.
  std::vector<engine::Rect> numbers, marks;
  {
    Planner p(planned);
    auto& s = p.S();
    // Every house, numbered left to right; a valid pool on each house that has a spot in the top street.
    for (int street = 0; street < 3; ++street) {
      const int count = static_cast<int>(
          s.scene.Player->Locations->Rows[static_cast<std::size_t>(street)]->Locations.Count());
      for (int house = 0; house < count; ++house) {
        p.Write(street, house, street + house + 1, street == 0 && p.House(street, house).HasPool());
        if (testing::Test::HasFatalFailure()) return;
      }
    }
    // Fences: a press opens the fence's choices, the second sets it.
    for (const auto& [street, house] : {std::pair{0, 3}, std::pair{1, 5}, std::pair{2, 2}, std::pair{2, 8}}) {
      p.Click(FencePath(street, house), 0.4);
      auto* selector = p.Panel<brelvin::SelectorController>();
      ASSERT_NE(selector, nullptr) << street << "-" << house;
      p.Click(selector->Options[1]->GetObject().Path(), 0.4);
      ASSERT_TRUE(p.House(street, house).Fence()->IsSet()) << street << "-" << house;
      p.Background();
    }
    // Two parks on the first park track.
    auto* park = s.scene.Map->GetComponentsInChildren<brelvin::LandscaperController>(false).front();
    p.Click(park->GetObject().Path(), 0.4);
    auto* plusMinus = p.Panel<brelvin::AddOrRemoveEditionPanelController>();
    ASSERT_NE(plusMinus, nullptr);
    p.Click(plusMinus->GetObject().Path() + "/Add", 0.3);
    p.Click(plusMinus->GetObject().Path() + "/Add", 0.3);
    p.Background();
    // A refusal box.
    auto* refusals = s.scene.Flow->RefusalBoard.Get();
    ASSERT_NE(refusals, nullptr);
    for (auto* view :
         refusals->GetObject().GetComponentsInChildren<brelvin::CheckableImageController>(false)) {
      p.Click(view->GetObject().Path(), 0.4);
      break;
    }
    plusMinus = p.Panel<brelvin::AddOrRemoveEditionPanelController>();
    ASSERT_NE(plusMinus, nullptr);
    p.Click(plusMinus->GetObject().Path() + "/Add", 0.3);
    p.Background();
    ASSERT_EQ(refusals->Model()->RefusalCount(), 1);
    s.app.Advance(3);  // quiet: the saver writes the sheet
    // The quit: the back key, then Ok.
    s.app.Back();
    s.app.Advance(0.5);
    ok = s.app.CenterOf("Canvas/SafeArea/Popup/Box/Validate");
    // The written numbers must match to the pixel; the rest mostly, since the pulsing marks run along the
    // edges of houses and boxes.
    auto add = [&](std::vector<engine::Rect>& into, const engine::Object& o, float inset) {
      const engine::Rect r = o.Rect().WorldRect();
      into.push_back({r.x + inset, kHeight - r.yMax() + inset, r.width - 2 * inset, r.height - 2 * inset});
    };
    for (int street = 0; street < 3; ++street)
      for (const auto* house : s.scene.Houses[static_cast<std::size_t>(street)]) {
        // Below the band at the top of the box that pulses on a house that may be pressed.
        add(numbers, *house->Num.Get(), 2);
        numbers.back().y += numbers.back().height * 0.2f;
        numbers.back().height *= 0.8f;
        add(marks, house->GetObject(), 5);
        if (const auto* fence = house->Fence.Get(); fence && fence->Model() && fence->Model()->IsSet())
          add(marks, *fence->FenceImage.Get(), 0);
      }
    for (const auto* box : s.scene.Map->GetComponentsInChildren<brelvin::CheckableImageController>(false))
      add(marks, box->GetObject(), 3);
    for (const auto* park : s.scene.Map->GetComponentsInChildren<brelvin::LandscaperController>(false))
      add(marks, park->GetObject(), 3);
    p.Key("Escape", 0.6);
    script = p.Script();
    s.app.Quit();
  }
  ASSERT_TRUE(std::filesystem::exists(planned / "save.json"));

  const auto player = dir.Path() / "player.sh";
  std::ofstream(player) << "set -e\n"
                        << "\"$1\" --size " << kWidth << "x" << kHeight << " --data-dir \"$2\" --seed 1 &\n"
                        << "app=$!\n"
                        // An app that died before its window showed must fail the test, not hang it.
                        << "wid=$(timeout 60 xdotool search --sync --onlyvisible --pid $app | head -1)\n"
                        << "[ -n \"$wid\" ] || { echo 'no window of the app'; exit 3; }\n"
                        << "sleep 3\n"
                        << script << "xdotool mousemove --window \"$wid\" " << std::lround(ok.x) << " "
                        << kHeight - 1 - std::lround(ok.y) << " click 1\n"
                        << "wait $app\n"
                        // The start after the quit: a few seconds of frames, then its last one as a picture.
                        << "\"$1\" --size " << kWidth << "x" << kHeight << " --data-dir \"$2\" --seed 1"
                        << " --frames 120 --screenshot \"$3\"\n";
  const auto shot = dir.Path() / "window.png";
  testing_support::ProgramRun run;
  run.argv = {"xvfb-run",     "-a",          "-s",         "-screen 0 1400x900x24", "sh", player.string(),
              BRELVIN_BINARY, data.string(), shot.string()};
  run.env = {WithoutLeakChecks(), "XDG_CACHE_HOME=" + (dir.Path() / "cache").string()};
  run.timeout = std::chrono::seconds(600);
  const auto o = testing_support::RunProgram(run);
  ASSERT_EQ(o.status, 0) << o.Describe();

  // Every mark the mouse made is in the save, as the plan made it: numbers, pools, fences, parks, refusals.
  const auto want = Records(planned / "save.json");
  const auto got = Records(data / "save.json");
  int compared = 0;
  for (const auto& [id, record] : want) {
    // Plans and turn cards are dealt at random for each new game; everything written on the sheet is not.
    if (id.starts_with("PlanCard") || id.starts_with("Plan")) continue;
    ++compared;
    const auto it = got.find(id);
    ASSERT_NE(it, got.end()) << id;
    EXPECT_EQ(it->second, record) << id;
  }
  EXPECT_GT(compared, 33);

  // The restarted window draws the saved sheet exactly as a headless start on the same save does.
  const auto copy = dir.Path() / "copy";
  std::filesystem::create_directories(copy);
  std::filesystem::copy_file(data / "save.json", copy / "save.json");
  const auto headless = dir.Path() / "headless.png";
  testing_support::ProgramRun draw;
  draw.argv = {
      BRELVIN_BINARY, "--headless",  "--size",       std::to_string(kWidth) + "x" + std::to_string(kHeight),
      "--data-dir",   copy.string(), "--seed",       "1",
      "--frames",     "120",         "--screenshot", headless.string()};
  draw.env = {"XDG_CACHE_HOME=" + (dir.Path() / "cache").string()};
  const auto d = testing_support::RunProgram(draw);
  ASSERT_EQ(d.status, 0) << d.Describe();
  const auto a = engine::render::Bitmap::Load(shot);
  const auto b = engine::render::Bitmap::Load(headless);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->Width(), b->Width());
  ASSERT_EQ(a->Height(), b->Height());
  struct Difference {
    int pixels = 0, differing = 0, left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  };
  auto compare = [&](const std::vector<engine::Rect>& rects) {
    Difference d;
    for (const engine::Rect& r : rects)
      for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(a->Height(), static_cast<int>(r.yMax()));
           ++y)
        for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(a->Width(), static_cast<int>(r.xMax()));
             ++x) {
          ++d.pixels;
          const auto p = a->Pixel(x, y), q = b->Pixel(x, y);
          if (std::abs(p.r - q.r) > 16 || std::abs(p.g - q.g) > 16 || std::abs(p.b - q.b) > 16) {
            ++d.differing;
            d.left = std::min(d.left, x);
            d.right = std::max(d.right, x);
            d.top = std::min(d.top, y);
            d.bottom = std::max(d.bottom, y);
          }
        }
    return d;
  };
  const Difference inNumbers = compare(numbers), inMarks = compare(marks);
  EXPECT_GT(inNumbers.pixels, 33 * 1000) << "the numbers of the 33 houses were compared";
  EXPECT_EQ(inNumbers.differing, 0)
      << "pixels of the written numbers in the restarted window unlike the headless "
      << "start on its save, within x " << inNumbers.left << ".." << inNumbers.right << ", y "
      << inNumbers.top << ".." << inNumbers.bottom;
  EXPECT_LT(inMarks.differing, inMarks.pixels / 50)
      << "pixels of the houses, fences, boxes and parks unlike, within x " << inMarks.left << ".."
      << inMarks.right << ", y " << inMarks.top << ".." << inMarks.bottom;
  for (const auto& [file, name] :
       {std::pair{shot, "window-fill-restarted.png"}, std::pair{headless, "window-fill-headless.png"}})
    std::filesystem::copy_file(file, testing_support::HeadlessApp::ArtifactPath(name),
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
