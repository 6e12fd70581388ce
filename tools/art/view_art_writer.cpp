/*
 * Computes the pixels of glows, chevron marks and arrows in memory and writes them as 16-bit Targa
 * files into one folder. WriteViewArt takes the groups in turn and sends each picture through
 * WriteTga; the first failure ends the run and leaves the files before it in place. The marks are
 * also gathered as they are written, so the two stacked strips repeat the same pixels.
 */
#include "view_art_writer.h"

#include <cmath>

#include "formats/image_writers.h"
#include "platform/graphics/image.h"

namespace {

constexpr int32_t kGlowSize = 32;
constexpr int32_t kMarkWidth = 16, kMarkHeight = 14;
constexpr int32_t kArrowSize = 16;
constexpr uint16_t kArrowKey = 0x7C1F;  // magenta
constexpr uint16_t kWhite = 0x7FFF;

bool WriteTga(const std::string& root, const char* name, int32_t w, int32_t h, const std::vector<uint16_t>& px,
              std::string* error) {
  return WriteFileBytes(root + "/data/tgas/" + name,
                        MakeTarga16(static_cast<uint16_t>(w), static_cast<uint16_t>(h), px, true), error);
}

// A chevron with `bars` stripes (the veteran level) in the side's colour on a
// dark outline; the mask is white where the mark is drawn.
void SideMark(int32_t bars, uint16_t colour, std::vector<uint16_t>* px, std::vector<uint16_t>* mask) {
  px->assign(kMarkWidth * kMarkHeight, 0);
  mask->assign(kMarkWidth * kMarkHeight, 0);
  for (int32_t bar = 0; bar < bars; ++bar) {
    for (int32_t x = 0; x < kMarkWidth; ++x) {
      // dip runs 0..7 from either side to the middle, so dip / 3 lowers the middle by two rows and
      // the chevron points down.
      int32_t dip = x < kMarkWidth / 2 ? x : kMarkWidth - 1 - x;  // the chevron's point at the middle
      int32_t y0 = bar * 3 + dip / 3;
      for (int32_t y = y0; y < y0 + 3 && y < kMarkHeight; ++y) {
        // The lowest of a bar's three rows is dark. Bars start three rows apart and touch, so this
        // row is what parts them.
        bool edge = y == y0 + 2 || x == 0 || x == kMarkWidth - 1;
        (*px)[y * kMarkWidth + x] = edge ? 0x0842 : colour;
        (*mask)[y * kMarkWidth + x] = kWhite;
      }
    }
  }
}

// A filled triangle pointing toward (dx, dy): north (0, -1), south, west, east.
std::vector<uint16_t> Arrow(int32_t dx, int32_t dy) {
  std::vector<uint16_t> px(kArrowSize * kArrowSize, kArrowKey);
  const int32_t c = kArrowSize / 2;
  for (int32_t y = 1; y < kArrowSize - 1; ++y) {
    for (int32_t x = 1; x < kArrowSize - 1; ++x) {
      // along: 0 at the tip, 14 at the base; across: distance from the axis.
      int32_t along = dy < 0 ? y - 1 : dy > 0 ? kArrowSize - 2 - y : dx < 0 ? x - 1 : kArrowSize - 2 - x;
      int32_t across = dy != 0 ? std::abs(x - c) : std::abs(y - c);
      // The half-width grows by one pixel for every two rows from the tip. At along = 12, across
      // 0..5 is filled and 6 is the dark outline; the base gets no outline.
      if (across * 2 <= along) px[y * kArrowSize + x] = across * 2 >= along - 1 ? 0x0842 : MakePixel(31, 28, 4);
    }
  }
  return px;
}

}  // namespace

std::vector<uint16_t> GlowPicture(int32_t size, int32_t red, int32_t green, int32_t blue) {
  std::vector<uint16_t> px(static_cast<size_t>(size) * size, 0);
  // For an even size the centre lies between pixels: 15.5 for 32, with distances divided by 16. A
  // corner is then about 1.37 away and keeps its 0.
  const float c = (static_cast<float>(size) - 1.0f) * 0.5f;
  for (int32_t y = 0; y < size; ++y) {
    for (int32_t x = 0; x < size; ++x) {
      float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / (c + 0.5f);
      if (d >= 1.0f) continue;
      // Squaring makes the light drop quickly near the centre and fade softly at the rim: halfway
      // out, k is 0.25.
      float k = (1.0f - d) * (1.0f - d);
      auto ch = [k](int32_t v) { return static_cast<int32_t>(std::lround(k * static_cast<float>(v))); };
      uint16_t p = MakePixel(ch(red), ch(green), ch(blue));
      // Near the rim all three channels can round to 0: at d = 0.9, k is 0.01 and a channel of 31
      // becomes 0.31. The faintest blue is used instead.
      px[y * size + x] = p == 0 ? MakePixel(0, 0, 1) : p;  // never the key inside the disc
    }
  }
  return px;
}

bool WriteViewArt(const std::string& root, std::string* error) {
  const int32_t g = kGlowSize;
  if (!WriteTga(root, "lgtfilta.tga", g, g, GlowPicture(g, 31, 30, 26), error)) return false;
  if (!WriteTga(root, "lgtfilt.tga", g, g, GlowPicture(g, 24, 28, 31), error)) return false;
  if (!WriteTga(root, "lgtfilth.tga", g, g, std::vector<uint16_t>(g * g, kWhite), error)) return false;
  if (!WriteTga(root, "lgtfiltb.tga", g, g, GlowPicture(g, 31, 31, 31), error)) return false;

  struct Mark {
    const char* name;
    const char* mask;
    int32_t bars;
    uint16_t colour;
  };
  const Mark marks[] = {
      {"usmark.tga", "usmarka.tga", 1, MakePixel(8, 16, 31)},
      {"usmark1.tga", "usmark1a.tga", 2, MakePixel(8, 16, 31)},
      {"usmark2.tga", "usmark2a.tga", 3, MakePixel(31, 26, 6)},
      {"ilamark.tga", "ilamarka.tga", 2, MakePixel(31, 6, 6)},
  };
  std::vector<uint16_t> strip, stripMask;
  for (const Mark& m : marks) {
    std::vector<uint16_t> px, mask;
    SideMark(m.bars, m.colour, &px, &mask);
    if (!WriteTga(root, m.name, kMarkWidth, kMarkHeight, px, error)) return false;
    if (!WriteTga(root, m.mask, kMarkWidth, kMarkHeight, mask, error)) return false;
    strip.insert(strip.end(), px.begin(), px.end());
    stripMask.insert(stripMask.end(), mask.begin(), mask.end());
  }
  // Pixels are held row by row, so appending whole marks stacks them: mark i starts at row 14 * i.
  // The 4 must match the entries in marks, or the height disagrees with the pixels.
  if (!WriteTga(root, "marks.tga", kMarkWidth, kMarkHeight * 4, strip, error)) return false;
  if (!WriteTga(root, "marksa.tga", kMarkWidth, kMarkHeight * 4, stripMask, error)) return false;

  const struct {
    const char* name;
    int32_t dx, dy;
  } arrows[] = {{"arrown.tga", 0, -1}, {"arrows.tga", 0, 1}, {"arroww.tga", -1, 0}, {"arrowe.tga", 1, 0}};
  for (const auto& a : arrows)
    if (!WriteTga(root, a.name, kArrowSize, kArrowSize, Arrow(a.dx, a.dy), error)) return false;
  return true;
}
