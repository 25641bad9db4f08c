/*
 * Checks that sprites rasterised from SVG and kept in a disk folder come back as the same pixels,
 * and that bad, foreign or unusable entries cost a new rasterisation rather than a wrong picture.
 * Each case runs whole headless apps one after another through `Start`; the cache folder on disk
 * is the state they are meant to share, so the first run fills it and a later one reads it. The
 * two counters tell which path was taken, while the pictures are compared with an uncached run or
 * with SDL_image's own output. The last test stands apart: it sets environment variables and
 * checks the default folder derived from them.
 */
#include "engine/AppContext.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteDiskCache.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/ImageChecks.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Object;
using engine::render::Bitmap;
using engine::render::SpriteDiskCache;
using testing_support::HeadlessApp;

// The rectangle fills the whole viewBox, so no pixel lets the frame show through; the texel test
// expects `opaque` for this drawing alone.
const std::string kDrawing =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30' viewBox='0 0 40 30'>"
    "<rect width='40' height='30' fill='#2050c0'/><circle cx='20' cy='15' r='10' fill='#f0d020'/></svg>";
// Edges and a body that let the frame show through: drawn blended, never copied.
const std::string kTranslucentDrawing =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30' viewBox='0 0 40 30'>"
    "<circle cx='20' cy='15' r='12' fill='#2050c0' fill-opacity='0.55'/>"
    "<rect x='3' y='4' width='9' height='7' fill='#f0d020' fill-opacity='0.8'/></svg>";
// Same size and viewBox as `kDrawing`, so a mix-up of the two can only be told by content, not by
// dimensions.
const std::string kOtherDrawing =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30' viewBox='0 0 40 30'>"
    "<rect width='40' height='30' fill='#c02020'/></svg>";

// A file that can't be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the caller's next step.
void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// One start of an app that draws one sprite, with the disk cache in `folder` (none when empty).
struct Start {
  // The order matters: the drawing is on disk and the assets root set before the sprite is named,
  // and the cache folder is chosen before the first frame, so that frame can already use it. When
  // the constructor returns, the counters and `picture` describe a finished start.
  explicit Start(const std::optional<fs::path>& folder, const std::string& drawing = kDrawing) {
    const fs::path assets = app.DataPath() / "assets";
    fs::create_directories(assets / "Sprites");
    WriteFile(assets / "Sprites/Shape.svg", drawing);
    app.Context().Resources().SetAssetsRoot(assets.string());
    if (folder) app.App().Renderer().Sprites().UseDiskCache(*folder);
    Object& canvas = app.Scene().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    Object& shape = canvas.AddChild("Shape");
    // Four times the drawing's 40x30, so the aspect is kept, and smaller than the 200x160 screen,
    // so some of the frame stays uncovered.
    shape.Rect().SetSizeDelta({160, 120});
    shape.AddComponent<engine::Image>().SetSprite("Sprites/Shape");
    app.Frame();
    picture = app.Render();
  }
  // Static because it is called to initialise `app`, before the constructor's body runs.
  static HeadlessApp::Options Options() {
    HeadlessApp::Options o;
    o.screen = {200, 160};
    return o;
  }
  std::uint64_t Rasterised() { return app.App().Renderer().Sprites().Rasterisations(); }
  std::uint64_t FromDisk() { return app.App().Renderer().Sprites().DiskLoads(); }

  HeadlessApp app{Options()};
  Bitmap picture;
};

using testing_support::SamePixels;

// GoogleTest builds a new fixture for each test, so each one gets its own empty root and no entry
// leaks from one test to another.
class SpriteDiskCacheTest : public testing::Test {
 protected:
  SpriteDiskCacheTest() {
    // A writable array, not a literal pointer: `mkdtemp` replaces the six X's in place.
    char name[] = "/tmp/brelvin-sprite-cache-XXXXXX";
    root = mkdtemp(name);
    // Neither of these two levels is created here; a cache that is to write has to make both
    // itself.
    folder = root / "cache" / "brelvin";
  }
  ~SpriteDiskCacheTest() override {
    // The `error_code` overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // A folder that doesn't exist gives an empty list, since the error goes to `ec`. Every name in
  // the folder is listed, so a leftover temporary would raise the count. The order is unspecified:
  // take an element by position only when there is one entry.
  std::vector<fs::path> Entries() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path());
    return out;
  }
  fs::path root;
  fs::path folder;
};

