/*
 * Shifts the colours of loaded art by signed red, green and blue steps, overwriting the 16-bit
 * pixels in place. TintMapArt passes the same steps to resources, model textures, overlays and
 * tiles, and each pass converts its pixels through TintPixel. A second call adds to the first, and
 * opposite steps may not restore the art, because channels are clamped. Art loaded after the call
 * stays untinted.
 */
#include "map_tint.h"

#include <algorithm>

#include "platform/device3d.h"
#include "world/objects/resource_record.h"
#include "platform/graphics/image.h"
#include "render/model_slots.h"
#include "world/objects/graphic_word.h"
#include "overlay_store.h"
#include "tile_store.h"

namespace {

struct Steps {
  int32_t r, g, b;
};

// Pictures of one owner already tinted: a main image can share its pixels
// with the first direction image, and must not be tinted twice.
struct TintedBlocks {
  // One array type serves both resources and models, so its length adds up the picture counts of
  // both; the 2 covers a resource's companion and main images.
  const uint16_t* done[2 + RESOURCE_DIRECTION_IMAGES + RESOURCE_LINKS + MODEL_TEXTURE_LEVELS];
  int32_t count;
  // Answers true the first time a pixel block is offered, and false for null or a block already
  // listed.
  bool Take(const uint16_t* pixels) {
    if (!pixels || std::find(done, done + count, pixels) != done + count) return false;
    if (count < static_cast<int32_t>(sizeof done / sizeof done[0])) done[count++] = pixels;
    return true;
  }
};

// Key-colour pixels stay; a result that would become the key is nudged to key + 1.
void TintKeyed(uint16_t* pixels, uint32_t count, uint16_t key, Steps s) {
  for (uint32_t i = 0; i < count; ++i) {
    if (pixels[i] == key) continue;
    uint16_t q = TintPixel(pixels[i], s.r, s.g, s.b);
    // With key 0, a visible pixel that tints to 0 is stored as 1, so it does not vanish.
    pixels[i] = q == key ? static_cast<uint16_t>(key + 1) : q;
  }
}

void TintImage(const ImageRecord& image, TintedBlocks* blocks, Steps s) {
  // Blocks are matched by pointer alone, so the first image to offer one decides the size and key
  // colour used for it.
  if (blocks->Take(image.pixels)) TintKeyed(image.pixels, image.width * image.height, image.keyColour, s);
}

void TintResources(Steps s) {
  int32_t count = std::clamp(gResourceCount, 0, RESOURCE_SLOTS);
  for (int32_t i = 0; i < count; ++i) {
    const ResourceRecord& r = gResources[i];
    // Copies made by LINKEDRESOURCE share their root's pictures.
    if (r.linkedFrom > 0) continue;
    if (!(r.graphicWord & GRAPHIC_2DFILE) && r.directionCount <= 0) continue;
    // The list starts empty for each resource and so catches sharing within one owner only; the
    // linkedFrom test above deals with linked copies.
    TintedBlocks blocks{};
    TintImage(r.companionImage, &blocks, s);
    TintImage(r.image, &blocks, s);
    for (const ImageRecord& d : r.directionImages) TintImage(d, &blocks, s);
    for (const ImageRecord& l : r.linkAnimations) TintImage(l, &blocks, s);
  }
}

// Model textures: key pixels stay, and black would turn transparent, so a
// result of 0 becomes 1.
void TintModelTextures(Steps s) {
  for (const ModelSlot& slot : gModelSlots) {
    if (!slot.inUse) continue;
    TintedBlocks blocks{};
    for (const ImageRecord& t : slot.textures) {
      if (!blocks.Take(t.pixels)) continue;
      uint32_t n = t.width * t.height;
      for (uint32_t i = 0; i < n; ++i) {
        if (t.pixels[i] == t.keyColour) continue;
        uint16_t q = TintPixel(t.pixels[i], s.r, s.g, s.b);
        t.pixels[i] = q == 0 ? 1 : q;
      }
    }
  }
}

void TintOverlays(Steps s) {
  if (!gOverlays || !gOverlayPixels) return;
  for (uint32_t i = 0; i < gOverlayCount; ++i)
    if (gOverlayPixels[i])
      TintKeyed(gOverlayPixels[i], gOverlays[i].width * gOverlays[i].height, gOverlays[i].keyColour, s);
}

void TintTiles(Steps s) {
  if (!gTiles) return;
  for (int32_t i = 0; i < gTileCount; ++i) {
    uint16_t* p = gTiles[i].pixels;
    if (!p) continue;
    // Tiles have no key colour, so each pixel is shifted, 0 included.
    for (int32_t k = 0; k < TILE_PIXELS; ++k) p[k] = TintPixel(p[k], s.r, s.g, s.b);
  }
}

}  // namespace

uint16_t TintPixel(uint16_t pixel, int32_t dr, int32_t dg, int32_t db) {
  // Clamping stops a channel from wrapping: red 5 with step -8 becomes 0. The top bit is not part
  // of a channel and is carried over unchanged.
  int32_t r = std::clamp(PixelRed(pixel) + dr, 0, 31);
  int32_t g = std::clamp(PixelGreen(pixel) + dg, 0, 31);
  int32_t b = std::clamp(PixelBlue(pixel) + db, 0, 31);
  return static_cast<uint16_t>((pixel & 0x8000) | MakePixel(r, g, b));
}

void TintMapArt(int32_t dr, int32_t dg, int32_t db) {
  Steps s{dr, dg, db};
  TintResources(s);
  TintModelTextures(s);
  TintOverlays(s);
  TintTiles(s);
  gArtChanged = 1;
}
