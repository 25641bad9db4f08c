/*
 * Drives the whole game headlessly with random input, looks for breaks, and cuts a breaking run
 * down to fewer events. RunSeed draws events from a Generator that looks at the live scene, while
 * Replay takes them from a list; both hand a next-event function to RunIsolated. That calls
 * RunEvents, in a forked child when the options ask for it, where a Session applies each event and
 * then checks the app. Results travel through files in the run's folder, because a child's memory
 * is lost to its parent, and Collect turns them into an Outcome. Shrink replays ever shorter
 * lists.
 */
#include "tests/monkey/Monkey.h"

#include "app/GameScene.h"
#include "app/MapZoomController.h"
#include "app/SheetSaver.h"
#include "app/SheetScene.h"
#include "core/interaction/IScoreBoard.h"
#include "core/interaction/PointerLocker.h"
#include "core/interaction/PopupController.h"
#include "core/layout/RandomUtil.h"
#include "core/persistence/IPersistent.h"
#include "core/persistence/Json.h"
#include "core/persistence/RecordRegistry.h"
#include "engine/App.h"
#include "engine/AppContext.h"
#include "engine/input/Key.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/FreeScoreSheetGameStep.h"
#include "game/flow/GameStateController.h"
#include "game/flow/TurnCardGroup.h"
#include "game/scoring/GlobalScoreBoardController.h"
#include "game/scoring/ScoreModelBase.h"
#include "game/scoring/SumScoreModel.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/HousingEstatePartModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/PlayerModel.h"
#include "tests/support/HeadlessApp.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace monkey {

// ----------------------------------------------------------------------------------------------- the text

namespace {

// Gives a fixed count of decimals, so a third with 4 decimals is "0.3333"; the rounding here is
// what Event::Rounded relies on.
std::string Fixed(double v, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

// Splits at runs of blanks, newlines and tabs without making empty words: "  D  1 " gives "D" and
// "1". The words are views into the caller's text and must not outlive it.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\n' && text[j] != '\t') ++j;
    // Blanks at the end of the text leave j equal to i, and then there is no word to add.
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

// True when the whole word is a number. On "12x" from_chars reads 12 and stops at the x, so the
// end pointer falls short and the word is refused; `out` may hold the 12 by then, so a caller has
// to drop it on false.
template <typename T>
bool Number(std::string_view word, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    // std::from_chars for doubles is in GCC 12's library; strtod would follow the locale.
    const auto r = std::from_chars(word.data(), word.data() + word.size(), out);
    // from_chars accepts "inf" and "nan" as doubles, and isfinite turns them away before they can
    // become a position or a wait.
    return r.ec == std::errc() && r.ptr == word.data() + word.size() && std::isfinite(out);
  } else {
    const auto r = std::from_chars(word.data(), word.data() + word.size(), out);
    return r.ec == std::errc() && r.ptr == word.data() + word.size();
  }
}

}  // namespace

// The kind's own value is the letter written first, so Parse can cast the letter straight back.
// Kinds without arguments fall to the default and are that letter alone.
std::string Event::Text() const {
  const std::string k(1, static_cast<char>(kind));
  switch (kind) {
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
    case Kind::Cancel:
      return k + " " + std::to_string(pointer) + " " + Fixed(x, 4) + " " + Fixed(y, 4);
    case Kind::Resize:
      return k + " " + std::to_string(width) + " " + std::to_string(height);
    case Kind::Advance:
      return k + " " + Fixed(seconds, 3);
    default:
      return k;
  }
}

// Strict on purpose of the round trip: the first word is one letter, and each kind takes an exact
// number of words. One word too many or too few, or a number that does not parse, gives nullopt
// and not a half-filled event.
std::optional<Event> Event::Parse(std::string_view text) {
  const auto w = Words(text);
  if (w.empty() || w[0].size() != 1) return std::nullopt;
  Event e;
  e.kind = static_cast<Kind>(w[0][0]);
  switch (e.kind) {
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
    case Kind::Cancel:
      if (w.size() != 4 || !Number(w[1], e.pointer) || !Number(w[2], e.x) || !Number(w[3], e.y))
        return std::nullopt;
      return e;
    case Kind::Resize:
      // A screen is at least 1 by 1, which also keeps the divisions by its size in the generator
      // away from zero.
      if (w.size() != 3 || !Number(w[1], e.width) || !Number(w[2], e.height) || e.width < 1 || e.height < 1)
        return std::nullopt;
      return e;
    case Kind::Advance:
      if (w.size() != 2 || !Number(w[1], e.seconds) || e.seconds < 0) return std::nullopt;
      return e;
    case Kind::Back:
    case Kind::Pause:
    case Kind::Resume:
    case Kind::Probe:
    case Kind::Relaunch:
      if (w.size() != 1) return std::nullopt;
      return e;
  }
  // The cast above accepts any letter; one that names no kind matches no case and ends here.
  return std::nullopt;
}

// Sends the event through its own text, so that what a run applies is exactly what a replay will
// read from the journal. A wait of 0.0004 s becomes "0.000" and so a wait of 0, which
// Session::Apply plays as a single frame. An event Parse refuses, such as a resize to width 0,
// throws.
Event Event::Rounded() const {
  auto e = Parse(Text());
  if (!e) throw std::logic_error("an event that its own text cannot give back: " + Text());
  return *e;
}

std::string FormatEvents(const std::vector<Event>& events) {
  std::string out;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (i) out += "; ";
    out += events[i].Text();
  }
  return out;
}

// The reverse of FormatEvents. Blank pieces are skipped, so an empty text gives an empty list and
// a semicolon at the end does no harm; a piece that is not an event throws with its text.
std::vector<Event> ParseEvents(std::string_view text) {
  std::vector<Event> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = text.substr(start, end - start);
    if (!Words(piece).empty()) {
      auto e = Event::Parse(piece);
      if (!e) throw std::invalid_argument("not a monkey event: \"" + std::string(piece) + "\"");
      out.push_back(*e);
    }
    // When no semicolon is left, `end` is the text's size and this puts `start` one past it, which
    // ends the loop.
    start = end + 1;
  }
  return out;
}

// ------------------------------------------------------------------------------------------- the session