TEST_F(SpriteDiskCacheTest, TheNextStartTakesTheRasterisedSpriteFromDiskAndDrawsTheSamePicture) {
  const Bitmap uncached = Start(std::nullopt).picture;
  Start cold(folder);
  EXPECT_EQ(cold.Rasterised(), 1u);
  EXPECT_EQ(cold.FromDisk(), 0u);
  ASSERT_EQ(Entries().size(), 1u) << "one entry, no temporary left behind";
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: access for the owner and nobody
  // else.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // `cold` is still alive here, so its entry has to be complete on disk without waiting for that
  // app to shut down.
  Start warm(folder);
  EXPECT_EQ(warm.Rasterised(), 0u);
  EXPECT_EQ(warm.FromDisk(), 1u);
  EXPECT_TRUE(SamePixels(cold.picture, uncached));
  EXPECT_TRUE(SamePixels(warm.picture, uncached));

  // Another drawing at the same path is another entry, never the old picture.
  Start changed(folder, kOtherDrawing);
  EXPECT_EQ(changed.Rasterised(), 1u);
  EXPECT_TRUE(SamePixels(changed.picture, Start(std::nullopt, kOtherDrawing).picture));
  EXPECT_EQ(Entries().size(), 2u);
}

// A picture taken from disk is the very texture the rasterised one made: the same layout, so it blends
// through the same code to the same pixels (a texture of another layout rounds its blends otherwise).
TEST_F(SpriteDiskCacheTest, ATranslucentSpriteFromDiskBlendsToTheSamePixelsAsTheRasterisedOne) {
  const Bitmap uncached = Start(std::nullopt, kTranslucentDrawing).picture;
  Start cold(folder, kTranslucentDrawing);
  EXPECT_EQ(cold.Rasterised(), 1u);
  Start warm(folder, kTranslucentDrawing);
  EXPECT_EQ(warm.Rasterised(), 0u);
  EXPECT_EQ(warm.FromDisk(), 1u);
  EXPECT_TRUE(SamePixels(cold.picture, uncached));
  EXPECT_TRUE(SamePixels(warm.picture, uncached));
  // Some of the frame shows through, or the test would not test blending: a pixel that is neither the
  // frame's nor one of the drawing's own colours.
  const auto frame = uncached.Pixel(0, 0);
  bool blended = false;
  // Both loops stop at the first blended pixel, since one is enough as proof.
  for (int y = 0; y < uncached.Height() && !blended; ++y)
    for (int x = 0; x < uncached.Width() && !blended; ++x) {
      const auto p = uncached.Pixel(x, y);
      blended = !(p == frame) && !(p == engine::render::Rgba{0x20, 0x50, 0xc0, 255}) &&
                !(p == engine::render::Rgba{0xf0, 0xd0, 0x20, 255});
    }
  EXPECT_TRUE(blended);
}

// What SDL_image draws, in the frame's pixel order, row after row without padding.
std::vector<std::uint32_t> DrawnBySdlImage(const std::string& drawing, int width, int height) {
  // SDL reads the string's own memory here, so `drawing` must outlive `rw`. The sized loader
  // doesn't close the stream, hence the explicit close afterwards.
  SDL_RWops* rw = SDL_RWFromConstMem(drawing.data(), static_cast<int>(drawing.size()));
  SDL_Surface* drawn = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  if (!drawn) return {};
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(drawn);
  // Sized from the surface, not from the arguments, because SDL_image fits the drawing inside the
  // box. For 97x31 the scales are 97/40 = 2.425 and 31/30 = 1.03; the smaller one wins, so the
  // picture is about 41 pixels wide rather than 97.
  std::vector<std::uint32_t> out(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
  // Copied row by row because `pitch` may be larger than the `w * 4` bytes of pixels in a row.
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(&out[static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w)],
                static_cast<const char*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch,
                static_cast<std::size_t>(argb->w) * 4);
  SDL_FreeSurface(argb);
  return out;
}

// The texels of a texture of the software renderer, which keeps its sprites readable.
std::vector<std::uint32_t> Texels(const engine::render::SpriteCache::Entry& entry) {
  void* pixels = nullptr;
  int pitch = 0;
  // A failed lock gives an empty vector, which can't pass for a match because the caller has
  // already asserted that the expected texels aren't empty.
  if (SDL_LockTexture(entry.texture, nullptr, &pixels, &pitch) != 0) return {};
  std::vector<std::uint32_t> out(static_cast<std::size_t>(entry.width) *
                                 static_cast<std::size_t>(entry.height));
  for (int y = 0; y < entry.height; ++y)
    std::memcpy(&out[static_cast<std::size_t>(y) * static_cast<std::size_t>(entry.width)],
                static_cast<const char*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch,
                static_cast<std::size_t>(entry.width) * 4);
  SDL_UnlockTexture(entry.texture);
  return out;
}

