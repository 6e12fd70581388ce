// Drawing one frame of a sprite animation.
#include "blitters.h"
#include "colour_tables.h"
#include "platform/device3d.h"
#include "platform/profile_timers.h"
#include "render_target.h"
#include "sprite_animation.h"
#include "sprite_block.h"

int32_t gSpriteKeyed = 0;
int32_t gSpriteAnchorX = 0, gSpriteAnchorY = 0;
int32_t gSpriteDrawnWidth = 0, gSpriteDrawnHeight = 0;

namespace {

struct Box {
  int32_t x, y, w, h;
};

// The top-left of a w x h frame drawn at (x, y): centred, or at the scaled anchor.
Box PlaceFrame(int32_t x, int32_t y, int32_t w, int32_t h, float scale) {
  if (gSpriteAnchorX == 0 && gSpriteAnchorY == 0) return Box{x - w / 2, y - h / 2, w, h};
  return Box{x - static_cast<int32_t>(static_cast<float>(gSpriteAnchorX) * scale),
             y - static_cast<int32_t>(static_cast<float>(gSpriteAnchorY) * scale), w, h};
}

int32_t ScaleSide(uint32_t side, float scale) { return static_cast<int32_t>(static_cast<float>(side) * scale); }

// Hardware 3D: the frame is queued from the animation's sprite sheet; the
// block holds only the frame count.
int32_t DrawTextureFrame(const void* block, int32_t x, int32_t y, int32_t frame, float scale, int32_t mode,
                         int32_t texture) {
  if (mode > 0) gTranslucentQuadRequest = 1;
  const int32_t n = static_cast<int32_t>(AnimationFrameCount(block));
  int32_t f = frame >= n ? n - 1 : frame;
  if (f < 0) f = 0;
  Box b = PlaceFrame(x, y, ScaleSide(static_cast<uint32_t>(GetSpriteFrameWidth(texture)), scale),
                     ScaleSide(static_cast<uint32_t>(GetSpriteFrameHeight(texture)), scale), scale);
  QueueSpriteFrame(texture, static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.w),
                   static_cast<float>(b.h), f);
  NextDepthLayer();
  gSpriteDrawnWidth = b.w, gSpriteDrawnHeight = b.h;
  return frame >= n ? 1 : 0;
}

void DrawSixteenBitFrame(const SpriteFrameView& v, const Box& b, int32_t mode) {
  if (v.rle) StartTimer(COMPRESSED_OBJECTS_TIMER, "Compressed Objects");
  const uint16_t* pixels = SpriteFramePixels(v);
  if (v.rle) StopTimer(COMPRESSED_OBJECTS_TIMER);
  // The blits only read the pixels; they note where they drew in the record.
  ImageRecord image{const_cast<uint16_t*>(pixels), v.width, v.height, pixels[0], 0, 0, 0};
  if (mode > 0 && v.alphaPlane) {
    BlitImageAlphaScaled(&image, b.x, b.y, b.w, b.h);
  } else if (mode > 0) {
    // A frame without an alpha plane (mode 1, or variants that could not be
    // made) is blended half and half instead of reading a plane it lacks.
    BlitImageScaledMasked(&image, nullptr, b.x, b.y, b.w, b.h);
  } else if (gSpriteKeyed) {
    BlitImageScaledKeyedClipped(&image, b.x, b.y, b.w, b.h);
  } else {
    BlitImageScaledClipped(&image, b.x, b.y, b.w, b.h);
  }
}

// Calls put(target pixel, frame pixel index) for each target pixel of the
// w x h box inside the clip rectangle, sampling the frame with 8.8 steps.
template <typename Put>
void ForEachScaledPixel(const PalettedFrame& f, int32_t x, int32_t y, int32_t w, int32_t h, Put put) {
  if (w < 1 || h < 1) return;
  const RenderTarget& t = SyncRenderTarget();
  const int64_t stepX = (int64_t{f.width} << 8) / w, stepY = (int64_t{f.height} << 8) / h;
  for (int32_t j = 0; j < h; ++j) {
    const int32_t ty = y + j;
    if (ty < gClipRect.top || ty >= gClipRect.bottom) continue;
    const uint32_t sy = static_cast<uint32_t>((j * stepY) >> 8);
    for (int32_t i = 0; i < w; ++i) {
      const int32_t tx = x + i;
      if (tx < gClipRect.left || tx >= gClipRect.right) continue;
      const uint32_t sx = static_cast<uint32_t>((i * stepX) >> 8);
      put(t.pixels[ty * t.pitch + tx], sy * f.width + sx);
    }
  }
}

uint16_t PaletteColour(const PalettedFrame& f, uint8_t index) {
  return BlockU16(f.colours, 2u * index);
}

}  // namespace

void BlitPalettedFrameAlpha(const PalettedFrame& f, int32_t x, int32_t y, int32_t w, int32_t h) {
  BuildMultiplyTable();
  ForEachScaledPixel(f, x, y, w, h, [&f](uint16_t& d, uint32_t k) {
    const int32_t a = f.alpha[k] > 31 ? 31 : f.alpha[k];
    if (a == 0) return;
    const uint16_t s = PaletteColour(f, f.indexes[k]);
    auto mix = [a](int32_t dc, int32_t sc) {
      int32_t v = gMultiplyTable[31 - a][dc] + gMultiplyTable[a][sc];
      return v > 31 ? 31 : v;
    };
    d = MakePixel(mix(PixelRed(d), PixelRed(s)), mix(PixelGreen(d), PixelGreen(s)), mix(PixelBlue(d), PixelBlue(s)));
  });
}

void BlitPalettedFrameKeyed(const PalettedFrame& f, int32_t x, int32_t y, int32_t w, int32_t h) {
  ForEachScaledPixel(f, x, y, w, h, [&f](uint16_t& d, uint32_t k) {
    const uint16_t s = PaletteColour(f, f.indexes[k]);
    if (s != f.key) d = s;
  });
}

int32_t DrawSpriteFrame(const void* block, int32_t x, int32_t y, int32_t frame, float scale, int32_t mode,
                        int32_t texture) {
  if (gHardware3D && texture != 0 && mode >= 0) return DrawTextureFrame(block, x, y, frame, scale, mode, texture);
  const int32_t n = static_cast<int32_t>(AnimationFrameCount(block));
  if (n == 0) return 0;
  // A negative frame is taken modulo the count as well, never below 0.
  int32_t f = frame >= n ? frame % n : frame;
  if (f < 0) f = (f % n + n) % n;
  const SpriteFrameView v = GetSpriteFrame(static_cast<const uint8_t*>(block), static_cast<uint32_t>(f));
  const Box b = PlaceFrame(x, y, ScaleSide(v.width, scale), ScaleSide(v.height, scale), scale);
  gSpriteDrawnWidth = b.w, gSpriteDrawnHeight = b.h;
  if (b.w >= 1 && b.h >= 1) {
    if (!v.paletted) {
      DrawSixteenBitFrame(v, b, mode);
    } else if (mode > 0) {
      BlitPalettedFrameAlpha(GetPalettedFrame(v), b.x, b.y, b.w, b.h);
    } else {
      BlitPalettedFrameKeyed(GetPalettedFrame(v), b.x, b.y, b.w, b.h);
    }
  }
  return f == n - 1 ? 1 : 0;
}

int32_t DrawSpriteFrame2D(const void* block, int32_t x, int32_t y, int32_t frame, float scale, int32_t mode) {
  return DrawSpriteFrame(block, x, y, frame, scale, mode, 0);
}