namespace {

// What went wrong. The kind is a short word that Shrink compares to tell whether two runs broke
// alike; the message is for the reader and may differ from run to run.
struct Break {
  std::string kind;
  std::string message;
};

using Records = std::map<std::string, std::string>;

// A file that cannot be opened reads as an empty string; Collect counts on that for a run that
// left no result or no output.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What of a sheet the comparisons read. Where a number may go now is worked out again by every step when it
// starts (the free sheet after it has loaded the game), so a sheet loaded alone, or mid-turn, may see it
// otherwise: `Marks` leaves every allowed and selectable flag out. On the free sheet a fence follows its
// own rule before a restart and after it, so `MarksAndFences` keeps the fences' allowed flags.
enum class Read { Everything, Marks, MarksAndFences };

// Turns the sheet into text records keyed by persistent id, so that two sheets can be compared as
// maps. Models without an id, or with an empty one, are left out; if two shared an id, the later
// one would stay.
Records RecordsOf(const brelvin::PlayerModel& player, Read read = Read::Everything) {
  Records out;
  for (brelvin::IPersistent* model : player.CollectPersistentModels()) {
    const auto id = model->PersistentId();
    if (!id || id->empty()) continue;
    brelvin::Json record = brelvin::RecordRegistry::Of(player.Context()).Write(*model->SaveTo());
    // A type tag starts with the class name and a comma. rfind from position 0 is a prefix test,
    // and the comma keeps out longer names that begin the same way.
    const bool fence = record.is_object() && record.contains("_type") &&
                       record["_type"].get<std::string>().rfind("FenceData,", 0) == 0;
    // With Marks every record loses both flags; with MarksAndFences a fence keeps them and the
    // others lose them; with Everything nothing is erased.
    if (read != Read::Everything && record.is_object() && !(fence && read == Read::MarksAndFences)) {
      record.erase("IsAllowed");
      record.erase("CanSelect");
    }
    out[*id] = record.dump();
  }
  return out;
}

// What a load is meant to give back of a sheet in memory: a guided turn's marks that nobody confirmed yet
// (a number, a fence, an estate segment or a box ticked for the turn) belong to the turn, and the turn is
// not saved; everything else is the player's and comes back as it was.
brelvin::Json WithoutTheTurn(brelvin::Json record) {
  // A record that is no object or carries no type cannot be judged and goes back unchanged.
  if (!record.is_object() || !record.contains("_type")) return record;
  const std::string type = record["_type"].get<std::string>();
  // A record without the flag counts as confirmed, so only an explicit true is undone below.
  auto temporary = [](const brelvin::Json& r) {
    return r.contains("IsTemporary") && r["IsTemporary"] == true;
  };
  auto box = [&](brelvin::Json& value) {
    if (!temporary(value)) return;
    value["IsChecked"] = false;
    value["IsTemporary"] = false;
  };
  if (type.rfind("LocationData,", 0) == 0) {
    if (temporary(record)) {
      // A temporary house with number 7 goes back to -1 and loses its bis and pool marks. A
      // temporary house that holds no number keeps those two fields, and only its temporary flag
      // goes.
      if (record["StreetNumber"].get<int>() >= 0) {
        record["StreetNumber"] = -1;
        record["IsBis"] = false;
        record["IsPoolValid"] = false;
      }
      record["IsTemporary"] = false;
    }
  } else if (type.rfind("FenceData,", 0) == 0 || type.rfind("HousingEstatePartData,", 0) == 0) {
    // For a fence or an estate segment the mark is IsSet itself, so undoing the turn means
    // clearing it.
    if (temporary(record)) {
      record["IsSet"] = false;
      record["IsTemporary"] = false;
    }
  } else if (type.rfind("CheckableData,", 0) == 0) {
    if (record.contains("CheckableValue")) box(record["CheckableValue"]);
  } else if (type.rfind("LandscaperData,", 0) == 0) {
    // The list is walked box by box, since confirmed ticks and the turn's ticks can stand side by
    // side in one record.
    if (record.contains("CheckableValues"))
      for (auto& value : record["CheckableValues"]) box(value);
  }
  return record;
}

// The turn's ticks as plain ticks: what a count reads of a box is whether it is ticked.
brelvin::Json AsTicked(brelvin::Json record) {
  // Only the temporary flag is cleared here and IsChecked stays, the opposite of what
  // WithoutTheTurn does to a box.
  if (!record.is_object() || !record.contains("_type")) return record;
  const std::string type = record["_type"].get<std::string>();
  if (type.rfind("CheckableData,", 0) == 0 && record.contains("CheckableValue"))
    record["CheckableValue"]["IsTemporary"] = false;
  else if (type.rfind("LandscaperData,", 0) == 0 && record.contains("CheckableValues"))
    for (auto& value : record["CheckableValues"]) value["IsTemporary"] = false;
  return record;
}

// The same for the whole sheet; a house whose number goes also leaves its street's fill order (where the
// ice-cream truck has driven), as the street keeps it.
Records WithoutTheTurn(const brelvin::PlayerModel& player, const Records& records) {
  // Gathered in the first pass and used in a second: the records come in id order, so a street may
  // be visited before or after its houses.
  std::map<std::string, std::vector<int>> emptied;  // street record id -> positions whose number goes
  Records out;
  for (const auto& [id, text] : records) {
    const brelvin::Json before = brelvin::Json::parse(text);
    const brelvin::Json after = WithoutTheTurn(before);
    // Differs just for houses whose temporary number was taken back to -1; those are the ones that
    // must also leave the street's order.
    if (before.contains("StreetNumber") && before["StreetNumber"] != after["StreetNumber"]) {
      const int row = before["RowNumber"].get<int>();
      // The row number comes from a record, so it is held against the real count of streets before
      // it is used as an index.
      if (player.Locations && row >= 0 && static_cast<std::size_t>(row) < player.Locations->Rows.Count())
        if (const auto street = player.Locations->Rows[static_cast<std::size_t>(row)]->PersistentId())
          emptied[*street].push_back(before["Index"].get<int>());
    }
    out[id] = after.dump();
  }
  for (const auto& [street, positions] : emptied) {
    auto it = out.find(street);
    if (it == out.end()) continue;
    brelvin::Json record = brelvin::Json::parse(it->second);
    brelvin::Json kept = brelvin::Json::array();
    // Keeps the order of what stays: with position 4 emptied, a fill order of 3, 4, 5 becomes 3,
    // 5.
    for (const auto& index : record["FillOrder"])
      if (std::find(positions.begin(), positions.end(), index.get<int>()) == positions.end())
        kept.push_back(index);
    record["FillOrder"] = kept;
    it->second = record.dump();
  }
  return out;
}

// Compares both ways: the first loop finds records that are missing or differ, the second finds
// extra ones. nullopt means the sheets are equal. Each side's text is cut at 600 characters to
// keep the message readable.
std::optional<std::string> FirstDifference(const Records& memory, const Records& loaded) {
  for (const auto& [id, text] : memory) {
    auto it = loaded.find(id);
    if (it == loaded.end()) return "record " + id + " is missing from the loaded sheet";
    if (it->second != text)
      return "record " + id + " differs:\n  in memory: " + text.substr(0, 600) +
             "\n  loaded:    " + it->second.substr(0, 600);
  }
  for (const auto& [id, text] : loaded)
    if (!memory.count(id)) return "the loaded sheet has a record " + id + " the sheet in memory lacks";
  return std::nullopt;
}

// Screens the monkey turns the app to: landscape and portrait phones and tablets, and windows shrunk to
// almost nothing.
constexpr engine::ScreenSize kScreens[] = {{1280, 720},  {720, 1280},  {640, 360}, {360, 640},
                                           {2400, 1080}, {1080, 2400}, {800, 800}, {320, 200},
                                           {120, 90},    {1, 1},       {3, 500},   {1024, 768}};

// One player's sitting with the app, over any number of launches on one data folder. It applies
// events, remembers which pointers it holds down and whether the app is paused, and judges the app
// by its sheet, its save file, its log and its flow.
class Session {
 public:
  // The data folder has to exist before Launch hands it to the app. It outlives each launch, which
  // is how a relaunch finds the earlier game.
  explicit Session(std::filesystem::path folder) : _folder(std::move(folder)) {
    std::filesystem::create_directories(DataFolder());
    Launch();
  }