// The texture of a sprite holds SDL_image's drawing texel for texel, in the frame's order, whether it was
// rasterised on this start or read back from the disk, for an opaque drawing and a translucent one, at a
// size that keeps the drawing's aspect and at one that does not (a narrower picture than asked).
TEST_F(SpriteDiskCacheTest, ASpritesTextureHoldsWhatSdlImageDrewWhetherRasterisedOrReadFromDisk) {
  struct Case {
    const char* name;
    const std::string* drawing;
    int width, height;
  };
  const std::vector<Case> cases = {{"opaque", &kDrawing, 160, 120},
                                   {"translucent", &kTranslucentDrawing, 160, 120},
                                   {"other aspect", &kTranslucentDrawing, 97, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto expected = DrawnBySdlImage(*c.drawing, c.width, c.height);
    ASSERT_FALSE(expected.empty());
    // The order is part of the test: the first pass fills the folder that the second reads.
    for (const char* start : {"rasterised", "from disk"}) {
      SCOPED_TRACE(start);
      Start app(folder, *c.drawing);
      auto& sprites = app.app.App().Renderer().Sprites();
      const engine::Sprite sprite = app.app.Context().Resources().LoadSprite("Sprites/Shape");
      // `Start` has already drawn the sprite at 160x120, so the 97x31 case asks for a second size.
      // That is why the counters are checked as above zero and not as exactly one.
      const auto* entry = sprites.Get(sprite, c.width, c.height);
      ASSERT_NE(entry, nullptr);
      const bool fromDisk = std::string(start) == "from disk";
      EXPECT_EQ(app.Rasterised() > 0, !fromDisk);
      EXPECT_EQ(app.FromDisk() > 0, fromDisk);
      EXPECT_TRUE(Texels(*entry) == expected);
      EXPECT_EQ(entry->opaque, c.drawing == &kDrawing);
    }
    // Without this the third case, which shares its drawing with the second, would find the
    // 160x120 entry and its "rasterised" pass would load from disk.
    fs::remove_all(folder);
  }
}

TEST_F(SpriteDiskCacheTest, ADamagedOrStaleEntryIsIgnoredAndWrittenAgain) {
  const Bitmap expected = Start(std::nullopt).picture;
  // Obtains a well-formed entry for another drawing, then removes it so that the folder holds just
  // the entry of `kDrawing` afterwards.
  const std::string otherEntry = [&] {
    Start other(folder, kOtherDrawing);
    const auto entries = Entries();
    const std::string bytes = ReadFile(entries.at(0));
    fs::remove(entries.at(0));
    return bytes;
  }();
  { Start first(folder); }
  ASSERT_EQ(Entries().size(), 1u);
  const fs::path entry = Entries().front();
  const std::string good = ReadFile(entry);
  // Guarantees that the fixed offsets used below, up to 56, and the cut of 7 bytes all fall inside
  // the entry.
  ASSERT_GT(good.size(), 100u);

  struct Damage {
    const char* name;
    std::function<std::string(std::string)> change;
  };
  // Each change takes its string by value, so `good` stays intact and every case damages a fresh
  // copy in one way only.
  const std::vector<Damage> damages = {
      {"empty", [](std::string) { return std::string(); }},
      {"truncated", [](std::string b) { return b.substr(0, b.size() - 7); }},
      {"header only", [](std::string b) { return b.substr(0, 56); }},
      {"one byte too many", [](std::string b) { return b + "x"; }},
      {"a pixel changed",
       [](std::string b) {
         // Flipping one bit always alters the byte, whatever it was: 0x20 becomes 0x60, and 0x60
         // becomes 0x20.
         b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x40);
         return b;
       }},
      {"another size in the header",
       [](std::string b) {
         b[40] = static_cast<char>(b[40] + 1);  // the picture's width
         return b;
       }},
      {"another size asked",
       [](std::string b) {
         b[32] = static_cast<char>(b[32] + 1);
         return b;
       }},
      {"another drawing's entry under this name", [&](std::string) { return otherEntry; }},
      {"an older format",
       [](std::string b) {
         b[6] = '0';
         return b;
       }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    WriteFile(entry, d.change(good));
    Start start(folder);
    EXPECT_EQ(start.FromDisk(), 0u);
    EXPECT_EQ(start.Rasterised(), 1u);
    EXPECT_TRUE(SamePixels(start.picture, expected));
    // Compares byte for byte, so the same drawing at the same size must always produce an
    // identical entry; anything variable in it, such as a time, would fail here.
    EXPECT_EQ(ReadFile(entry), good) << "the entry is written again";
  }
}

TEST_F(SpriteDiskCacheTest, ALinkOrAFifoAtAnEntrysNameIsNeitherFollowedNorReplaced) {
  const Bitmap expected = Start(std::nullopt).picture;
  { Start first(folder); }
  const fs::path entry = Entries().front();
  const fs::path elsewhere = root / "elsewhere.sprite";
  // Because the content is valid, only the link itself can be the reason for refusing it: a cache
  // that followed it would count one load from disk.
  fs::rename(entry, elsewhere);  // a valid entry, reachable only through the link
  const std::string planted = ReadFile(elsewhere);

  fs::create_symlink(elsewhere, entry);
  {
    Start start(folder);
    EXPECT_EQ(start.FromDisk(), 0u) << "read through a link";
    EXPECT_TRUE(SamePixels(start.picture, expected));
  }
  EXPECT_TRUE(fs::is_symlink(entry));
  EXPECT_EQ(ReadFile(elsewhere), planted);

  // Removes the link, not the file it points to, and frees the name for the FIFO.
  fs::remove(entry);
  ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
  {
    Start start(folder);  // would hang here if the FIFO were opened for reading as a file
    EXPECT_EQ(start.FromDisk(), 0u);
    EXPECT_TRUE(SamePixels(start.picture, expected));
    EXPECT_TRUE(start.app.Log().Contains(engine::LogLevel::Warning, "cannot be written"));
  }
  EXPECT_TRUE(fs::is_fifo(entry));
}

TEST_F(SpriteDiskCacheTest, ACacheFolderThatCannotBeMadeStillDraws) {
  const Bitmap expected = Start(std::nullopt).picture;
  fs::create_directories(root / "cache");
  WriteFile(root / "cache" / "brelvin", "a file where the folder should be");
  // Three obstacles: a plain file at the folder's own name, a path beneath that file, and a link
  // to a directory. The link leads to `root`, which exists, so the expected warning shows that the
  // link is refused as such.
  for (const fs::path& where : {folder, folder / "below-a-file", root / "link"}) {
    SCOPED_TRACE(where.string());
    if (where == root / "link") fs::create_directory_symlink(root, where);
    Start start(where);
    EXPECT_TRUE(SamePixels(start.picture, expected));
    EXPECT_EQ(start.Rasterised(), 1u);
    EXPECT_TRUE(start.app.Log().Contains(engine::LogLevel::Warning, "cannot be written"));
  }
  EXPECT_EQ(ReadFile(root / "cache" / "brelvin"), "a file where the folder should be");
}

// Restores an environment variable at the end of a case.
class Environment {
 public:
  explicit Environment(const char* name) : _name(name) {
    // Copied at once, since a later `setenv` may invalidate the pointer. The optional keeps unset
    // apart from empty, so each is restored as it was.
    if (const char* v = std::getenv(name)) _old = v;
  }
  ~Environment() {
    if (_old)
      ::setenv(_name, _old->c_str(), 1);
    else
      ::unsetenv(_name);
  }
  void Set(const char* value) {
    if (value)
      ::setenv(_name, value, 1);
    else
      ::unsetenv(_name);
  }
  // A copy would restore the variable a second time, possibly over a value set in between.
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  // Kept as a pointer, not copied: the name must outlive the object, as the string literals used
  // below do.
  const char* _name;
  std::optional<std::string> _old;
};

TEST(SpriteDiskCacheFolder, FollowsXdgThenHomeAndIsNeverAtTheRoot) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<std::string> expected;
  };
  // An XDG value that is unset, empty, relative or only slashes falls back to HOME, which must
  // itself be absolute and not the root; otherwise no folder is expected. A trailing slash makes
  // no difference: "/var/tmp/c/" and "/var/tmp/c" give the same path.
  const std::vector<Case> cases = {
      {"/var/tmp/c", "/home/p", "/var/tmp/c/brelvin"},
      {"/var/tmp/c/", "/home/p", "/var/tmp/c/brelvin"},
      {nullptr, "/home/p", "/home/p/.cache/brelvin"},
      {"", "/home/p", "/home/p/.cache/brelvin"},
      {"relative/cache", "/home/p", "/home/p/.cache/brelvin"},
      {"/", "/home/p", "/home/p/.cache/brelvin"},
      {"//", nullptr, std::nullopt},
      {nullptr, "/", std::nullopt},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "home/p", std::nullopt},
  };
  // Both are restored when the test ends, even when an ASSERT returns early, because their
  // destructors still run.
  Environment xdg("XDG_CACHE_HOME"), home("HOME");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    xdg.Set(c.xdg);
    home.Set(c.home);
    const auto folder = SpriteDiskCache::DefaultFolder();
    // Stops the test on a mismatch, so `*c.expected` below is read only when it holds a value.
    ASSERT_EQ(folder.has_value(), c.expected.has_value());
    if (folder) {
      EXPECT_EQ(folder->string(), *c.expected);
    }
  }
}

}  // namespace
