#include "tests/monkey/Monkey.h"

#include "app/SheetScene.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "game/scoring/GlobalScoreBoardController.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// A folder of the test's own for the runs' data folders, removed at the end.
class WorkFolder {
 public:
  WorkFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brelvin-monkey-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    _path = pattern;
  }
  ~WorkFolder() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

std::vector<std::uint32_t> EnvSeeds(const char* name, std::vector<std::uint32_t> fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  std::vector<std::uint32_t> out;
  std::string text(v);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(static_cast<std::uint32_t>(std::stoul(text.substr(start, end - start))));
    start = end + 1;
  }
  return out;
}

monkey::RunOptions Options(const WorkFolder& work) {
  monkey::RunOptions o;
  o.workFolder = work.Path();
  o.fork = std::getenv("BRELVIN_MONKEY_NOFORK") == nullptr;
  return o;
}

// How a break is told: the seed, what broke, and the shortest replay that still breaks, ready to paste
// into a regression test below.
std::string Report(std::uint32_t seed, const monkey::Outcome& first, const monkey::Outcome& shrunk) {
  std::string out = "seed " + std::to_string(seed) + " broke after " + std::to_string(first.events.size()) +
                    " events: " + first.kind + ": " + first.message + "\nshortest replay (" +
                    std::to_string(shrunk.events.size()) + " events, " + shrunk.kind + ": " + shrunk.message +
                    "):\n  \"" + monkey::FormatEvents(shrunk.events) + "\"";
  if (!first.childOutput.empty()) out += "\nthe run's own output:\n" + first.childOutput;
  return out;
}

TEST(MonkeyEvents, TheReplayTextGivesBackEveryEventAndRefusesWhatIsNotOne) {
  const std::string text =
      "D -1 0.2500 0.7500; M 0 0.1000 0.9000; U 3 1.0000 0.0000; C 1 0.5000 0.5000; B; S 640 360; P; R; "
      "T 0.000; T 12.500; W; X";
  const auto events = monkey::ParseEvents(text);
  ASSERT_EQ(events.size(), 12u);
  EXPECT_EQ(monkey::FormatEvents(events), text);
  EXPECT_EQ(events[0].kind, monkey::Event::Kind::Down);
  EXPECT_EQ(events[0].pointer, -1);
  EXPECT_DOUBLE_EQ(events[0].y, 0.75);
  EXPECT_EQ(events[5].width, 640);
  EXPECT_DOUBLE_EQ(events[9].seconds, 12.5);
  for (const char* bad : {"Z", "D 0 0.5", "S 0 100", "T -1", "T nan", "B 3", "D x 0.1 0.2", "S 10 10 10"})
    EXPECT_THROW(monkey::ParseEvents(bad), std::invalid_argument) << bad;
  // What a run executes is what the text says.
  monkey::Event e;
  e.kind = monkey::Event::Kind::Move;
  e.x = 0.123456789;
  e.y = 0.5;
  EXPECT_DOUBLE_EQ(e.Rounded().x, 0.1235);
}