  std::filesystem::path DataFolder() const { return _folder / "data"; }
  testing_support::HeadlessApp& App() { return *_app; }
  brelvin::SheetScene& Scene() { return *_scene; }
  engine::ScreenSize Screen() const { return _app->Platform().GetScreenSize(); }
  // A live reference: applying an event changes it, so copy an entry before queueing anything that
  // depends on it.
  const std::map<int, engine::Vec2>& Down() const { return _down; }
  bool Paused() const { return _paused; }

  // Plays one event into the app and runs the checks that belong to that kind of event; the checks
  // that hold after any event are in Check. nullopt means nothing broke.
  std::optional<Break> Apply(const Event& e) {
    auto& platform = _app->Platform();
    const engine::ScreenSize size = Screen();
    // Events carry fractions of the screen, so one list fits every size: x 0.5 is pixel 640 on a
    // screen 1280 wide and 360 on one 720 wide.
    const engine::Vec2 at{static_cast<float>(e.x * size.width), static_cast<float>(e.y * size.height)};
    switch (e.kind) {
      case Event::Kind::Down:
        // Negative ids are the mouse, the others are fingers; the same split is used for moves and
        // lifts.
        if (e.pointer < 0)
          platform.PointerDown(at);
        else
          platform.TouchDown(e.pointer, at);
        _down[e.pointer] = at;
        _app->Frame();
        break;
      case Event::Kind::Move:
        if (e.pointer < 0)
          platform.PointerMove(at);
        else
          platform.TouchMove(e.pointer, at);
        // A move without a press is the mouse hovering, and must not count as a pointer held down.
        if (_down.count(e.pointer)) _down[e.pointer] = at;
        _app->Frame();
        break;
      case Event::Kind::Up:
        if (e.pointer < 0)
          platform.PointerUp(at);
        else
          platform.TouchUp(e.pointer, at);
        _down.erase(e.pointer);
        _app->Frame();
        break;
      case Event::Kind::Cancel:
        // Queued as a raw event with the pointer's last data; the final argument tells a finger
        // from the mouse.
        platform.QueueInput(engine::InputEvent::Pointer(engine::PointerPhase::Cancel, e.pointer,
                                                        engine::PointerButton::Left, at, e.pointer >= 0));
        _down.erase(e.pointer);
        _app->Frame();
        break;
      case Event::Kind::Back:
        // Press and release get a frame each, so the app sees the key go down before it comes up.
        platform.KeyDown(engine::Key::Escape);
        _app->Frame();
        platform.KeyUp(engine::Key::Escape);
        _app->Frame();
        break;
      case Event::Kind::Resize:
        platform.SetScreenSize({e.width, e.height});
        _app->Frame();
        break;
      case Event::Kind::Pause: {
        // A second pause in a row does nothing, as does a resume of a running app, so any subset
        // of the events can still be replayed.
        if (_paused) break;
        _paused = true;
        // Going to the background loses every finger (the app cancels them).
        _down.clear();
        _app->Pause(true);
        // Checked before the next frame, while the sheet in memory is still the one the app had
        // when it was paused.
        if (auto b = CheckSaveLoads("after going to the background")) return b;
        _app->Frame();
        break;
      }
      case Event::Kind::Resume:
        if (!_paused) break;
        _paused = false;
        _app->Pause(false);
        _app->Frame();
        break;
      case Event::Kind::Advance:
        // A wait of 0 stands for exactly one frame, which lets a run look at the app between two
        // steps of an animation.
        if (e.seconds <= 0)
          _app->Frame();
        else
          _app->Advance(e.seconds);
        // A second is long enough for the board's debounced recount to be on screen.
        if (e.seconds >= 1)
          if (auto b = CheckScoreShown()) return b;
        break;
      case Event::Kind::Probe:
        // Returns at once, without the test for a quit below, because Probe judges quit requests
        // itself.
        return Probe();
      case Event::Kind::Relaunch:
        return Relaunch("closed by the player");
    }
    // The quit question answered Ok: the app is gone; the player starts it again.
    if (_app->QuitRequests() > 0) return Relaunch("quit from its own question");
    return std::nullopt;
  }

  // The rules that must hold after every event, whatever it was. RunEvents calls it after Apply
  // has found nothing.
  std::optional<Break> Check() {
    // Errors in the log (warnings the app means to give are fine).
    const auto errors = _app->Log().Texts(engine::LogLevel::Error);
    // The log only grows in view of this count, so a larger number means new errors; the newest is
    // the one reported.
    if (errors.size() > _errorsSeen) {
      _errorsSeen = errors.size();
      return Break{"log", "an error in the log: " + errors.back()};
    }
    if (auto b = CheckStreets()) return b;
    // The lock may be held while a pointer is down; once the session holds none, nobody is left to
    // release it.
    if (_down.empty() && brelvin::PointerLocker::Instance(_app->Context()).IsLocked())
      return Break{"lock", "the pointer lock is held with no finger down"};
    return std::nullopt;
  }

 private:
  // Starts the app anew on the same data folder. The session's own view of it starts over too: no
  // pointer down, not paused, no errors seen, and the first screen size again, whatever an earlier
  // resize set.
  void Launch() {
    testing_support::HeadlessApp::Options o;
    o.screen = {1280, 720};
    o.language = "en";
    o.dataDir = DataFolder();
    _down.clear();
    _paused = false;
    _errorsSeen = 0;
    // The scene goes before the app because it refers to objects in the app's scene; the old app
    // is gone before the new one opens the same folder.
    _scene.reset();
    _app.reset();
    _app = std::make_unique<testing_support::HeadlessApp>(o);
    _scene = std::make_unique<brelvin::SheetScene>(
        brelvin::BuildSheetScene(_app->Scene(), _app->Platform(), brelvin::DefaultLayoutDir()));
    // Every deal (turn cards, plans) follows from the launch, as the app's --seed makes it: a replay deals
    // what the run dealt.
    const std::uint32_t seed = 0x5eed0000u + static_cast<std::uint32_t>(_launches++);
    // The seed is a fixed base plus the launch count, so a second launch deals other cards than
    // the first, yet the same ones in every replay. The generator's seed has no part in it.
    brelvin::RandomUtil::Seed(seed);
    if (_scene->Hand) _scene->Hand->Seed(seed);
    // Half a second lets the app get through its start before the first event or comparison.
    _app->Advance(0.5);
  }

