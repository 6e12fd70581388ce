#include "view/tile_blit.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/render_target.h"

TileBlitState gTileBlit;
int32_t gTileScaleTable[TILE_SCALE_SIDE][TILE_SCALE_SIDE];

namespace {

// The part of a w x h box at (sx, sy) inside the clip rectangle and the target.
struct TileSpan {
  uint16_t* target;
  int32_t pitch;
  int32_t x0, y0, x1, y1;  // box-relative, x1 and y1 exclusive
};

bool ClipTile(int32_t sx, int32_t sy, int32_t w, int32_t h, TileSpan* s) {
  const RenderTarget& t = SyncRenderTarget();
  if (!t.pixels || t.pitch <= 0 || t.height <= 0 || w <= 0 || h <= 0) return false;
  const int64_t left = std::max(0, gClipRect.left), top = std::max(0, gClipRect.top);
  const int64_t right = std::min(t.pitch, gClipRect.right), bottom = std::min(t.height, gClipRect.bottom);
  s->x0 = static_cast<int32_t>(std::clamp<int64_t>(left - sx, 0, w));
  s->y0 = static_cast<int32_t>(std::clamp<int64_t>(top - sy, 0, h));
  s->x1 = static_cast<int32_t>(std::clamp<int64_t>(right - sx, 0, w));
  s->y1 = static_cast<int32_t>(std::clamp<int64_t>(bottom - sy, 0, h));
  s->target = t.pixels;
  s->pitch = t.pitch;
  return s->x0 < s->x1 && s->y0 < s->y1;
}

// The foreground layer in use: one laid out like the target, else none.
const ForegroundLayer* UsableForeground(const TileSpan& s) {
  const ForegroundLayer* f = gTileBlit.foreground;
  if (!f || !f->pixels || !f->rowDirty || f->pitch != s.pitch) return nullptr;
  const RenderTarget& t = gRenderTarget;
  return f->height >= t.height ? f : nullptr;
}

// Each 5-bit channel (a + b) / 2.
inline uint16_t AverageChannels(uint16_t a, uint16_t b) {
  return static_cast<uint16_t>((a & b & 0x7FFF) + (((a ^ b) & 0x7BDE) >> 1));
}

// One pixel of a water tile: land copied without bit 15; water above the
// threshold averaged with the ocean under it, at or below it left out.
inline void WaterPixel(uint16_t* d, uint16_t p, uint16_t landBit, uint16_t threshold) {
  if ((p & 0x8000) == landBit) {
    *d = p & 0x7FFF;
  } else if ((p & 0x7FFF) > threshold) {
    *d = AverageChannels(p, *d);
  }
}

// The walk shared by both blits: source(col, row) gives the source pixel
// index of box pixel (col, row).
template <typename Source>
void DrawTileSpan(const uint16_t* pixels, int32_t sx, int32_t sy, const TileSpan& s, Source source) {
  const TileBlitState st = gTileBlit;
  const ForegroundLayer* fg = st.mask ? UsableForeground(s) : nullptr;
  const uint16_t landBit = st.waterMode == TILE_WATER_A ? 0x8000 : 0;
  for (int32_t row = s.y0; row < s.y1; ++row) {
    const int64_t y = static_cast<int64_t>(sy) + row;
    const int64_t base = y * s.pitch + sx;  // of box column 0, which may lie left of the target
    uint16_t* f = fg ? fg->pixels : nullptr;
    bool dirty = false;
    for (int32_t col = s.x0; col < s.x1; ++col) {
      const int32_t i = source(col, row);
      const uint16_t p = pixels[i];
      if (f && (st.mask->rows[i >> 5] & (0x80000000u >> (i & 31)))) {
        f[base + col] = p | 0x8000;
        dirty = true;
        continue;
      }
      if (st.waterMode == TILE_WATER_NONE) s.target[base + col] = p;
      else WaterPixel(s.target + base + col, p, landBit, st.oceanThreshold);
    }
    if (dirty) fg->rowDirty[y] = 1;
  }
}

}  // namespace

void BuildTileScaleTable(int32_t w, int32_t h, int32_t stepX, int32_t stepY) {
  w = std::clamp(w, 0, TILE_SCALE_SIDE);
  h = std::clamp(h, 0, TILE_SCALE_SIDE);
  for (int32_t row = 0; row < h; ++row) {
    // Source rows and columns past the tile would read the next one's pixels.
    const int32_t srcRow = std::min<int32_t>(31, static_cast<int32_t>((static_cast<int64_t>(row) * stepY) >> 16));
    for (int32_t col = 0; col < w; ++col) {
      const int32_t srcCol = std::min<int32_t>(31, static_cast<int32_t>((static_cast<int64_t>(col) * stepX) >> 16));
      gTileScaleTable[row][col] = srcCol + srcRow * TILE_SIDE;
    }
  }
}

void BlitTile(const uint16_t* pixels, int32_t sx, int32_t sy) {
  TileSpan s;
  if (!pixels || !ClipTile(sx, sy, TILE_SIDE, TILE_SIDE, &s)) return;
  if (gTileBlit.waterMode == TILE_WATER_NONE && (!gTileBlit.mask || !UsableForeground(s))) {
    // The plain copy: whole rows.
    const size_t bytes = static_cast<size_t>(s.x1 - s.x0) * sizeof(uint16_t);
    for (int32_t row = s.y0; row < s.y1; ++row)
      std::memcpy(s.target + ((static_cast<int64_t>(sy) + row) * s.pitch + sx + s.x0),
                  pixels + row * TILE_SIDE + s.x0, bytes);
    return;
  }
  DrawTileSpan(pixels, sx, sy, s, [](int32_t col, int32_t row) { return row * TILE_SIDE + col; });
}

void BlitTileScaled(const uint16_t* pixels, int32_t sx, int32_t sy, int32_t w, int32_t h) {
  TileSpan s;
  w = std::min(w, TILE_SCALE_SIDE);
  h = std::min(h, TILE_SCALE_SIDE);
  if (!pixels || !ClipTile(sx, sy, w, h, &s)) return;
  if (gTileBlit.waterMode == TILE_WATER_NONE && (!gTileBlit.mask || !UsableForeground(s))) {
    // The plain copy: entry [row][col] is column [0][col] plus row [row][0].
    const int32_t* columns = gTileScaleTable[0];
    for (int32_t row = s.y0; row < s.y1; ++row) {
      const uint16_t* src = pixels + gTileScaleTable[row][0];
      uint16_t* d = s.target + ((static_cast<int64_t>(sy) + row) * s.pitch + sx + s.x0);
      for (int32_t col = s.x0; col < s.x1; ++col) d[col - s.x0] = src[columns[col]];
    }
    return;
  }
  DrawTileSpan(pixels, sx, sy, s, [](int32_t col, int32_t row) { return gTileScaleTable[row][col]; });
}
