// Private to the blitters: the bounds a routine draws within and the clipped
// spans of unscaled and scaled blits.
#pragma once
#include <cstdint>

#include "platform/image.h"

struct BlitBounds {
  uint16_t* pixels;
  int32_t pitch;
  int32_t left, top, right, bottom;  // right and bottom exclusive
};

// The whole target; false when there is nothing to draw into.
bool TargetBounds(BlitBounds* b);
// The clip rectangle, kept inside the target as well: a clip rectangle set for a
// larger target must not let a redirected target be overrun.
bool ClipRectBounds(BlitBounds* b);

// An unscaled blit after clipping: w x h pixels from source (sx, sy) to (dx, dy).
struct UnscaledSpan {
  int32_t dx, dy, sx, sy, w, h;
};
// False when the image has no pixels or nothing of it is inside the bounds.
bool ClipUnscaled(const ImageRecord* image, int32_t x, int32_t y, const BlitBounds& b, UnscaledSpan* s);

// A scaled blit after clipping: destination (dx, dy) w x h; destination column i
// of the span takes source column (x0 + i x xStep) >> shift, rows likewise; the
// starts are already advanced past the clipped-off part.
struct ScaledSpan {
  int32_t dx, dy, w, h;
  int64_t x0, y0, xStep, yStep;
  int32_t shift;
};
// False when the image has no pixels, a box size is not positive or nothing is
// inside the bounds. shift is 8 (8.8 steps) or 12 (4.12 steps).
bool ClipScaled(const ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t shift,
                const BlitBounds& b, ScaledSpan* s);

inline void NoteDrawn(ImageRecord* image, int32_t x, int32_t y) {
  if (!image) return;
  image->lastX = x;
  image->lastY = y;
}

// A mask or companion picture is used only when it matches the image pixel for
// pixel; any other is treated as none, so it is never read past its end.
inline bool MaskMatches(const ImageRecord* image, const ImageRecord* mask) {
  return mask && mask->pixels && mask->width == image->width && mask->height == image->height;
}

inline int32_t ClampChannel(int32_t c) { return c < 0 ? 0 : (c > 31 ? 31 : c); }

// Calls op(target pixel, source pixel, source index) over an unscaled span;
// the source index counts pixels from the image's first.
template <typename Op>
inline void ForEachUnscaled(const ImageRecord* image, const BlitBounds& b, const UnscaledSpan& s, Op op) {
  const uint32_t iw = image->width;
  for (int32_t row = 0; row < s.h; ++row) {
    uint16_t* d = b.pixels + static_cast<int64_t>(s.dy + row) * b.pitch + s.dx;
    uint32_t si = static_cast<uint32_t>(s.sy + row) * iw + static_cast<uint32_t>(s.sx);
    const uint16_t* src = image->pixels + si;
    for (int32_t i = 0; i < s.w; ++i) op(d + i, src[i], si + static_cast<uint32_t>(i));
  }
}

// The same over a scaled span, sampling the source by the span's fixed-point steps.
template <typename Op>
inline void ForEachScaled(const ImageRecord* image, const BlitBounds& b, const ScaledSpan& s, Op op) {
  const uint32_t iw = image->width;
  int64_t fy = s.y0;
  for (int32_t row = 0; row < s.h; ++row, fy += s.yStep) {
    uint16_t* d = b.pixels + static_cast<int64_t>(s.dy + row) * b.pitch + s.dx;
    uint32_t rowStart = static_cast<uint32_t>(fy >> s.shift) * iw;
    const uint16_t* src = image->pixels + rowStart;
    int64_t fx = s.x0;
    for (int32_t i = 0; i < s.w; ++i, fx += s.xStep) {
      uint32_t sx = static_cast<uint32_t>(fx >> s.shift);
      op(d + i, src[sx], rowStart + sx);
    }
  }
}