  // Walks each street from one end to the other and compares every numbered house with the last
  // numbered one before it. 3, empty, 7, 7 bis, 9 passes; 3, 7, 5 breaks at the 5.
  std::optional<Break> CheckStreets() {
    const brelvin::PlayerModel* player = _scene->Player;
    if (!player || !player->Locations) return Break{"range", "the scene has no sheet"};
    int r = 0;
    for (const brelvin::LocationRowModel* street : player->Locations->Rows) {
      const brelvin::LocationModel* last = nullptr;
      for (const brelvin::LocationModel* house : street->Locations) {
        const int n = house->StreetNumber();
        const std::string where = "street " + std::to_string(r) + " house " + std::to_string(house->Index());
        // -1 is a house without a number, so it is the lowest value allowed.
        if (n < -1 || n > brelvin::LocationModel::HighestStreetNumber)
          return Break{"range", where + " holds " + std::to_string(n)};
        // A roundabout cuts the street: each side ascends on its own.
        if (house->IsRoundabout()) {
          last = nullptr;
          continue;
        }
        // Empty houses are skipped without touching `last`, so a gap does not hide a wrong order
        // on its two sides.
        if (n < 0) continue;
        if (last) {
          const int before = last->StreetNumber();
          // Equal neighbours are fine when either of them is the bis, since the bis may stand left
          // or right of its number.
          const bool bisPair = before == n && (house->IsBis() || last->IsBis());
          if (!(before < n || bisPair))
            return Break{"order", where + " holds " + std::to_string(n) + " after " + std::to_string(before) +
                                      " in house " + std::to_string(last->Index())};
        }
        last = house;
      }
      ++r;
    }
    return std::nullopt;
  }

  // The save file as it stands loads into a fresh sheet that equals the sheet in memory.
  std::optional<Break> CheckSaveLoads(const std::string& when) {
    // The turn's marks are taken out of the memory side only. If such marks got into the save
    // file, the loaded sheet would show them as a difference.
    const Records memory = WithoutTheTurn(*_scene->Player, RecordsOf(*_scene->Player, Read::Marks));
    // The fresh app works on a copy in its own folder, so nothing it writes can reach the running
    // app's save.
    const std::filesystem::path copy = _folder / "fresh";
    std::error_code ec;
    std::filesystem::remove_all(copy, ec);
    std::filesystem::create_directories(copy);
    const auto save = DataFolder() / brelvin::PersistenceService::FileName;
    // With no save file yet, the fresh sheet starts from an empty folder and still has to equal
    // the sheet in memory.
    if (std::filesystem::exists(save)) std::filesystem::copy_file(save, copy / save.filename());
    const std::size_t errorsBefore = _app->Log().Texts(engine::LogLevel::Error).size();
    std::optional<Break> out;
    {
      testing_support::HeadlessApp::Options o;
      o.dataDir = copy;
      testing_support::HeadlessApp fresh(o);
      auto game = brelvin::BuildGameModels(fresh.Scene(), fresh.Platform(), brelvin::DefaultLayoutDir());
      const auto warnings = fresh.Log().Texts(engine::LogLevel::Warning);
      const auto errors = fresh.Log().Texts(engine::LogLevel::Error);
      // Errors come first, then warnings, then the comparison: a failed load would nearly surely
      // differ as well, and its own message says more.
      if (!errors.empty())
        out = Break{"save", when + ": loading the save file fails: " + errors.front()};
      else if (!warnings.empty())
        out = Break{"save", when + ": loading the save file warns: " + warnings.front()};
      else if (auto diff = FirstDifference(memory, RecordsOf(*game.player, Read::Marks)))
        out = Break{"save", when + ": the saved sheet does not load as it is in memory: " + *diff};
    }
    // The fresh sheet's lines reached this app's log too (the log is the process's); they are told above.
    const std::size_t errorsAfter = _app->Log().Texts(engine::LogLevel::Error).size();
    // The fresh sheet's errors are marked as seen only if the running app had no unreported error
    // before. With 2 seen and 3 in the log beforehand, the count stays 2 and Check still reports.
    if (errorsAfter > errorsBefore && _errorsSeen == errorsBefore) _errorsSeen = errorsAfter;
    // Done outside the block, so the fresh app has been destroyed before its folder goes.
    std::filesystem::remove_all(copy, ec);
    return out;
  }

  // The open board's total is what a fresh sheet holding the same records counts.
  std::optional<Break> CheckScoreShown() {
    engine::Object* boardObject = _scene->ScoreBoard;
    auto* board = boardObject ? boardObject->GetComponent<brelvin::GlobalScoreBoardController>() : nullptr;
    // A board that is closed or still opening is not judged, since its total need not be on screen
    // yet.
    if (!board || !board->IsOpen() || board->IsOpening()) return std::nullopt;
    engine::Object* shown = boardObject->Find("Boards/Content/Row Total Area/Row Total/Score");
    auto* text = shown ? shown->GetComponent<engine::Text>() : nullptr;
    if (!text) return std::nullopt;
    // Read in full, with the allowed flags, so any change to the sheet leads to a new count.
    const Records memory = RecordsOf(*_scene->Player);
    // The same sheet showing the same total was counted already.
    if (memory == _scoreCheckedFor && text->GetText() == _scoreCheckedText) return std::nullopt;
    // Stored before the count is made. Both the records and the text are kept, because a board
    // that shows another total for the same sheet has to be judged again.
    _scoreCheckedFor = memory;
    _scoreCheckedText = text->GetText();
    // A box ticked for the turn counts on the board as any tick does; a load would drop it (the turn is not
    // saved), so the fresh sheet is handed it as a plain tick.
    Records counted;
    // Applied to every record, whatever its type; AsTicked returns those without boxes as they
    // are.
    for (const auto& [id, text] : memory) counted[id] = AsTicked(brelvin::Json::parse(text)).dump();
    const std::filesystem::path folder = _folder / "score";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    std::optional<Break> out;
    {
      testing_support::HeadlessApp::Options o;
      o.dataDir = folder;
      testing_support::HeadlessApp fresh(o);
      // The folder is empty, so the player's marks get into this sheet through the loop below and
      // not from a file.
      auto game = brelvin::BuildGameModels(fresh.Scene(), fresh.Platform(), brelvin::DefaultLayoutDir(),
                                           brelvin::LoadSave::ByTheGame);
      for (brelvin::IPersistent* model : game.player->CollectPersistentModels()) {
        const auto id = model->PersistentId();
        if (!id) continue;
        const auto it = counted.find(*id);
        // A model with no record keeps its fresh state.
        if (it == counted.end()) continue;
        model->LoadFrom(
            *brelvin::RecordRegistry::Of(game.player->Context()).Read(brelvin::Json::parse(it->second)));
      }
      // Scores are worked out once, after the last record is in, because a score may read several
      // models.
      game.player->ComputeAllScores();
      engine::Object* totalObject = game.player->GetObject().Find("Total");
      auto* total = totalObject ? totalObject->GetComponent<brelvin::SumScoreModel>() : nullptr;
      if (!total) {
        out = Break{"score", "a fresh sheet has no total"};
      } else {
        // Compared as text: the label has to be exactly the sum in plain digits, such as "42".
        const std::string expected = std::to_string(total->ComputeSum());
        if (text->GetText() != expected)
          out = Break{"score", "the open board shows a total of " + text->GetText() +
                                   ", a fresh count gives " + expected};
      }
    }
    std::filesystem::remove_all(folder, ec);
    return out;
  }

