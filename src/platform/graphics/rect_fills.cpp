// Rectangle fills, colour adjustment and the interface line primitives.
#include <algorithm>

#include "blit_clip.h"
#include "blitters.h"

namespace {

// The rectangle (x, y, w, h) inside the bounds; false when nothing is left.
bool ClipToRect(int32_t x, int32_t y, int32_t w, int32_t h, BlitBounds* b) {
  int64_t x0 = std::max<int64_t>(x, b->left), y0 = std::max<int64_t>(y, b->top);
  int64_t x1 = std::min<int64_t>(static_cast<int64_t>(x) + w, b->right);
  int64_t y1 = std::min<int64_t>(static_cast<int64_t>(y) + h, b->bottom);
  if (x0 >= x1 || y0 >= y1) return false;
  b->left = static_cast<int32_t>(x0);
  b->top = static_cast<int32_t>(y0);
  b->right = static_cast<int32_t>(x1);
  b->bottom = static_cast<int32_t>(y1);
  return true;
}

inline uint16_t* At(const BlitBounds& b, int32_t x, int32_t y) {
  return b.pixels + static_cast<int64_t>(y) * b.pitch + x;
}

void Fill(const BlitBounds& b, uint16_t colour) {
  for (int32_t y = b.top; y < b.bottom; ++y) std::fill(At(b, b.left, y), At(b, b.right, y), colour);
}

// Each channel through its own 32-entry table of clamped, shifted results.
void Adjust(const BlitBounds& b, int32_t dr, int32_t dg, int32_t db) {
  uint16_t red[32], green[32], blue[32];
  for (int32_t c = 0; c < 32; ++c) {
    red[c] = static_cast<uint16_t>(ClampChannel(c + dr) << 10);
    green[c] = static_cast<uint16_t>(ClampChannel(c + dg) << 5);
    blue[c] = static_cast<uint16_t>(ClampChannel(c + db));
  }
  for (int32_t y = b.top; y < b.bottom; ++y)
    for (uint16_t *p = At(b, b.left, y), *end = At(b, b.right, y); p < end; ++p) {
      const uint16_t v = *p;
      *p = static_cast<uint16_t>(red[(v >> 10) & 31] | green[(v >> 5) & 31] | blue[v & 31]);
    }
}

}  // namespace

// ClearRect and FillRectColour keep to the target: a caller's rectangle that
// reaches off it must not write outside the buffer.
void ClearRect(int32_t x, int32_t y, int32_t w, int32_t h) { FillRectColour(x, y, w, h, 0); }

void FillRectColour(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
  BlitBounds b;
  if (TargetBounds(&b) && ClipToRect(x, y, w, h, &b)) Fill(b, colour);
}

void AdjustRectRGB(int32_t x, int32_t y, int32_t w, int32_t h, int32_t dr, int32_t dg, int32_t db) {
  BlitBounds b;
  if (TargetBounds(&b) && ClipToRect(x, y, w, h, &b)) Adjust(b, dr, dg, db);
}

void AdjustRectRGBClipped(int32_t x, int32_t y, int32_t w, int32_t h, int32_t dr, int32_t dg, int32_t db) {
  BlitBounds b;
  if (ClipRectBounds(&b) && ClipToRect(x, y, w, h, &b)) Adjust(b, dr, dg, db);
}

void FillRectCentered(int32_t w, int32_t h, int32_t x, int32_t y, int32_t r, int32_t g, int32_t b) {
  uint16_t colour = static_cast<uint16_t>(((r << 5 | g) << 5) | b);
  FillRectColour(x - (w + 1) / 2, y - (h + 1) / 2, w, h, colour);
}

void DrawBracketFrame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b) {
  constexpr uint16_t kShadow = 4228;  // red, green and blue 4
  BlitBounds c;
  if (!ClipRectBounds(&c)) return;
  const uint16_t colour = static_cast<uint16_t>(((r << 5 | g) << 5) | b);
  // A bracket pixel is drawn when it and its shadow (one right or one below) fit.
  auto in = [&](int64_t px, int64_t py) { return px >= c.left && px < c.right - 1 && py >= c.top && py < c.bottom - 1; };
  const int32_t bw = w / 8, bh = h / 8;
  const int64_t right = static_cast<int64_t>(x) + w - 1, bottom = static_cast<int64_t>(y) + h - 1;
  auto each = [&](auto put) {
    for (int32_t i = 0; i < bw; ++i)
      for (int64_t px : {static_cast<int64_t>(x) + i, right - i})
        for (int64_t py : {static_cast<int64_t>(y), bottom}) put(px, py, 0, 1);
    for (int32_t i = 0; i < bh; ++i)
      for (int64_t py : {static_cast<int64_t>(y) + i, bottom - i})
        for (int64_t px : {static_cast<int64_t>(x), right}) put(px, py, 1, 0);
  };
  // Shadows first, so that no shadow covers a bracket pixel where two parts meet.
  each([&](int64_t px, int64_t py, int32_t sx, int32_t sy) {
    if (in(px, py)) *At(c, static_cast<int32_t>(px + sx), static_cast<int32_t>(py + sy)) = kShadow;
  });
  each([&](int64_t px, int64_t py, int32_t, int32_t) {
    if (in(px, py)) *At(c, static_cast<int32_t>(px), static_cast<int32_t>(py)) = colour;
  });
}

void DrawGridLines(int32_t dx, int32_t dy, int32_t r, int32_t g, int32_t b) {
  BlitBounds t;
  if (!TargetBounds(&t)) return;
  const uint16_t colour = static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
  // A spacing below 1 would never end: no lines in that direction.
  if (dx > 0)
    for (int64_t x = dx; x < t.pitch - 1; x += dx)
      for (int32_t y = 1; y < t.bottom - 1; ++y) *At(t, static_cast<int32_t>(x), y) = colour;
  if (dy > 0 && t.pitch > 2)
    for (int64_t y = dy; y < t.bottom - 1; y += dy)
      std::fill(At(t, 1, static_cast<int32_t>(y)), At(t, t.pitch - 1, static_cast<int32_t>(y)), colour);
}
