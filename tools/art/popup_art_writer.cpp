#include "popup_art_writer.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "art_canvas.h"

namespace {

// The message box: a dark blue plate with a bevelled rim and a fine grain.
Canvas Box(int32_t w, int32_t h) {
  Canvas c(w, h, ArtRgb(40, 56, 72));
  c.Grain(0, 0, w, h, 1, 11);
  c.Frame(0, 0, w, h, ArtRgb(200, 200, 210));
  c.Frame(1, 1, w - 2, h - 2, ArtRgb(120, 130, 150));
  c.Frame(2, 2, w - 4, h - 4, ArtRgb(20, 28, 38));
  c.px[0] = ART_KEY;
  return c;
}

// A popup button picture w wide whose visible part starts at x0 (the right
// buttons' pictures are drawn left of their click rectangles): key colour up
// to x0, then the labelled bar.
Canvas PopupButton(int32_t w, int32_t x0, uint16_t fill, const char* word, bool lit) {
  Canvas c(w, 24, ART_KEY);
  const Canvas bar = ArtButton(w - x0, 24, fill, word, lit);
  for (int32_t y = 0; y < 24; ++y)
    for (int32_t x = 0; x < bar.w; ++x) c.Put(x0 + x, y, bar.At(x, y));
  c.Put(x0, 0, ART_KEY);
  return c;
}

// A mission result: a plate in the outcome's colour with its word across the
// top and an emblem under it (a star for a win, a broken one for a loss, a
// flag for the other ending).
Canvas ResultPlate(uint16_t fill, const char* word, int32_t emblem) {
  const int32_t w = 344, h = 300;
  Canvas c(w, h, fill);
  for (int32_t y = 0; y < h; ++y) c.Fill(0, y, w, 1, ArtShade(fill, 4 - y * 8 / h));
  c.Grain(0, 0, w, h, 1, 23);
  c.Frame(0, 0, w, h, ArtRgb(230, 210, 140));
  c.Frame(3, 3, w - 6, h - 6, ArtRgb(230, 210, 140));
  c.Fill(20, 70, w - 40, 2, ArtRgb(230, 210, 140));
  ArtTextCentred(&c, 0, 14, w, 50, word, 4, ArtRgb(255, 240, 160), ArtRgb(20, 20, 20));
  const int32_t cx = w / 2, cy = 170;
  const uint16_t gold = ArtRgb(240, 200, 80), grey = ArtRgb(120, 120, 120);
  for (int32_t r = 0; r < 6; ++r) c.Frame(cx - 60 + r, cy - 60 + r, 120 - 2 * r, 120 - 2 * r, ArtShade(fill, -6));
  if (emblem == 2) {  // a flag on a pole
    c.Fill(cx - 30, cy - 45, 4, 90, ArtRgb(200, 200, 200));
    c.Fill(cx - 26, cy - 45, 56, 34, ArtRgb(250, 250, 250));
    c.Fill(cx - 26, cy - 33, 56, 10, ArtRgb(60, 90, 170));
  } else {
    // A five-pointed star from ten points: outer radius 44, inner 18.
    static const int32_t kStar[10][2] = {{0, -44}, {11, -15}, {42, -14}, {17, 6},  {26, 36},
                                         {0, 19},  {-26, 36}, {-17, 6},  {-42, -14}, {-11, -15}};
    for (int32_t y = -44; y <= 44; ++y)
      for (int32_t x = -44; x <= 44; ++x) {
        bool in = false;
        for (int32_t i = 0, j = 9; i < 10; j = i++) {
          const int32_t xi = kStar[i][0], yi = kStar[i][1], xj = kStar[j][0], yj = kStar[j][1];
          if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        if (!in) continue;
        const bool crack = emblem == 1 && (x + y / 3 == 2 || x + y / 3 == 3);
        if (!crack) c.Put(cx + x, cy + y, emblem == 1 ? ArtShade(grey, -(y + 44) / 12) : ArtShade(gold, -(y + 44) / 14));
      }
  }
  ArtTextCentred(&c, 0, 250, w, 30, emblem == 0 ? "MISSION ACCOMPLISHED" : emblem == 1 ? "MISSION FAILED" : "THE MISSION IS OVER",
                 2, ArtRgb(240, 240, 240), ArtRgb(10, 10, 10));
  c.px[0] = ART_KEY;
  return c;
}

}  // namespace

bool WritePopupArt(const std::string& root, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(fs::path(root) / "data/popups", ec);
  if (ec) {
    *error = "cannot create data/popups: " + ec.message();
    return false;
  }
  const std::string dir = root + "/data/popups/";
  const uint16_t page = ArtRgb(60, 90, 140), no = ArtRgb(150, 40, 40), yes = ArtRgb(40, 140, 60), ok = ArtRgb(40, 100, 160);
  const struct {
    const char* name;
    Canvas art;
  } arts[] = {
      {"popup", Box(POPUP_ART_WIDTH, POPUP_ART_HEIGHT)},
      {"popupb", Box(POPUP_ART_WIDTH, POPUP_ART_HEIGHT_FONT_LOOKUP)},
      {"tbut1", PopupButton(54, 0, page, "PAGE", false)},
      {"tbut1h", PopupButton(54, 0, page, "PAGE", true)},
      {"tbutno", PopupButton(54, 0, no, "NO", false)},
      {"tbutnoh", PopupButton(54, 0, no, "NO", true)},
      // The right button's picture is drawn at x + 179; its button is at x + 300.
      {"tbutyes", PopupButton(170, 121, yes, "YES", false)},
      {"tbutyesh", PopupButton(170, 121, yes, "YES", true)},
      {"tbutok", PopupButton(170, 121, ok, "OK", false)},
      {"tbutokh", PopupButton(170, 121, ok, "OK", true)},
      {"popupw", ResultPlate(ArtRgb(30, 110, 50), "VICTORY", 0)},
      {"popupl", ResultPlate(ArtRgb(120, 30, 30), "DEFEAT", 1)},
      {"popupn", ResultPlate(ArtRgb(30, 80, 120), "MISSION OVER", 2)},
      {"pops", ArtButton(100, 30, ArtRgb(70, 70, 80), "OK", false)},
      {"popsh", ArtButton(100, 30, ArtRgb(70, 70, 80), "OK", true)},
  };
  for (const auto& a : arts)
    if (!WriteCanvas(dir + a.name + ".tga", a.art, error)) return false;
  return true;
}