  // Whatever the monkey did, once its fingers are off and the clock has run the flow answers the back key.
  std::optional<Break> Probe() {
    // The fingers are lost rather than lifted: a lift on a button would press it (the quit question's Ok).
    for (const auto& [id, at] : std::map<int, engine::Vec2>(_down))
      _app->Platform().QueueInput(engine::InputEvent::Pointer(engine::PointerPhase::Cancel, id,
                                                              engine::PointerButton::Left, at, id >= 0));
    // The pointers were copied for the loop above and are forgotten here, before the frame that
    // delivers the cancels.
    _down.clear();
    _app->Frame();
    // A paused app is brought back first, since the rest of the probe needs its clock and its
    // keys.
    if (_paused) {
      _paused = false;
      _app->Pause(false);
    }
    // Three seconds let running animations and steps come to rest, so that what is still stuck
    // afterwards counts as a break.
    _app->Advance(3.0);
    if (auto b = CheckScoreShown()) return b;
    brelvin::GameStateController* flow = _scene->Flow;
    if (!flow || !flow->CurrentStep()) return Break{"flow", "no step is current after a long wait"};
    brelvin::PopupController* popup = _scene->Popup;
    if (!popup) return Break{"flow", "the scene has no popup"};
    const auto* board = flow->ScoreBoard();
    // What is open is read before the key is pressed: these three answers decide what the key has
    // to do, and pressing it changes them.
    const bool popupOpen = popup->IsOpen();
    const bool boardOpen = board && board->IsOpen();
    const bool zoomed = _scene->Zoom && _scene->Zoom->IsZoomed();
    _app->Back();
    _app->Advance(1.0);
    // The branches go from the top layer down: popup, score board, zoomed map, bare sheet. Only
    // the topmost is expected to react, so with a popup over an open board just the popup is
    // checked.
    if (popupOpen) {
      if (popup->IsOpen()) return Break{"flow", "the back key left the popup open after a long wait"};
    } else if (boardOpen) {
      if (board->IsOpen()) return Break{"flow", "the back key left the score board open after a long wait"};
    } else if (zoomed) {
      if (_scene->Zoom->IsZoomed())
        return Break{"flow", "the back key left the map zoomed after a long wait"};
      // The map must take the key for itself, so a popup here means the key went past it.
      if (popup->IsOpen()) return Break{"flow", "the back key asked to quit before zooming the map out"};
    } else {
      // On the bare sheet the first press has to bring up the quit question and the second has to
      // close it. That leaves the app as it was, and the run can go on.
      if (!popup->IsOpen()) return Break{"flow", "the back key asked nothing after a long wait"};
      _app->Back();
      _app->Advance(1.0);
      if (popup->IsOpen()) return Break{"flow", "the back key did not answer the quit question"};
    }
    // The second press answers the question with no, so a quit request in any branch is a break.
    if (_app->QuitRequests() > 0) return Break{"flow", "the back key quit the app"};
    return std::nullopt;
  }

  // Closes the app, checks the file it left, then launches again on the same folder and compares.
  // It serves both the plain relaunch event and a quit the app asked for itself.
  std::optional<Break> Relaunch(const std::string& how) {
    _app->Quit();
    if (auto b = CheckSaveLoads("after the app was " + how)) return b;
    const brelvin::GameStateController* flow = _scene->Flow;
    // Worked out before Launch, which destroys the flow. On the free sheet the fences' flags are
    // compared too; in a guided game they are left out.
    const Read read = flow && dynamic_cast<const brelvin::FreeScoreSheetGameStep*>(flow->CurrentStep())
                          ? Read::MarksAndFences
                          : Read::Marks;
    // The snapshot has to be taken now, because Launch destroys the sheet it is read from.
    const Records before = WithoutTheTurn(*_scene->Player, RecordsOf(*_scene->Player, read));
    // Launch sets the count of seen errors back to 0 with a new app, so errors logged while
    // closing are looked for here or lost.
    if (auto b = Check()) return b;
    Launch();
    if (auto diff = FirstDifference(before, RecordsOf(*_scene->Player, read)))
      return Break{"save", "the app started again with another sheet than it closed with: " + *diff};
    return std::nullopt;
  }

  std::filesystem::path _folder;
  // Declared before `_scene`, so at the session's end the scene is destroyed first and the app it
  // refers to last.
  std::unique_ptr<testing_support::HeadlessApp> _app;
  std::unique_ptr<brelvin::SheetScene> _scene;
  // Pointers held down, each with its last position in pixels of the screen at that time.
  std::map<int, engine::Vec2> _down;
  bool _paused = false;
  // How many of the log's errors have been reported or put down to a fresh sheet.
  std::size_t _errorsSeen = 0;
  int _launches = 0;
  // The sheet and the total that CheckScoreShown judged last; while both stay the same it skips
  // building a fresh app.
  Records _scoreCheckedFor;
  std::string _scoreCheckedText;
};

// ----------------------------------------------------------------------------------------- the generator

// Makes the next few events from what is on screen: mostly presses on what may be pressed, with drags,
// flicks, two fingers, the back key, turns of the screen, pauses, map switches, restarts and waits.
class Generator {
 public:
  // Every choice is drawn from this one engine, in order. One draw more or less anywhere shifts
  // all later choices, so a change to the plans gives old seeds new runs.
  explicit Generator(std::uint32_t seed) : _rng(seed) {}

  // Plans come in bursts and the queue is emptied before a new one is made, so a planned press is
  // followed by its own moves and lift. The event is rounded here, before it is journalled or
  // applied.
  Event Next(Session& s) {
    while (_pending.empty()) Plan(s);
    Pending p = std::move(_pending.front());
    _pending.pop_front();
    return (p.resolve ? p.resolve(s) : p.event).Rounded();
  }

 private:
  // Either a ready event or a function that makes one; when `resolve` is set, `event` is ignored.
  struct Pending {
    Event event;
    // Resolved against the scene when its turn comes (a button found by its path).
    std::function<Event(Session&)> resolve;
  };

