/*
 * Draws a scrolling animated backdrop from three images held in one state record.
 * UpdateOceanAnimation loads them when the picture is missing or the tile set has changed, then
 * draws the next animation frame into the picture and copies the result. DrawOceanBackground reads
 * only that copy, so an update must come first for anything to appear. Frames go onto the same
 * picture without restoring it, so earlier pixels stay wherever a later frame draws nothing.
 */
#include "ocean.h"

#include <cstring>

#include "platform/files/files.h"
#include "platform/memory.h"
#include "platform/graphics/render_target.h"
#include "platform/graphics/sprite_animation.h"
#include "platform/graphics/targa.h"
#include "render/view_transform.h"
#include "tile_store.h"

namespace {

const char* const kPictures[OCEAN_TILE_SETS] = {"data\\ambient\\oceano.tga", "data\\ambient\\oceand.tga",
                                                "data\\ambient\\oceans.tga", "data\\ambient\\oceanj.tga"};
const char* const kAnimations[OCEAN_TILE_SETS] = {"data\\ambient\\ocean.spt", "data\\ambient\\oceand.spt",
                                                  "data\\ambient\\oceans.spt", "data\\ambient\\oceanj.spt"};

struct Ocean {
  ImageRecord picture, copy, animation;
  int32_t tileSet;
  int32_t counter;
  int32_t loads;
};
Ocean gOcean = {};

// Zeroing the record leaves a null pixel pointer, which the update and draw functions take as not
// loaded.
void FreeImage(ImageRecord* image) {
  FreeMemory(image->pixels);
  std::memset(image, 0, sizeof *image);
}

// A tile set outside 0..3 takes the pictures of tile set 0.
int32_t TileSet() { return gTileSet >= 0 && gTileSet < OCEAN_TILE_SETS ? gTileSet : 0; }

void Reload() {
  FreeOceanImages();
  FreeImage(&gOcean.animation);
  const int32_t set = TileSet();
  // Without an animation file the record stays zeroed, so UpdateOceanAnimation skips composing and
  // the copy keeps the plain picture.
  if (GetDataFileSize(kAnimations[set]) != 0) LoadAnimationPlain(kAnimations[set], &gOcean.animation);
  LoadTarga(kPictures[set], &gOcean.picture);
  LoadTarga(kPictures[set], &gOcean.copy);
  // The clamped set is stored, so a gTileSet of 7 compares equal to 0 and does not reload on every
  // update.
  gOcean.tileSet = set;
  ++gOcean.loads;
}

// The frame is drawn keyed with its top-left on the picture's top-left.
void ComposeFrame() {
  ImageRecord& p = gOcean.picture;
  const int32_t w = static_cast<int32_t>(p.width), h = static_cast<int32_t>(p.height);
  SaveRenderTarget();
  SetRenderTargetToImage(&p);
  SetClipRect(0, 0, w, h);
  const int32_t keyed = gSpriteKeyed;
  gSpriteKeyed = 1;
  gSpriteAnchorX = w / 2, gSpriteAnchorY = h / 2;
  DrawSpriteFrame2D(gOcean.animation.pixels, w / 2, h / 2, gOcean.counter, 1.0f, 0);
  // Every other caller sets its own anchor; none is left behind.
  gSpriteAnchorX = 0, gSpriteAnchorY = 0;
  gSpriteKeyed = keyed;
  RestoreRenderTarget();
  const RenderTarget& t = SyncRenderTarget();
  SetClipRect(0, 0, t.pitch, t.height);
  // The byte count comes from the picture, so a copy of a smaller size would be overrun without
  // this test.
  if (gOcean.copy.pixels != nullptr && gOcean.copy.width == p.width && gOcean.copy.height == p.height)
    std::memcpy(gOcean.copy.pixels, p.pixels, size_t{p.width} * p.height * 2);
}

// A modulo that stays in 0..m - 1 for negative camera positions too.
int64_t Wrap(int64_t v, int64_t m) { return (v % m + m) % m; }

// Needs xo in 0..width - 1. Each row is copied in runs that end at the picture's right edge: with
// width 256, xo 200 and pitch 640 the runs are 56, 256, 256 and 72 pixels.
void FillOneToOne(const RenderTarget& t, const ImageRecord& c, int64_t xo, int64_t yo) {
  const int64_t pw = c.width, ph = c.height;
  for (int32_t ty = 0; ty < t.height; ++ty) {
    const uint16_t* row = c.pixels + Wrap(yo + ty, ph) * pw;
    uint16_t* out = t.pixels + static_cast<int64_t>(ty) * t.pitch;
    int64_t sx = xo;
    for (int32_t tx = 0; tx < t.pitch;) {
      const int64_t run = pw - sx < t.pitch - tx ? pw - sx : t.pitch - tx;
      std::memcpy(out + tx, row + sx, static_cast<size_t>(run) * 2);
      tx += static_cast<int32_t>(run);
      sx = 0;
    }
  }
}

// step is source pixels per screen pixel times 256: at zoom 0.5 it is 512, so screen row 3 reads 6
// rows below yo.
void FillStepped(const RenderTarget& t, const ImageRecord& c, int64_t xo, int64_t yo, int64_t step) {
  const int64_t pw = c.width, ph = c.height;
  for (int32_t ty = 0; ty < t.height; ++ty) {
    const uint16_t* row = c.pixels + Wrap(yo + ((ty * step) >> 8), ph) * pw;
    uint16_t* out = t.pixels + static_cast<int64_t>(ty) * t.pitch;
    // The 8.8 position kept within the picture by subtraction: the same
    // columns as (xo + (tx x step >> 8)) mod width, without a division per pixel.
    const int64_t limit = pw << 8, advance = step % limit;
    int64_t fx = xo << 8;
    for (int32_t tx = 0; tx < t.pitch; ++tx) {
      out[tx] = row[fx >> 8];
      fx += advance;
      // Both fx and advance are below limit, so one subtraction is enough to bring fx back into
      // the row.
      if (fx >= limit) fx -= limit;
    }
  }
}

}  // namespace

void UpdateOceanAnimation() {
  if (gOcean.picture.pixels == nullptr || gOcean.tileSet != TileSet()) Reload();
  ++gOcean.counter;
  if (gOcean.animation.pixels != nullptr && gOcean.picture.pixels != nullptr) ComposeFrame();
}

int32_t DrawOceanBackground() {
  if (gOcean.picture.pixels == nullptr) return 0;
  const ImageRecord& c = gOcean.copy;
  const RenderTarget& t = SyncRenderTarget();
  if (c.pixels == nullptr || c.width == 0 || c.height == 0 || t.pixels == nullptr) return 1;
  const int64_t xo = Wrap(gCameraX, c.width), yo = Wrap(gCameraY, c.height);
  const float z = gCameraZoom;
  // A zoom of 0 or less (or not a number) would make the step endless: drawn 1:1.
  if (z >= 1.0f || !(z > 0.0f)) {
    FillOneToOne(t, c, xo, yo);
  } else {
    // The cap is tested before the cast because a tiny zoom can give a float too large for
    // int64_t, even infinity.
    const float step = 256.0f / z;
    FillStepped(t, c, xo, yo, step < 1048576.0f ? static_cast<int64_t>(step) : 1048576);
  }
  return 1;
}

void FreeOceanImages() {
  FreeImage(&gOcean.picture);
  FreeImage(&gOcean.copy);
}

const ImageRecord* GetOceanCopy() { return &gOcean.copy; }
int32_t GetOceanFrameCounter() { return gOcean.counter; }
int32_t GetOceanLoadCount() { return gOcean.loads; }
