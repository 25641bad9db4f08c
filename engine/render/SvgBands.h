#pragma once

#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine::render {

// A large SVG picture rasterised in horizontal bands of whole pixel rows, each band a drawing of its own (the
// root's viewBox and height cut to its rows) that any thread may draw, joined into one picture. SDL_image's
// rasteriser walks every row of the picture for every shape, so a band costs its share of the rows: bands
// drawn at once on several threads make the picture in a fraction of the time. The joined picture is that
// of the whole drawing to within a level or so on an edge (the band's offset is rounded once more), and the
// same on every run.
class SvgBands {
 public:
  // Pictures smaller than this are drawn in one piece: the gain would not pay for parsing the drawing again.
  static constexpr long kMinPixels = 400 * 1000;
  // Nor is a band ever shorter than this.
  static constexpr int kMinRows = 64;

  // The bands of `svg` drawn at `width`x`height` (as IMG_LoadSizedSVG_RW would draw it, keeping its aspect)
  // in up to `count` bands; nothing when it is not worth it or its root cannot be cut exactly: the root must
  // map its viewBox one to one onto its width and height (plain numbers), and the picture must be as wide as
  // asked (its height within the size asked). Each band's drawing leaves out the root's top-level paths
  // that cannot reach its rows (`leaveOutUnreached`; they would change none of its pixels).
  static std::unique_ptr<SvgBands> Plan(std::string svg, int width, int height, int count,
                                        bool leaveOutUnreached = true);
  ~SvgBands();
  SvgBands(const SvgBands&) = delete;
  SvgBands& operator=(const SvgBands&) = delete;

  int Count() const { return static_cast<int>(_bands.size()); }
  // Of the whole picture.
  int Width() const { return _pictureWidth; }
  int Height() const { return _pictureHeight; }
  int FirstRow(int band) const { return _bands[static_cast<std::size_t>(band)].firstRow; }
  int Rows(int band) const { return _bands[static_cast<std::size_t>(band)].rows; }
  // The drawing that band `band` rasterises.
  const std::string& BandSvg(int band) const { return _bands[static_cast<std::size_t>(band)].svg; }
  // The drawing the bands were cut from.
  const std::string& Source() const { return _svg; }

  // Draws band `band` into its rows of the picture; false when it could not be drawn as planned. Safe to
  // call from several threads at once for different bands.
  bool Draw(int band);

  struct Result {
    SDL_Surface* surface = nullptr;  // the caller's
    // The bands' picture (ARGB8888); when false, the whole drawing rasterised in one piece as SDL_image
    // gives it, because a band was not drawn or failed.
    bool joined = false;
    bool opaque = false;  // of a joined picture: every pixel fully opaque
    std::string error;    // why there is no surface
  };
  // Once no Draw is running: the picture. Called once.
  Result Take();

 private:
  SvgBands() = default;
  struct Band {
    int firstRow = 0;
    int rows = 0;
    std::string svg;
    bool drawn = false;
    bool opaque = false;
  };
  std::string _svg;
  int _width = 0, _height = 0;  // asked
  int _pictureWidth = 0, _pictureHeight = 0;
  std::vector<Band> _bands;
  SDL_Surface* _picture = nullptr;
};

}  // namespace engine::render