  double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(_rng); }
  // Both ends are included, so callers that pick an index pass the size less one.
  int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(_rng); }
  bool Chance(double p) { return Uniform(0, 1) < p; }

  void Push(Event e) { _pending.push_back({e, nullptr}); }
  void PushResolved(std::function<Event(Session&)> f) { _pending.push_back({{}, std::move(f)}); }

  static Event Pointer(Event::Kind kind, int id, engine::Vec2 fraction) {
    Event e;
    e.kind = kind;
    e.pointer = id;
    e.x = fraction.x;
    e.y = fraction.y;
    return e;
  }
  static Event Wait(double seconds) {
    Event e;
    e.kind = Event::Kind::Advance;
    e.seconds = seconds;
    return e;
  }
  static Event Of(Event::Kind kind) {
    Event e;
    e.kind = kind;
    return e;
  }

  // Everything that takes presses, drags or clicks and is on screen.
  static std::vector<engine::Object*> Pressables(Session& s) {
    // The set keeps out an object found through several handlers, while the vector holds the order
    // of finding. Choosing from the set would follow memory addresses and could differ between
    // runs of one seed.
    std::set<engine::Object*> seen;
    std::vector<engine::Object*> out;
    auto add = [&](auto* handler) {
      // The search gives handler interfaces, so this casts across to the component that implements
      // them, which knows its object and whether it is active.
      auto* component = dynamic_cast<engine::Component*>(handler);
      if (!component || !component->IsActiveAndEnabled()) return;
      engine::Object* o = &component->GetObject();
      if (seen.insert(o).second) out.push_back(o);
    };
    auto& scene = s.App().Scene();
    for (auto* h : scene.FindObjectsOfType<engine::IPointerDownHandler>()) add(h);
    for (auto* h : scene.FindObjectsOfType<engine::IPointerClickHandler>()) add(h);
    for (auto* h : scene.FindObjectsOfType<engine::IBeginDragHandler>()) add(h);
    const engine::ScreenSize size = s.Screen();
    std::vector<engine::Object*> visible;
    for (engine::Object* o : out) {
      const engine::Rect r = o->Rect().WorldRect();
      // Drops what is smaller than a pixel or lies wholly outside the screen. Something half
      // outside stays; its outer points are clamped to the edge by Fraction.
      if (r.width < 1 || r.height < 1 || r.xMax() < 0 || r.yMax() < 0 || r.x > size.width ||
          r.y > size.height)
        continue;
      visible.push_back(o);
    }
    return visible;
  }

  static engine::Vec2 Fraction(Session& s, engine::Vec2 screen) {
    const engine::ScreenSize size = s.Screen();
    return {std::clamp(screen.x / static_cast<float>(size.width), 0.0f, 1.0f),
            std::clamp(screen.y / static_cast<float>(size.height), 0.0f, 1.0f)};
  }

  engine::Vec2 RandomPoint() {
    return {static_cast<float>(Uniform(0, 1)), static_cast<float>(Uniform(0, 1))};
  }

  // A point on something pressable (its middle part), or anywhere when nothing is.
  engine::Vec2 Target(Session& s) {
    const auto targets = Pressables(s);
    // One time in ten the point is random even with targets on screen, so bare spots get pressed
    // as well.
    if (targets.empty() || Chance(0.1)) return RandomPoint();
    // The cards and the sheet's own elements are the game: press them more often than the paper around.
    engine::Object* o = targets[static_cast<std::size_t>(Int(0, static_cast<int>(targets.size()) - 1))];
    const engine::Rect r = o->Rect().WorldRect();
    // The middle 70 percent of each side: a rectangle from x 100 with width 200 is pressed between
    // 130 and 270, away from borders shared with neighbours.
    const engine::Vec2 p{static_cast<float>(r.x + r.width * Uniform(0.15, 0.85)),
                         static_cast<float>(r.y + r.height * Uniform(0.15, 0.85))};
    return Fraction(s, p);
  }

  // A click on the object at `path` when it is on screen, else a frame.
  void Click(const std::string& path, double waitAfter) {
    // Shared, because both functions below run long after this call has returned and the second
    // needs what the first found. The lift goes to the point of the press even if the object has
    // moved or closed since. When nothing is found, both turn into a frame.
    auto centre = std::make_shared<engine::Vec2>();
    auto found = std::make_shared<bool>(false);
    PushResolved([path, centre, found](Session& s) {
      engine::Object* o = s.App().Scene().Find(path);
      if (!o || !o->ActiveInHierarchy()) return Wait(0);
      *found = true;
      *centre = Fraction(s, o->Rect().WorldRect().center());
      return Pointer(Event::Kind::Down, -1, *centre);
    });
    PushResolved(
        [centre, found](Session&) { return *found ? Pointer(Event::Kind::Up, -1, *centre) : Wait(0); });
    Push(Wait(waitAfter));
  }

  // Looks for the lowest of five finger ids not held down. It answers -2 when all are taken,
  // because -1 is the mouse in this class.
  int FreeFinger(Session& s) {
    for (int id = 0; id < 5; ++id)
      if (!s.Down().count(id)) return id;
    return -2;
  }

  void Plan(Session& s) {
    const double roll = Uniform(0, 100);
    // The roll above is a percentage; the branches below cut 0 to 100 into bands whose widths are
    // their weights.
    const int mouse = engine::PointerEvent::kMousePointer;
    // A finger left down by an earlier hold is lifted now and then.
    if (!s.Down().empty() && Chance(0.3)) {
      // Takes the lowest id, so the mouse before any finger. The pointer is mostly lifted where it
      // last was and now and then cancelled, the way a system takes a touch away.
      const auto [id, at] = *s.Down().begin();
      Push(Pointer(Chance(0.9) ? Event::Kind::Up : Event::Kind::Cancel, id, Fraction(s, at)));
      return;
    }
    // In the background the plan holds nothing but an optional wait and the resume, so the app
    // comes back within two events.
    if (s.Paused()) {
      if (Chance(0.5)) Push(Wait(Chance(0.5) ? 0 : Uniform(0, 5)));
      Push(Of(Event::Kind::Resume));
      return;
    }
    // Chosen before the kind of action, and spent even by branches that use no pointer. With five
    // fingers down the choice can fail, and the plan is then a single frame.
    const int id = Chance(0.5) ? mouse : FreeFinger(s);
    if (id == -2) {
      Push(Wait(0));
      return;
    }
    if (roll < 30) {  // a tap on something pressable
      const auto p = Target(s);
      Push(Pointer(Event::Kind::Down, id, p));
      if (Chance(0.5)) Push(Wait(Chance(0.5) ? 0 : Uniform(0, 0.3)));
      Push(Pointer(Event::Kind::Up, id, p));
    } else if (roll < 37) {  // a tap anywhere
      const auto p = RandomPoint();
      Push(Pointer(Event::Kind::Down, id, p));
      Push(Pointer(Event::Kind::Up, id, p));
    } else if (roll < 47) {  // a drag, slow or fast, from something pressable to anywhere
      const auto from = Target(s);
      const auto to = Chance(0.5) ? Target(s) : RandomPoint();
      const int steps = Int(1, 12);
      Push(Pointer(Event::Kind::Down, id, from));
      // With 4 steps, t is 0.25, 0.5, 0.75 and 1, so the last move lands on the target before the
      // lift there.
      for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Push(Pointer(Event::Kind::Move, id, from + (to - from) * t));
        if (Chance(0.2)) Push(Wait(Uniform(0, 0.2)));
      }
      // In the other cases the pointer stays down, and the rule at the top of Plan ends the hold
      // later.
      if (Chance(0.85)) Push(Pointer(Event::Kind::Up, id, to));
    } else if (roll < 52) {  // a flick: a long way in two or three frames
      const auto from = Target(s);
      // Up to 0.6 of the screen each way, clamped to its edge; from x 0.8 a throw of 0.5 ends at
      // 1.
      const engine::Vec2 to{static_cast<float>(std::clamp(from.x + Uniform(-0.6, 0.6), 0.0, 1.0)),
                            static_cast<float>(std::clamp(from.y + Uniform(-0.6, 0.6), 0.0, 1.0))};
      Push(Pointer(Event::Kind::Down, id, from));
      const int steps = Int(1, 3);
      for (int i = 1; i <= steps; ++i)
        Push(Pointer(Event::Kind::Move, id, from + (to - from) * (static_cast<float>(i) / steps)));
      Push(Pointer(Event::Kind::Up, id, to));
    } else if (roll < 56) {  // a long press, or a finger left down
      const auto p = Target(s);
      Push(Pointer(Event::Kind::Down, id, p));
      Push(Wait(Uniform(0.3, 2.0)));
      if (Chance(0.6)) Push(Pointer(Event::Kind::Up, id, p));
    } else if (roll < 61) {  // two fingers at once
      const int a = FreeFinger(s);
      if (a < 0) return Push(Wait(0));
      // The second id is one to three above the first, so the two fingers are never the same: with
      // a = 1, b is 2, 3 or 4.
      const int b = a + 1 + Int(0, 2);
      const auto pa = Target(s), pb = Target(s);
      Push(Pointer(Event::Kind::Down, a, pa));
      Push(Pointer(Event::Kind::Down, b, pb));
      if (Chance(0.5)) Push(Pointer(Event::Kind::Move, a, Target(s)));
      if (Chance(0.5)) Push(Pointer(Event::Kind::Move, b, RandomPoint()));
      // Either finger may go first, and both lift where they were pressed even after a move, so
      // the last step can be a jump.
      if (Chance(0.5)) {
        Push(Pointer(Event::Kind::Up, a, pa));
        Push(Pointer(Event::Kind::Up, b, pb));
      } else {
        Push(Pointer(Event::Kind::Up, b, pb));
        Push(Pointer(Event::Kind::Up, a, pa));
      }
    } else if (roll < 63.5) {
      Push(Of(Event::Kind::Back));
    } else if (roll < 66.5) {  // the screen turns, or the window is shrunk
      const auto& size =
          kScreens[static_cast<std::size_t>(Int(0, static_cast<int>(std::size(kScreens)) - 1))];
      Event e = Of(Event::Kind::Resize);
      e.width = size.width;
      e.height = size.height;
      Push(e);
    } else if (roll < 68.5) {
      Push(Of(Event::Kind::Pause));
    } else if (roll < 70.5) {  // another map, the way a player chooses it
      const auto* config = s.Scene().Configuration;
      if (!config || config->MapConfigurations.empty()) return Push(Wait(0));
      const auto* map = config->MapConfigurations[static_cast<std::size_t>(
          Int(0, static_cast<int>(config->MapConfigurations.size()) - 1))];
      // Each click is looked up when its turn comes, since the list is not open while this is
      // planned. The waits can be near zero, so a click may arrive in the middle of an opening
      // animation.
      Click("Canvas/SafeArea/Menu", Uniform(0, 0.6));
      Click("Canvas/SafeArea/Panels/MenuPanel/Content/MapItem", Uniform(0, 0.6));
      Click("Canvas/SafeArea/Panels/MapList/Content/Items/" + map->GetObject().Name(), Uniform(0, 0.6));
    } else if (roll < 72.5) {  // a restart from the bar or the menu, answered either way
      if (Chance(0.5)) {
        Click("Canvas/SafeArea/ActionBar/RestartButton", Uniform(0, 0.6));
      } else {
        Click("Canvas/SafeArea/Menu", Uniform(0, 0.6));
        Click("Canvas/SafeArea/Panels/MenuPanel/Content/RestartItem", Uniform(0, 0.6));
      }
      Click(Chance(0.6) ? "Canvas/SafeArea/Popup/Box/Validate" : "Canvas/SafeArea/Popup/Box/Cancel",
            Uniform(0, 0.6));
    } else if (roll < 72.6) {
      // One plan in a thousand, as a relaunch builds the app again and another sheet to check the
      // save.
      Push(Of(Event::Kind::Relaunch));
    } else if (roll < 73.6) {
      Push(Of(Event::Kind::Probe));
    } else {  // the clock: a frame, a moment, an animation's length, or a long wait
      // Of these waits 30 percent are a frame, 40 percent up to half a second, 25 percent up to 3
      // seconds, and 5 percent up to 30.
      const double kind = Uniform(0, 1);
      Push(Wait(kind < 0.3    ? 0
                : kind < 0.7  ? Uniform(0, 0.5)
                : kind < 0.95 ? Uniform(0.5, 3)
                              : Uniform(3, 30)));
    }
  }

  std::mt19937 _rng;
  // Events planned but not yet given out.
  std::deque<Pending> _pending;
};