// The driver catches what breaks, in the process or by killing it, and shrinks the replay to the event that
// broke it: a sheet broken on purpose when the back key is pressed, a process killed on a resize.
TEST(MonkeyEvents, ABreakIsCaughtToldAndShrunkToTheEventThatMadeIt) {
  WorkFolder work;
  const std::string noise = "T 0.100; D -1 0.5000 0.5000; M -1 0.6000 0.5000; U -1 0.6000 0.5000; T 0.500; ";
  const struct {
    const char* what;
    std::string events;
    std::function<void(brelvin::SheetScene&, const monkey::Event&)> sabotage;
    const char* kind;
    const char* culprit;
  } cases[] = {
      {"numbers out of order", noise + "B; " + noise + "B; " + noise,
       [](brelvin::SheetScene& s, const monkey::Event& e) {
         if (e.kind != monkey::Event::Kind::Back) return;
         auto& street = *s.Player->Locations->Rows[1];
         street.Locations[2]->SetStreetNumber(9);
         street.Locations[5]->SetStreetNumber(4);
       },
       "order", "B"},
      {"a number no card writes", noise + "S 640 360; " + noise,
       [](brelvin::SheetScene& s, const monkey::Event& e) {
         if (e.kind == monkey::Event::Kind::Resize)
           s.Player->Locations->Rows[0]->Locations[0]->SetStreetNumber(18);
       },
       "range", "S 640 360"},
      {"a total on the open board that the sheet does not make",
       noise + "S 1280 720; T 2.000; T 1.000; " + noise,
       [](brelvin::SheetScene& s, const monkey::Event& e) {
         auto* board = s.ScoreBoard->GetComponent<brelvin::GlobalScoreBoardController>();
         if (e.kind == monkey::Event::Kind::Resize) board->Open();
         if (e.kind == monkey::Event::Kind::Advance && board->IsOpen() && !board->IsOpening())
           s.ScoreBoard->Find("Boards/Content/Row Total Area/Row Total/Score")
               ->GetComponent<engine::Text>()
               ->SetText("999");
       },
       "score", nullptr},
      {"a process that dies", noise + noise + "S 360 640; " + noise,
       [](brelvin::SheetScene&, const monkey::Event& e) {
         if (e.kind == monkey::Event::Kind::Resize) std::abort();
       },
       "crash", "S 360 640"},
  };
  for (const auto& c : cases) {
    monkey::RunOptions options = Options(work);
    if (!options.fork && std::string(c.kind) == "crash") continue;
    options.sabotage = c.sabotage;
    const monkey::Outcome first = monkey::Replay(monkey::ParseEvents(c.events), options);
    ASSERT_TRUE(first.broken) << c.what;
    EXPECT_EQ(first.kind, c.kind) << c.what << ": " << first.message;
    const monkey::Outcome shrunk = monkey::Shrink(first, options);
    EXPECT_EQ(shrunk.kind, c.kind) << c.what;
    if (c.culprit) {
      EXPECT_EQ(monkey::FormatEvents(shrunk.events), c.culprit) << c.what;
    }
    EXPECT_LE(shrunk.events.size(), 3u) << c.what << ": " << monkey::FormatEvents(shrunk.events);
  }
  // And a run that breaks nothing is no break, whole.
  const monkey::Outcome ok = monkey::Replay(monkey::ParseEvents(noise + "W"), Options(work));
  EXPECT_FALSE(ok.broken) << ok.kind << ": " << ok.message << "\n" << ok.childOutput;
  EXPECT_EQ(ok.events.size(), 6u);
}

// The short run of the suite (a few thousand events, well under a minute under the sanitizers);
// BRELVIN_MONKEY_SEEDS=1,2,3 and BRELVIN_MONKEY_EVENTS=20000 make it a long one.
TEST(Monkey, SeededRunsKeepEveryInvariant) {
  WorkFolder work;
  const int events = EnvInt("BRELVIN_MONKEY_EVENTS", 1250);
  for (const std::uint32_t seed : EnvSeeds("BRELVIN_MONKEY_SEEDS", {1, 2})) {
    const monkey::Outcome first = monkey::RunSeed(seed, events, Options(work));
    if (!first.broken) {
      EXPECT_EQ(static_cast<int>(first.events.size()), events) << "seed " << seed;
      continue;
    }
    // Told at once: shrinking a long run's break takes a while.
    std::fprintf(stderr, "monkey: seed %u broke after %zu events: %s: %s\nshrinking...\n", seed,
                 first.events.size(), first.kind.c_str(), first.message.c_str());
    const monkey::Outcome shrunk = monkey::Shrink(first, Options(work));
    ADD_FAILURE() << Report(seed, first, shrunk);
  }
}

}  // namespace

