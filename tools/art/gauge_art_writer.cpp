/*
 * Makes two sets of pictures as 16-bit Targas: clock dials with their masks and a cover badge, and
 * labelled tab buttons. The round pictures visit the pixels of a square and ask Polar for radius
 * and angle, which decide the colour. The buttons are laid out from the built-in font's glyph
 * widths. WriteGaugeArt needs both folders before it draws anything and stops at the first
 * failure, leaving the files already written in place.
 */
#include "gauge_art_writer.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "formats/image_writers.h"
#include "platform/text/font_glyphs.h"
#include "platform/graphics/image.h"

namespace {

constexpr uint16_t kKey = 0x7C1F;  // magenta, the keyed pictures' top-left pixel
constexpr uint16_t kWhite = 0x7FFF;
constexpr float kPi = 3.14159265f;

// A folder that already exists counts as success; error is written only on failure.
bool Folder(const std::string& root, const char* folder, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(root) / folder, ec);
  if (ec) *error = std::string("cannot create ") + folder + ": " + ec.message();
  return !ec;
}

// The sizes are narrowed to 16 bits, so w and h must fit in that range; px holds w * h pixels, row
// by row.
bool Write(const std::string& path, int32_t w, int32_t h, const std::vector<uint16_t>& px, std::string* error) {
  return WriteFileBytes(path, MakeTarga16(static_cast<uint16_t>(w), static_cast<uint16_t>(h), px, true), error);
}

// Distance from the dial's centre in radii, and the clockwise angle from
// twelve o'clock in turns (0..1).
void Polar(int32_t x, int32_t y, float* radius, float* turn) {
  // For a side of 64 the centre is 31.5, between two pixels, and the divisor is 32. The middle
  // pixels of each edge then get a radius of about 0.98 and still fall inside the disc.
  const float c = (CLOCK_ART_SIDE - 1) * 0.5f;
  const float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;
  *radius = std::sqrt(dx * dx + dy * dy) / (c + 0.5f);
  // Passing dx first and -dy second puts zero at the top and turns clockwise: right gives 0.25,
  // down 0.5, and left -0.25, which the next line wraps to 0.75.
  float a = std::atan2(dx, -dy) / (2.0f * kPi);
  *turn = a < 0.0f ? a + 1.0f : a;
}

// The dial's disc at the given grey, 0 outside: a blend mask.
std::vector<uint16_t> DiscMask(int32_t level) {
  std::vector<uint16_t> px(CLOCK_ART_SIDE * CLOCK_ART_SIDE, 0);
  for (int32_t y = 0; y < CLOCK_ART_SIDE; ++y)
    for (int32_t x = 0; x < CLOCK_ART_SIDE; ++x) {
      float r = 0, t = 0;
      Polar(x, y, &r, &t);
      if (r < 1.0f) px[y * CLOCK_ART_SIDE + x] = MakePixel(level, level, level);
    }
  return px;
}

// The cover over a loaded carrier: a keyed badge, a dark ring with a
// bright bar across it.
std::vector<uint16_t> CoverPicture() {
  std::vector<uint16_t> px(CLOCK_ART_SIDE * CLOCK_ART_SIDE, kKey);
  for (int32_t y = 0; y < CLOCK_ART_SIDE; ++y)
    for (int32_t x = 0; x < CLOCK_ART_SIDE; ++x) {
      float r = 0, t = 0;
      Polar(x, y, &r, &t);
      if (r >= 1.0f) continue;
      // The bar is five rows high and stops at radius 0.8, so the ring stays unbroken around it.
      const bool bar = std::abs(y - CLOCK_ART_SIDE / 2) <= 2 && r < 0.8f;
      px[y * CLOCK_ART_SIDE + x] = bar ? MakePixel(31, 28, 8) : r > 0.8f ? 0x0842 : MakePixel(6, 10, 16);
    }
  return px;
}

