// Private to the blitters: the bounds a routine draws within and the clipped
// spans of unscaled and scaled blits.
#pragma once
#include <cstdint>
#include <cstring>

#include "image.h"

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

// One row of a keyed copy: each target pixel takes the source pixel unless
// that is the key colour. Written as a select over eight pixels at a time
// with every target pixel stored, so it compiles to vector loads, compares,
// blends and stores at any optimisation level; a conditional store per
// pixel cannot be vectorised.
inline void CopyKeyedRow(uint16_t* d, const uint16_t* src, int32_t n, uint16_t key) {
  typedef uint16_t Lanes __attribute__((vector_size(16)));
  const Lanes keys = {key, key, key, key, key, key, key, key};
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    Lanes s, t;
    std::memcpy(&s, src + i, sizeof s);
    std::memcpy(&t, d + i, sizeof t);
    Lanes keep = reinterpret_cast<Lanes>(s == keys);
    Lanes out = (s & ~keep) | (t & keep);
    std::memcpy(d + i, &out, sizeof out);
  }
  for (; i < n; ++i) d[i] = src[i] == key ? d[i] : src[i];
}

// A scaled keyed row: destination pixel i takes source column
// (fx + i x step) >> shift. The gather is scalar; the store is not conditional.
// At unit scale (step 1 << shift) the columns are consecutive from
// fx >> shift, and the row is the vector one.
inline void CopyKeyedScaledRow(uint16_t* d, const uint16_t* src, int32_t n, int64_t fx, int64_t step, int32_t shift,
                               uint16_t key) {
  if (step == (int64_t{1} << shift)) {
    CopyKeyedRow(d, src + static_cast<uint32_t>(fx >> shift), n, key);
    return;
  }
  for (int32_t i = 0; i < n; ++i, fx += step) {
    uint16_t p = src[static_cast<uint32_t>(fx >> shift)];
    d[i] = p == key ? d[i] : p;
  }
}
