// The bordered frame of the interface, drawn from the 32 x 32 border picture:
// four 16 x 16 corner quarters whose row 16 and column 16 are repeated along the edges.
#include "blit_clip.h"
#include "blitters.h"
#include "platform/memory.h"
#include "targa.h"

namespace {

constexpr const char* kBorderFile = "data\\tgas\\border.tga";
constexpr int32_t kQuarter = 16;

ImageRecord gBorderImage = {};

struct BorderPainter {
  BlitBounds t;
  const ImageRecord* image;

  void Put(int64_t x, int64_t y, int32_t sx, int32_t sy) const {
    if (x < t.left || x >= t.right || y < t.top || y >= t.bottom) return;
    uint16_t p = image->pixels[sy * image->width + sx];
    if (p != image->keyColour) t.pixels[y * t.pitch + x] = p;
  }
  // Sixteen rows from image row sy0 at y: image columns sx0.. at x, count wide.
  void Quarter(int64_t x, int64_t y, int32_t sx0, int32_t sy0) const {
    for (int32_t r = 0; r < kQuarter; ++r)
      for (int32_t c = 0; c < kQuarter; ++c) Put(x + c, y + r, sx0 + c, sy0 + r);
  }
};

}  // namespace

void DrawBorderFrame(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!gBorderImage.pixels) LoadTarga(kBorderFile, &gBorderImage);
  // A picture smaller than the frame's quarters would be read past its end.
  if (!gBorderImage.pixels || gBorderImage.width < 2 * kQuarter || gBorderImage.height < 2 * kQuarter) return;
  BorderPainter p{{}, &gBorderImage};
  if (!TargetBounds(&p.t)) return;
  const int64_t left = static_cast<int64_t>(x) - 8, top = static_cast<int64_t>(y) - 8;
  const int64_t right = static_cast<int64_t>(x) + w - 8, bottom = static_cast<int64_t>(y) + h - 8;
  p.Quarter(left, top, 0, 0);
  p.Quarter(right, top, kQuarter, 0);
  p.Quarter(left, bottom, 0, kQuarter);
  p.Quarter(right, bottom, kQuarter, kQuarter);
  for (int64_t r = 0; r < static_cast<int64_t>(h) - 16; ++r)
    for (int32_t c = 0; c < kQuarter; ++c) {
      p.Put(left + c, y + 8 + r, c, kQuarter);
      p.Put(right + c, y + 8 + r, kQuarter + c, kQuarter);
    }
  // The top and bottom edges run w - 8 columns from x + 8, so their last eight
  // columns lie over the right-hand corners, as the frame has always been drawn.
  for (int64_t c = 0; c < static_cast<int64_t>(w) - 8; ++c)
    for (int32_t r = 0; r < kQuarter; ++r) {
      p.Put(x + 8 + c, top + r, kQuarter, r);
    }
  for (int64_t c = 0; c < static_cast<int64_t>(w) - 8; ++c)
    for (int32_t r = 0; r < kQuarter; ++r) p.Put(x + 8 + c, bottom + r, kQuarter, kQuarter + r);
}

void FreeBorderImage() { FreeMemory(gBorderImage.pixels); }
