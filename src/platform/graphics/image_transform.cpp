// Images drawn into images: tiling through the palette blend, and rotation.
#include <cstring>

#include "blit_clip.h"
#include "blitters.h"
#include "platform/memory.h"
#include "render_target.h"
#include "platform/angles.h"

namespace {
constexpr int32_t kColourTableEntries = 32;

// The picture below a tile's first row (its colour table).
ImageRecord BelowFirstRow(const ImageRecord* image) {
  ImageRecord r = *image;
  r.pixels = image->pixels + image->width;
  r.height = image->height - 1;
  return r;
}
}  // namespace

void TileImageIntoImage(ImageRecord* destination, const uint16_t* lightBuffer, const ImageRecord* tile,
                        const ImageRecord* tileMask) {
  if (!destination || !destination->pixels || !tile || !tile->pixels) return;
  if (tile->width == 0 || tile->height < 2 || destination->width == 0 || destination->height == 0) return;
  // The colour table is read 32 entries deep; a narrower first row gives 0 (no tint) beyond its end.
  uint16_t table[kColourTableEntries] = {};
  std::memcpy(table, tile->pixels,
              sizeof(uint16_t) * (tile->width < kColourTableEntries ? tile->width : kColourTableEntries));
  ImageRecord body = BelowFirstRow(tile);
  ImageRecord maskBody = {};
  const ImageRecord* mask = nullptr;
  if (tileMask && tileMask->pixels && tileMask->height >= 2) {
    maskBody = BelowFirstRow(tileMask);
    mask = &maskBody;
  }

  SaveRenderTarget();
  SetRenderTargetToImage(destination);
  const uint16_t* savedLight = gBlendMask;
  SetClipRect(0, 0, static_cast<int32_t>(destination->width), static_cast<int32_t>(destination->height));
  gBlendMask = lightBuffer;
  const int32_t tw = static_cast<int32_t>(body.width), th = static_cast<int32_t>(body.height);
  for (int64_t y = 0; y < destination->height; y += th)
    for (int64_t x = 0; x < destination->width; x += tw)
      BlitImageScaledPaletteBlend(&body, mask, static_cast<int32_t>(x), static_cast<int32_t>(y), tw, th, table,
                                  destination->keyColour);
  gBlendMask = savedLight;
  RestoreRenderTarget();
  const RenderTarget& t = SyncRenderTarget();
  SetClipRect(0, 0, t.pitch, t.height);
}

namespace {
// Nearest source index along one axis, clamped into the source (NaN goes to 0).
inline uint32_t ClampedIndex(float f, uint32_t size) {
  if (!(f >= 0.0f)) return 0;
  if (f >= static_cast<float>(size - 1)) return size - 1;
  return static_cast<uint32_t>(f);
}
}  // namespace

void RotateScaleImage(const ImageRecord* source, ImageRecord* destination, int32_t angle, float scale) {
  // A scale of 0 would divide by zero: draw nothing.
  if (!source || !destination || !source->pixels || source->width == 0 || source->height == 0 || scale == 0.0f)
    return;
  const uint32_t w = source->width, h = source->height;
  uint16_t* old = destination->pixels;
  uint16_t* out = old;
  // Rotating an image into itself would read pixels already overwritten: use a new block.
  if (!out || destination->width != w || destination->height != h || out == source->pixels)
    out = static_cast<uint16_t*>(AllocateMemory(w * h * 2));
  Matrix3 m;
  GetRotationMatrix(&m, AXIS_Z, angle);
  const int32_t cx = static_cast<int32_t>(w / 2), cy = static_cast<int32_t>(h / 2);
  for (uint32_t y = 0; y < h; ++y) {
    const float vy = static_cast<float>(static_cast<int32_t>(y) - cy) / scale;
    for (uint32_t x = 0; x < w; ++x) {
      const float vx = static_cast<float>(static_cast<int32_t>(x) - cx) / scale;
      const float sx = static_cast<float>(cx) + (m.m[0] * vx + m.m[1] * vy);
      const float sy = static_cast<float>(cy) + (m.m[3] * vx + m.m[4] * vy);
      out[y * w + x] = source->pixels[ClampedIndex(sy, h) * w + ClampedIndex(sx, w)];
    }
  }
  if (out != old) {
    // Pixels another record still shows are not freed under it.
    if (old != source->pixels || destination == source) FreeMemory(old);
    destination->pixels = out;
    destination->width = w;
    destination->height = h;
  }
}
