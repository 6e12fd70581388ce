#include "popup_art_writer.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "formats/image_writers.h"

namespace {

constexpr uint16_t KEY = 0x7C1F;  // magenta: the top-left pixel, so the key colour

uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)); }

// A w x h picture: key colour outside a framed rectangle from x0 to the right edge.
std::vector<uint16_t> Framed(int w, int h, int x0, uint16_t fill, uint16_t frame) {
  std::vector<uint16_t> px(static_cast<size_t>(w) * h, KEY);
  for (int y = 0; y < h; ++y)
    for (int x = x0; x < w; ++x) {
      bool corner = (x == x0 || x == w - 1) && (y == 0 || y == h - 1);
      if (corner) continue;
      bool edge = x < x0 + 2 || x >= w - 2 || y < 2 || y >= h - 2;
      px[static_cast<size_t>(y) * w + x] = edge ? frame : fill;
    }
  px[0] = KEY;
  return px;
}

struct Art {
  const char* name;
  int w, h, x0;
  uint16_t fill, frame;
};

}  // namespace

bool WritePopupArt(const std::string& root, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(fs::path(root) / "data/popups", ec);
  if (ec) {
    *error = "cannot create data/popups: " + ec.message();
    return false;
  }
  uint16_t box = Rgb(40, 56, 72), frame = Rgb(200, 200, 210), lit = Rgb(250, 210, 90);
  const Art arts[] = {
      {"popup", POPUP_ART_WIDTH, POPUP_ART_HEIGHT, 0, box, frame},
      {"popupb", POPUP_ART_WIDTH, POPUP_ART_HEIGHT_FONT_LOOKUP, 0, box, frame},
      {"tbut1", 54, 24, 0, Rgb(60, 90, 140), frame},
      {"tbut1h", 54, 24, 0, Rgb(60, 90, 140), lit},
      {"tbutno", 54, 24, 0, Rgb(150, 40, 40), frame},
      {"tbutnoh", 54, 24, 0, Rgb(150, 40, 40), lit},
      // The right button's picture is drawn at x + 179; its button is at x + 300.
      {"tbutyes", 170, 24, 121, Rgb(40, 140, 60), frame},
      {"tbutyesh", 170, 24, 121, Rgb(40, 140, 60), lit},
      {"tbutok", 170, 24, 121, Rgb(40, 100, 160), frame},
      {"tbutokh", 170, 24, 121, Rgb(40, 100, 160), lit},
      {"popupw", 344, 300, 0, Rgb(30, 110, 50), frame},
      {"popupl", 344, 300, 0, Rgb(120, 30, 30), frame},
      {"popupn", 344, 300, 0, Rgb(30, 80, 120), frame},
      {"pops", 100, 30, 0, Rgb(70, 70, 80), frame},
      {"popsh", 100, 30, 0, Rgb(70, 70, 80), lit},
  };
  for (const Art& a : arts) {
    std::vector<uint16_t> px = Framed(a.w, a.h, a.x0, a.fill, a.frame);
    std::string path = root + "/data/popups/" + a.name + ".tga";
    if (!WriteFileBytes(path, MakeTarga16(static_cast<uint16_t>(a.w), static_cast<uint16_t>(a.h), px, true), error))
      return false;
  }
  return true;
}
