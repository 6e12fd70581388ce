/*
 * Builds the phase plan's backdrop, its exit button in two states with an alpha picture, a page
 * script and a two-tone sound, and writes them under a root folder. The pictures are computed
 * pixel by pixel in a Picture, then turned into Targa bytes for saving. WritePhasePlanArt creates
 * the folders before anything else and then writes the files one after another until one fails.
 * The page script names the backdrop by its path, so the two must be changed together.
 */
#include "phase_plan_art_writer.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "formats/image_writers.h"
#include "formats/page_writer.h"
#include "platform/text/font_glyphs.h"
#include "platform/graphics/image.h"
#include "formats/sound_writers.h"

namespace {

// Pixels are stored row by row. Set ignores points outside the picture, which lets text and its
// shadow run past an edge.
struct Picture {
  int32_t w, h;
  std::vector<uint16_t> px;
  Picture(int32_t width, int32_t height, uint16_t fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
  void Set(int32_t x, int32_t y, uint16_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
  }
  std::vector<uint8_t> Targa() const { return MakeTarga16(static_cast<uint16_t>(w), static_cast<uint16_t>(h), px, true); }
};

// Takes channels of 0 to 255, clamps them and keeps the top five bits. Callers may overshoot: the
// darkened corners and the dither can go below 0.
uint16_t Rgb(int32_t r, int32_t g, int32_t b) {
  auto c = [](int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  return MakePixel(c(r) >> 3, c(g) >> 3, c(b) >> 3);
}

// A colour of the smooth background, dithered over a 4 x 4 pattern so the
// 5-bit channels show no bands.
uint16_t Dithered(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b) {
  static const int32_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The offset runs from -4 to 3, eight values, the width of one five-bit step. A channel of 22
  // becomes 3 in a quarter of the cells and 2 in the rest, so the eye sees a shade between them.
  const int32_t d = kBayer[y & 3][x & 3] / 2 - 4;
  return Rgb(r + d, g + d, b + d);
}

// Adds up the same advances as Text, glyph width plus one times the scale, and drops the gap after
// the last letter. Empty text gives 0. If the spacing in Text changes, this must follow or centred
// text will drift.
int32_t TextWidth(const char* text, int32_t scale) {
  int32_t w = 0;
  for (const char* c = text; *c; ++c) w += (BuiltinGlyphWidth(static_cast<int32_t>(BuiltinLookupGlyph(*c))) + 1) * scale;
  return w > 0 ? w - scale : 0;
}

// Text in the built-in glyphs, each pixel scale x scale, with its top row at y.
void Text(Picture* p, const char* text, int32_t x, int32_t y, int32_t scale, uint16_t ink, uint16_t shadow) {
  // The whole shadow is laid down first, one pixel right and down whatever the scale, so that it
  // never covers the ink of its own or a neighbouring letter.
  for (int32_t pass = 0; pass < 2; ++pass) {
    int32_t pen = x;
    for (const char* c = text; *c; ++c) {
      const int32_t g = static_cast<int32_t>(BuiltinLookupGlyph(*c));
      const int32_t gw = BuiltinGlyphWidth(g);
      for (int32_t row = 0; row < FONT_SHAPE_ROWS; ++row)
        for (int32_t col = 0; col < gw; ++col) {
          if (!BuiltinGlyphInk(g, col, row)) continue;
          for (int32_t j = 0; j < scale; ++j)
            for (int32_t i = 0; i < scale; ++i) {
              if (pass == 0)
                p->Set(pen + col * scale + i + 1, y + row * scale + j + 1, shadow);
              else
                p->Set(pen + col * scale + i, y + row * scale + j, ink);
            }
        }
      pen += (gw + 1) * scale;
    }
  }
}

// A dark slate with a faint map grid, a title band with an accent rule, the
// ruled table the rows stand on and the status column set apart.
Picture Background() {
  Picture p(800, 600, 0);
  for (int32_t y = 0; y < 600; ++y)
    for (int32_t x = 0; x < 800; ++x) {
      int32_t r = 14 + y / 40, g = 22 + y / 30, b = 34 + y / 24;
      const double dx = x - 400, dy = y - 300;
      // Darkens with distance from the centre: nothing within 36 pixels, and 13 at the top-left
      // corner, where the distance is 500.
      const int32_t vignette = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy) / 36);
      r -= vignette, g -= vignette, b -= vignette;
      // The grid lines are brightened before dithering, so they take on the same shading as the
      // ground around them.
      if (x % 40 == 0 || y % 40 == 0) r += 6, g += 10, b += 12;
      p.Set(x, y, Dithered(x, y, r, g, b));
    }
  // The title band.
  for (int32_t y = 30; y < 80; ++y)
    for (int32_t x = 0; x < 800; ++x) p.Set(x, y, Dithered(x, y, 10 + y / 8, 26 + y / 6, 44 + y / 4));
  // From here on the colours are plain, and each step paints over the one before: the band hides
  // the grid, and the rules and words lie on top.
  for (int32_t x = 20; x < 780; ++x) {
    p.Set(x, 80, Rgb(30, 115, 180));
    p.Set(x, 81, Rgb(20, 70, 110));
  }
  // The table: a header rule under "Phase" and "Status", the status column's divider.
  for (int32_t x = 40; x < 770; ++x) p.Set(x, 112, Rgb(120, 130, 140));
  for (int32_t y = 88; y < 500; ++y) p.Set(630, y, Rgb(60, 74, 90));
  Text(&p, "DOCTRINE", 24, 46, 2, Rgb(140, 170, 200), Rgb(4, 8, 14));
  Text(&p, "Each phase is done in its turn.", 40, 508, 1, Rgb(150, 160, 170), Rgb(4, 8, 14));
  return p;
}

// The exit button: a bevelled plate with "EXIT"; lit, it glows amber.
Picture ExitButton(bool lit) {
  // The size comes from the shared constants, and ExitAlpha uses the same ones, so the button and
  // its alpha picture match pixel for pixel.
  Picture p(PHASE_EXIT_WIDTH, PHASE_EXIT_HEIGHT, 0);
  for (int32_t y = 0; y < PHASE_EXIT_HEIGHT; ++y)
    for (int32_t x = 0; x < PHASE_EXIT_WIDTH; ++x) {
      // Runs from 0 at the top to just under 255 at the bottom, whatever the height, and darkens
      // the plate downwards. The two-pixel edge then replaces the shade with a flat bright colour.
      const int32_t t = y * 255 / PHASE_EXIT_HEIGHT;
      uint16_t c = lit ? Rgb(230 - t / 3, 170 - t / 3, 60 - t / 6) : Rgb(70 - t / 6, 96 - t / 5, 130 - t / 4);
      const bool edge = x < 2 || y < 2 || x >= PHASE_EXIT_WIDTH - 2 || y >= PHASE_EXIT_HEIGHT - 2;
      if (edge) c = lit ? Rgb(255, 230, 150) : Rgb(170, 190, 210);
      p.Set(x, y, c);
    }
  const int32_t tw = TextWidth("EXIT", 2);
  // Centred across by its measured width, but the top row is fixed at 7 and does not follow a
  // change of height.
  Text(&p, "EXIT", (PHASE_EXIT_WIDTH - tw) / 2, 7, 2, lit ? Rgb(40, 20, 0) : Rgb(240, 244, 250),
       lit ? Rgb(255, 220, 130) : Rgb(10, 16, 26));
  return p;
}

// The alpha picture: full weight inside, softening over three pixels to
// nothing at the rounded corners.
Picture ExitAlpha() {
  Picture p(PHASE_EXIT_WIDTH, PHASE_EXIT_HEIGHT, 0);
  const int32_t radius = 6;
  for (int32_t y = 0; y < PHASE_EXIT_HEIGHT; ++y)
    for (int32_t x = 0; x < PHASE_EXIT_WIDTH; ++x) {
      // The distance into a corner zone, 1 to 6 counted outwards, and 0 between the zones. Only
      // where both cx and cy are above 0 does the pixel belong to a rounded corner.
      const int32_t cx = x < radius ? radius - x : x >= PHASE_EXIT_WIDTH - radius ? x - (PHASE_EXIT_WIDTH - 1 - radius) : 0;
      const int32_t cy = y < radius ? radius - y : y >= PHASE_EXIT_HEIGHT - radius ? y - (PHASE_EXIT_HEIGHT - 1 - radius) : 0;
      // Weight is full up to a distance of 3 and gone at 6. With cx = cy = 3 the distance is 4.24,
      // the weight 0.59 and the stored level 18 of 31.
      const double outside = std::sqrt(static_cast<double>(cx * cx + cy * cy)) - (radius - 3);
      const int32_t edge = std::min(std::min(x, y), std::min(PHASE_EXIT_WIDTH - 1 - x, PHASE_EXIT_HEIGHT - 1 - y));
      double weight = 1.0;
      if (cx > 0 && cy > 0) weight = outside <= 0 ? 1.0 : std::max(0.0, 1.0 - outside / 3.0);
      else if (edge < 1) weight = 0.6;
      const int32_t m = static_cast<int32_t>(weight * 31);
      p.Set(x, y, MakePixel(m, m, m));
    }
  return p;
}

// The page behind the warning's page button: what the phase plan is, with
// the plan itself one click away.
PageScriptSpec WarningPage() {
  PageScriptSpec p;
  AddPageComment(&p, "The phase plan explained: opened from the phase-plan warning");
  AddPageRow(&p, "ENABLE_E");
  AddPageRow(&p, "LINKFONT", {"4", "140", "215", "255"});
  AddPageRow(&p, "LINK_HIGHLIGHT", {"4", "255", "215", "100"});
  AddPageRow(&p, "FONTSET", {"4", "255", "255", "255"});
  AddPageName(&p, "backdrop");
  // The same picture that WritePhasePlanArt saves as backidd.tga.
  AddPageRow(&p, "STANDARD_IMAGE", {"data\\idc\\idd\\tgas\\backidd.tga", "0", "0", "0", "0", "none", "0"});
  AddPageText(&p, "title", 60, 140, {PageFontEscape(6, 255, 205, 90) + "THE PHASE PLAN"});
  // Each break stands at the front of its line, so the first line starts at the given position and
  // none trails at the end. Two breaks leave a blank line.
  AddPageText(&p, "body", 60, 200,
              {PageFontEscape(4, 230, 235, 240) + "Your orders come in phases.",
               PageLineBreak() + "Each phase has tasks of its own; when the",
               PageLineBreak() + "last of them is done, the next phase begins.",
               PageLineBreak() + PageLineBreak() + "Striking before its phase breaks the plan:",
               PageLineBreak() + "the staff will ask you to reconsider."});
  AddPageText(&p, "links", 60, 400,
              {PageTextLink("none", "See the phase plan", "plan"),
               PageLineBreak() + PageLineBreak() + PageTextLink("none", "Back to the battle", "back")});
  // The words plan and back repeat the last arguments of the two text links above; rename them in
  // both places.
  AddPageRow(&p, "LINKTOPHASE", {"plan"});
  AddPageRow(&p, "BASE_LINK", {"back"});
  return p;
}

// The warning's voice: two falling tones.
std::vector<int16_t> WarningTone() {
  // At 22050 samples a second this is 0.2 seconds at 880 Hz, followed by 0.3 seconds at 587 Hz,
  // about a fifth lower. The same rate is passed on when the sound is saved; a different one would
  // shift pitch and length.
  std::vector<int16_t> a = MakeSine(4410, 22050, 880.0f, 0.35f * 32767.0f);
  std::vector<int16_t> b = MakeSine(6615, 22050, 587.0f, 0.35f * 32767.0f);
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

// Needs a real string in error, since a folder failure is written straight into it.
bool WritePhasePlanArt(const std::string& root, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The page script goes into data/idc/idd, which exists by then as the parent of the first two
  // folders.
  for (const char* folder : {"data/idc/idd/tgas", "data/idc/idd/sounds", "data/idc/gamesel/tgas"})
    fs::create_directories(fs::path(root) / folder, ec);
  if (ec) {
    *error = "cannot create the phase plan folders: " + ec.message();
    return false;
  }
  const std::string tgas = root + "/data/idc/gamesel/tgas/";
  // Evaluated from left to right, so a failed write ends the chain and the files already saved
  // remain.
  return WriteFileBytes(root + "/data/idc/idd/tgas/backidd.tga", Background().Targa(), error) &&
         WriteFileBytes(tgas + "EXbUtt.tga", ExitButton(false).Targa(), error) &&
         WriteFileBytes(tgas + "EXbutth.tga", ExitButton(true).Targa(), error) &&
         WriteFileBytes(tgas + "buttah.tga", ExitAlpha().Targa(), error) &&
         WritePageScript(root + "/data/idc/idd/id17p001.dkt", WarningPage(), error) &&
         WriteBytesFile(root + "/data/idc/idd/sounds/ids17.vag", BuildZeruBytes(WarningTone(), 1, 22050), error);
}
