// Images drawn into images: tiling through the palette blend, and rotation.
#include <cstring>

#include "platform/blit_clip.h"
#include "platform/blitters.h"
#include "platform/memory.h"
#include "platform/render_target.h"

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