// A tab button: a framed box with the class's name centred in the built-in
// font; `lit` is the picture under the pointer.
std::vector<uint16_t> RecordButton(const char* label, uint16_t fill, bool lit) {
  const int32_t w = RECORD_BUTTON_WIDTH, h = RECORD_BUTTON_HEIGHT;
  std::vector<uint16_t> px(static_cast<size_t>(w) * h, fill);
  const uint16_t frame = lit ? MakePixel(31, 27, 10) : MakePixel(20, 22, 26);
  for (int32_t x = 0; x < w; ++x) px[x] = px[(h - 1) * w + x] = frame;
  for (int32_t y = 0; y < h; ++y) px[y * w] = px[y * w + w - 1] = frame;
  int32_t textWidth = 0;
  for (const char* c = label; *c; ++c) textWidth += BuiltinGlyphWidth(static_cast<int32_t>(BuiltinLookupGlyph(*c))) + 1;
  // textWidth counts a gap after the last letter too, and the + 1 takes it back out. Three glyphs
  // 5 wide measure 18, so in a width of 60 the pen starts at 21 and the 17 inked columns end at
  // 37.
  int32_t pen = (w - textWidth + 1) / 2;
  const int32_t top = (h - FONT_SHAPE_ROWS) / 2 + 1;
  const uint16_t ink = lit ? MakePixel(31, 31, 20) : kWhite;
  for (const char* c = label; *c; ++c) {
    const int32_t g = static_cast<int32_t>(BuiltinLookupGlyph(*c));
    const int32_t gw = BuiltinGlyphWidth(g);
    for (int32_t row = 0; row < FONT_SHAPE_ROWS; ++row)
      for (int32_t col = 0; col < gw; ++col) {
        const int32_t x = pen + col, y = top + row;
        // The bounds keep a label that is too wide off the frame and inside the vector.
        if (x > 0 && x < w - 1 && y > 0 && y < h - 1 && BuiltinGlyphInk(g, col, row)) px[y * w + x] = ink;
      }
    // Must advance by the same glyph width plus one as the measuring loop, or the label drifts off
    // centre.
    pen += gw + 1;
  }
  return px;
}

}  // namespace

std::vector<uint16_t> ClockDialPicture(int32_t frame) {
  std::vector<uint16_t> px(CLOCK_ART_SIDE * CLOCK_ART_SIDE, 0);
  // Frame 0 fills nothing, frame 4 the first quarter clockwise from the top, and frame 16 the
  // whole dial.
  const float filled = static_cast<float>(frame) / 16.0f;
  for (int32_t y = 0; y < CLOCK_ART_SIDE; ++y)
    for (int32_t x = 0; x < CLOCK_ART_SIDE; ++x) {
      float r = 0, t = 0;
      Polar(x, y, &r, &t);
      if (r >= 1.0f) continue;
      uint16_t p = t < filled ? MakePixel(6, 28, 8) : MakePixel(8, 8, 10);  // done green, to do dark
      // Rim and hub come after the sector colour and replace it, so they look the same in every
      // frame.
      if (r > 0.82f) p = MakePixel(28, 28, 28);                             // the rim
      if (r < 0.15f) p = MakePixel(28, 28, 28);                             // the hub
      px[y * CLOCK_ART_SIDE + x] = p;
    }
  return px;
}

bool WriteGaugeArt(const std::string& root, std::string* error) {
  if (!Folder(root, "data/clock", error) || !Folder(root, "data/tgas", error)) return false;
  const std::string clock = root + "/data/clock/";
  const int32_t s = CLOCK_ART_SIDE;
  if (!Write(clock + "clocka.tga", s, s, DiscMask(31), error)) return false;
  // Frames count from 0 but file names from 1: frames 0..16 become clock1.tga to clock17.tga.
  for (int32_t f = 0; f < 17; ++f) {
    char name[32];
    std::snprintf(name, sizeof name, "clock%d.tga", f + 1);
    if (!Write(clock + name, s, s, ClockDialPicture(f), error)) return false;
  }
  if (!Write(clock + "clocka1.tga", s, s, DiscMask(20), error)) return false;
  if (!Write(clock + "clocka2.tga", s, s, CoverPicture(), error)) return false;

  const struct {
    const char* label;
    uint16_t fill;
  } tabs[5] = {{"LAND", MakePixel(6, 14, 6)},
               {"SEA", MakePixel(4, 8, 18)},
               {"AIR", MakePixel(10, 14, 20)},
               {"SPEC", MakePixel(14, 6, 14)},
               {"BASE", MakePixel(16, 12, 4)}};
  // The five tabs are written plain as 01 to 05, then lit in the same order as 06 to 10, so a
  // tab's lit picture is its plain number plus five.
  for (int32_t i = 0; i < 10; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/data/tgas/recbut%02d.tga", i + 1);
    const bool lit = i >= 5;
    if (!Write(root + name, RECORD_BUTTON_WIDTH, RECORD_BUTTON_HEIGHT, RecordButton(tabs[i % 5].label, tabs[i % 5].fill, lit),
               error))
      return false;
  }
  return true;
}