// Every break the monkey found, as its shortest replay.
TEST(MonkeyReplays, BreaksFoundOnceStayFixed) {
  WorkFolder work;
  const struct {
    const char* what;
    const char* events;
  } cases[] = {
      {"the quit question asked on a 1x1 screen, then the screen made large", "S 1 1; B; S 2400 1080"},
      // Where a fence may go is worked out again by each step's start, and is no part of the comparison.
      {"a whole street made an estate, the app quit from its question, then sent to the background",
       "S 1080 2400; D -1 0.3500 0.7492; P; D -1 0.4605 0.7492; S 640 360; B; D -1 0.5201 0.5052; "
       "U -1 0.6130 0.4146; P"},
      {"the quit question's Ok pressed and held when the fingers are lifted", "B; D 0 0.5227 0.5006; W"},
      {"a tall thin window, the quit question, then a large portrait screen",
       "S 3 500; B; S 1080 2400; T 0.446"},
      // A pause in the middle of a guided turn saves the turn's unconfirmed number; a load takes it back,
      // and takes its house out of the street's fill order with it.
      {"a card pressed, a house pressed by a second finger, then the app sent to the background",
       "D -1 0.9123 0.6765; D 0 0.2627 0.6558; P"},
      {"a card pressed and dragged onto a house, then the app sent to the background",
       "D 0 0.9033 0.7382; M 0 0.1133 0.6496; P"},
      // The mouse pressed again with no release in between (a release the window lost): the list being
      // dragged never heard the drag end and held the pointer lock for good.
      {"a list dragged by the mouse, pressed again without a release, then released",
       "D -1 0.9043 0.3718; B; B; D 0 0.1663 0.4901; M 0 0.0406 0.7049; U 0 0.9626 0.7027; D -1 0.4662 "
       "0.8043; "
       "M -1 0.2601 0.7869; D -1 0.6868 0.7138; U -1 0.6868 0.7138"},
      {"a list dragged by the mouse on a resized screen, pressed again, then released",
       "D 0 0.6228 0.9042; U 0 0.6228 0.9042; S 1 1; B; T 0.088; D 0 0.4393 0.4242; M 0 0.2156 0.4116; "
       "U -1 0.6574 0.5872; D -1 0.8943 0.8284; S 1080 2400; D 0 0.0502 0.8360; U 0 0.6714 0.1339; S 1024 "
       "768; "
       "D -1 0.3333 0.6739; M -1 0.2806 0.2012; D -1 0.3001 0.8835; U -1 0.3001 0.8835"},
      // A plan's points chosen by hand were not saved, and the recount at the next start set them to 0.
      {"a plan's points chosen, then the app closed and started again",
       "D 0 0.9102 0.3743; S 720 1280; D -1 0.0506 0.7984; T 1.163; M 0 0.3066 0.6429; U 0 0.0762 0.7128; "
       "D -1 0.7571 0.6113; M -1 0.4362 0.6875; X"},
      {"a plan's points chosen on a small screen, then the app quit from its own question",
       "S 320 200; D -1 0.9066 0.5546; D 0 0.0432 0.6857; U 0 0.1993 0.3276; D -1 0.2442 0.6210; "
       "M -1 0.1628 0.5664; B; D 2 0.7660 0.4690; U 2 0.7660 0.4690"},
      {"a turn started on a small portrait screen, then the app quit from its own question",
       "S 360 640; D 0 0.7079 0.4110; S 320 200; D 0 0.1777 0.3714; B; D -1 0.5204 0.4738; U -1 0.5204 "
       "0.4738"},
  };
  for (const auto& c : cases) {
    const monkey::Outcome o = monkey::Replay(monkey::ParseEvents(c.events), Options(work));
    EXPECT_FALSE(o.broken) << c.what << ": " << o.kind << ": " << o.message << "\n" << o.childOutput;
  }
}

// A replay pasted from a report, run on its own: BRELVIN_MONKEY_REPLAY="S 1 1; B; ..." (with
// BRELVIN_MONKEY_NOFORK=1 to run it in this process, under a debugger).
TEST(Monkey, ReplayFromTheEnvironment) {
  const char* replay = std::getenv("BRELVIN_MONKEY_REPLAY");
  if (!replay || !*replay) GTEST_SKIP() << "BRELVIN_MONKEY_REPLAY is not set";
  WorkFolder work;
  const monkey::Outcome o = monkey::Replay(monkey::ParseEvents(replay), Options(work));
  EXPECT_FALSE(o.broken) << o.kind << ": " << o.message << "\n" << o.childOutput;
}