// ----------------------------------------------------------------------------------- the child processes

// Writes what the child did where the parent reads it, with plain writes so that a crash loses nothing.
class Journal {
 public:
  // Empties a file left from before. If the open fails, the descriptor is negative and Line writes
  // nothing.
  explicit Journal(const std::filesystem::path& file)
      : _fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)) {}
  ~Journal() {
    if (_fd >= 0) ::close(_fd);
  }
  // A copy would close the same descriptor twice.
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;
  void Line(const std::string& text) {
    const std::string line = text + "\n";
    std::size_t done = 0;
    while (_fd >= 0 && done < line.size()) {
      // write may take only part of a line, so the rest is sent again from where it stopped; an
      // error ends the line quietly and lets the run go on.
      const ssize_t n = ::write(_fd, line.data() + done, line.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  }

 private:
  int _fd;
};

// Runs events from `next` (until it gives none) in a fresh session in `folder`, journalling each before it
// runs; the result file gets "ok" or the break.
void RunEvents(const std::function<std::optional<Event>(Session&)>& next, const std::filesystem::path& folder,
               const RunOptions& options, bool armWatchdog) {
  const unsigned watchdog = options.watchdogSeconds;
  Journal events(folder / "events.txt");
  Journal result(folder / "result.txt");
  try {
    Session session(folder / "session");
    for (;;) {
      // Each call replaces the alarm before it, so the limit holds for one event and its checks,
      // not for the whole run.
      if (armWatchdog) ::alarm(watchdog);
      std::optional<Event> e = next(session);
      if (!e) break;
      // Written before the event is applied: if it crashes the app, it is the last one in the
      // journal.
      events.Line(e->Text());
      std::optional<Break> b = session.Apply(*e);
      // The caller's hook changes the scene between Apply and Check, so the harm it does is found
      // under the same event.
      if (!b && options.sabotage) options.sabotage(session.Scene(), *e);
      if (!b) b = session.Check();
      if (b) {
        // The kind takes the first line and the message the rest; Collect splits them at the first
        // newline.
        result.Line(b->kind);
        result.Line(b->message);
        return;
      }
    }
    result.Line("ok");
  } catch (const std::exception& ex) {
    result.Line("exception");
    result.Line(std::string("an exception escaped: ") + ex.what());
  }
  if (armWatchdog) ::alarm(0);
}

// Builds the Outcome from the files the run left. `died` is how the process ended, empty for a
// normal end, and it outranks the result file.
Outcome Collect(const std::filesystem::path& folder, const std::string& died) {
  Outcome out;
  const std::string events = ReadAll(folder / "events.txt");
  std::stringstream lines(events);
  // A line that does not parse, such as one cut off by a crash, is left out.
  for (std::string line; std::getline(lines, line);)
    if (auto e = Event::Parse(line)) out.events.push_back(*e);
  const std::string result = ReadAll(folder / "result.txt");
  const std::size_t nl = result.find('\n');
  const std::string kind = result.substr(0, nl);
  if (!died.empty()) {
    out.broken = true;
    out.kind = "crash";
    out.message = died;
  } else if (kind == "ok") {
    out.broken = false;
  } else if (kind.empty()) {
    // No result and no sign of a death: the process left without finishing the loop, which counts
    // as a crash as well.
    out.broken = true;
    out.kind = "crash";
    out.message = "the run ended without a result";
  } else {
    out.broken = true;
    out.kind = kind;
    out.message = nl == std::string::npos ? "" : result.substr(nl + 1);
    while (!out.message.empty() && out.message.back() == '\n') out.message.pop_back();
  }
  const std::string output = ReadAll(folder / "output.txt");
  // The last 8000 characters are kept, because the lines nearest to a crash are at the end.
  out.childOutput = output.size() > 8000 ? "..." + output.substr(output.size() - 8000) : output;
  return out;
}

// The exit status by which the child tells its parent that the memory watch ended it.
constexpr int kMemoryExit = 86;

// Runs the events in a folder of their own and gives back the Outcome. Without options.fork they
// run in this process, with neither the watchdog nor the memory watch, and a crash takes the
// caller along.
Outcome RunIsolated(const std::function<std::optional<Event>(Session&)>& next, const RunOptions& options) {
  std::filesystem::create_directories(options.workFolder);
  std::string pattern = (options.workFolder / "run-XXXXXX").string();
  // mkdtemp replaces the X's in place and makes the folder, so runs that share a work folder do
  // not meet.
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a folder in " + options.workFolder.string());
  const std::filesystem::path folder = pattern;
  std::string died;
  if (!options.fork) {
    RunEvents(next, folder, options, false);
  } else {
    // Text still buffered would be copied into the child and printed by both.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("cannot fork");
    if (pid == 0) {
      // From here on whatever the child prints goes to this file, where Collect reads it.
      const int out = ::open((folder / "output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out >= 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
      }
      ::signal(SIGALRM, SIG_DFL);
      // A run that eats the shared machine's memory is stopped long before the system's killer would act.
      std::thread([limit = options.memoryLimitMb] {
        // statm counts in pages: 262144 resident pages of 4096 bytes are 1024 MB.
        const long page = ::sysconf(_SC_PAGESIZE);
        for (;;) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          std::ifstream statm("/proc/self/statm");
          long size = 0, resident = 0;
          if (statm >> size >> resident && resident * page / (1024 * 1024) > static_cast<long>(limit)) {
            // A plain write and _exit, because the main thread is in the middle of an event and
            // nothing may be unwound under it.
            static const char message[] = "monkey: the run's memory passed its limit\n";
            (void)!::write(STDERR_FILENO, message, sizeof message - 1);
            ::_exit(kMemoryExit);
          }
        }
      }).detach();
      RunEvents(next, folder, options, true);
      // _exit skips the exit handlers and static destructors inherited from the parent, and the
      // flush of stdio with them, so the flush is done by hand.
      std::fflush(nullptr);
      ::_exit(0);
    }
    // waitpid is called again when a signal interrupts it; otherwise the status would be read
    // before the child has ended.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The watchdog's alarm kills the child by signal, so SIGALRM reads as a hang and any other
    // signal as a crash. The memory status is tested before the other exit codes, which would
    // cover it too.
    if (WIFSIGNALED(status))
      died = WTERMSIG(status) == SIGALRM
                 ? "hung: no event ended within " + std::to_string(options.watchdogSeconds) + " s"
                 : "died of signal " + std::to_string(WTERMSIG(status));
    else if (WIFEXITED(status) && WEXITSTATUS(status) == kMemoryExit)
      died = "used more than " + std::to_string(options.memoryLimitMb) + " MB of memory";
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
      died = "exited with status " + std::to_string(WEXITSTATUS(status)) + " (a sanitizer report?)";
  }
  // Everything needed is read into the Outcome first, since the folder is removed next, with the
  // session's data.
  Outcome out = Collect(folder, died);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return out;
}

}  // namespace

// Runs `count` events drawn from the seed. The probes take the place of generated events and are
// not added to them: a count of 1200 has probes at 500, 1000 and 1200.
Outcome RunSeed(std::uint32_t seed, int count, const RunOptions& options) {
  // The function is copied on its way to the runner; shared pointers keep all copies on one
  // generator and one counter.
  auto generator = std::make_shared<Generator>(seed);
  auto made = std::make_shared<int>(0);
  // A probe now and then, and one at the end, so that a flow stuck for good is found near where it stuck.
  return RunIsolated(
      [generator, made, count](Session& s) -> std::optional<Event> {
        if (*made >= count) return std::nullopt;
        ++*made;
        if (*made % 500 == 0 || *made == count) {
          Event probe;
          probe.kind = Event::Kind::Probe;
          return probe;
        }
        return generator->Next(s);
      },
      options);
}

// Plays the list as it stands, without a generator. The position is shared among copies of the
// function and starts at 0 for each replay.
Outcome Replay(const std::vector<Event>& events, const RunOptions& options) {
  auto at = std::make_shared<std::size_t>(0);
  return RunIsolated(
      [events, at](Session&) -> std::optional<Event> {
        if (*at >= events.size()) return std::nullopt;
        return events[(*at)++];
      },
      options);
}

// Cuts events out of a broken run as long as it still breaks in the same kind of way, and returns
// the shortest outcome found. A run that is not broken comes back unchanged.
Outcome Shrink(const Outcome& broken, const RunOptions& options, int maxReplays, double maxSeconds) {
  Outcome best = broken;
  if (!broken.broken) return best;
  const auto start = std::chrono::steady_clock::now();
  int replays = 0;
  // Asked between replays, so the one that is running when the time is up still finishes.
  auto budgetLeft = [&] {
    return replays < maxReplays &&
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < maxSeconds;
  };
  // Only the kind has to match; street numbers or totals in the message may change as events go.
  auto same = [&](const Outcome& o) { return o.broken && o.kind == broken.kind; };
  // The run's own events may depend on the generator only through what they say: replay them as they stand.
  {
    Outcome again = Replay(best.events, options);
    ++replays;
    if (!same(again)) {
      // Without a break that repeats there is nothing to cut by, so the first outcome is returned
      // with a note on what the replay did.
      best.message += "\n(the replay of these events did not break the same way: " +
                      (again.broken ? again.kind + ": " + again.message : std::string("it passed")) + ")";
      return best;
    }
    // The replay's list ends at the event that broke, so it may already be shorter.
    best = again;
  }
  // Big pieces go first, which clears long runs cheaply: 100 events are tried in pieces of 50, 25,
  // 12, 6, 3 and 1.
  for (std::size_t chunk = std::max<std::size_t>(1, best.events.size() / 2); chunk >= 1 && budgetLeft();
       chunk /= 2) {
    // `i` stays put after a successful cut, because the events behind the piece have moved up to
    // that place; it goes on only when the piece turns out to be needed.
    for (std::size_t i = 0; i < best.events.size() && budgetLeft();) {
      std::vector<Event> candidate;
      candidate.reserve(best.events.size());
      for (std::size_t j = 0; j < best.events.size(); ++j)
        if (j < i || j >= i + chunk) candidate.push_back(best.events[j]);
      Outcome o = Replay(candidate, options);
      ++replays;
      // The outcome lists what ran up to the break, which can be less than the candidate. Asking
      // for fewer events than before makes each accepted step shorten the list, so the loop must
      // end.
      if (same(o) && o.events.size() < best.events.size())
        best = o;
      else
        i += chunk;
    }
    if (chunk == 1) break;
  }
  return best;
}

}  // namespace monkey
