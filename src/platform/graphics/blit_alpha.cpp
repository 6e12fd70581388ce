// Alpha pictures (rule F) and their making: a 5-bit alpha per pixel, bit 4 in
// pixel bit 15 and bits 0..3 in a plane of nibbles after the pixels.
#include "blit_clip.h"
#include "blitters.h"
#include "colour_tables.h"
#include "platform/device3d.h"
#include "platform/memory.h"

namespace {

// Two pixels share a plane byte, the even index in the high nibble. With pair 0x5A and pixel bit
// 15 set, i = 2 gives 16 + 5 = 21 and i = 3 gives 16 + 10 = 26.
inline int32_t AlphaOf(const uint8_t* plane, uint16_t p, uint32_t i) {
  uint8_t pair = plane[i >> 1];
  int32_t nibble = (i & 1) ? (pair & 15) : (pair >> 4);
  return ((p >> 15) & 1) * 16 + nibble;
}

// a must lie in 0..31, as AlphaOf returns it, since both a and 31 - a pick a table row.
// BuildMultiplyTable has to run before the first blend.
inline uint16_t AlphaBlend(uint16_t t, uint16_t s, int32_t a) {
  const int32_t* keep = gMultiplyTable[31 - a];
  const int32_t* take = gMultiplyTable[a];
  return MakePixel(ClampChannel(keep[PixelRed(t)] + take[PixelRed(s)]),
                   ClampChannel(keep[PixelGreen(t)] + take[PixelGreen(s)]),
                   ClampChannel(keep[PixelBlue(t)] + take[PixelBlue(s)]));
}

// Holds only for pixels laid out as MakeAlphaImage does, with the plane directly behind the last
// pixel.
const uint8_t* AlphaPlane(const ImageRecord* image) {
  return reinterpret_cast<const uint8_t*>(image->pixels + static_cast<size_t>(image->width) * image->height);
}

// With hardware 3D a textured picture is drawn by the 3D queue, in front of what
// was queued before it.
bool QueuedAsQuad(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h) {
  // False sends the caller on to its software path.
  if (!gHardware3D || !image || image->texture == 0) return false;
  QueueScreenQuad(image->texture, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                  static_cast<float>(h), 0.0f, 0.0f, static_cast<float>(image->width),
                  static_cast<float>(image->height));
  NextDepthLayer();
  return true;
}

}  // namespace

void BlitImageAlpha(ImageRecord* image, int32_t x, int32_t y) {
  NoteDrawn(image, x, y);
  // The null test comes first because width and height are read to form the arguments.
  if (image && QueuedAsQuad(image, x, y, static_cast<int32_t>(image->width), static_cast<int32_t>(image->height)))
    return;
  BlitBounds b;
  UnscaledSpan s;
  if (!ClipRectBounds(&b) || !ClipUnscaled(image, x, y, b, &s)) return;
  BuildMultiplyTable();
  const uint8_t* plane = AlphaPlane(image);
  ForEachUnscaled(image, b, s, [=](uint16_t* d, uint16_t p, uint32_t i) {
    int32_t a = AlphaOf(plane, p, i);
    // Alpha 0 leaves the target pixel as it was.
    if (a) *d = AlphaBlend(*d, p, a);
  });
}

void BlitImageAlphaScaled(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h) {
  NoteDrawn(image, x, y);
  if (QueuedAsQuad(image, x, y, w, h)) return;
  BlitBounds b;
  ScaledSpan s;
  if (!ClipRectBounds(&b) || !ClipScaled(image, x, y, w, h, 8, b, &s)) return;
  BuildMultiplyTable();
  const uint8_t* plane = AlphaPlane(image);
  ForEachScaled(image, b, s, [=](uint16_t* d, uint16_t p, uint32_t i) {
    int32_t a = AlphaOf(plane, p, i);
    if (a) *d = AlphaBlend(*d, p, a);
  });
}

// The caller owns the returned block; image and mask are only read.
uint16_t* MakeAlphaImage(const ImageRecord* image, const ImageRecord* mask) {
  if (!image || !image->pixels || image->width == 0 || image->height == 0 || !MaskMatches(image, mask)) return nullptr;
  const uint32_t n = image->width * image->height;
  // Two bytes a pixel plus half a byte, rounded up: 5 pixels take 10 + 3 = 13 bytes.
  uint16_t* block = static_cast<uint16_t*>(AllocateMemory(n * 2 + (n + 1) / 2));
  uint8_t* plane = reinterpret_cast<uint8_t*>(block + n);
  const uint16_t* in = image->pixels;
  const uint16_t* weights = mask->pixels;
  // The mean of the three channels, rounded down: 31, 16 and 0 give 47 / 3 = 15.
  auto alpha = [](uint16_t m) { return (PixelRed(m) + PixelGreen(m) + PixelBlue(m)) / 3; };
  // Two pixels to a byte of the plane, the even one high: each byte is
  // written once, whole.
  uint32_t i = 0;
  for (; i + 1 < n; i += 2) {
    const int32_t a0 = alpha(weights[i]), a1 = alpha(weights[i + 1]);
    // The picture's own bit 15 is cleared first, then 16 << 11 = 0x8000 puts alpha bit 4 there.
    block[i] = static_cast<uint16_t>((in[i] & 0x7FFF) | ((a0 & 16) << 11));
    block[i + 1] = static_cast<uint16_t>((in[i + 1] & 0x7FFF) | ((a1 & 16) << 11));
    plane[i >> 1] = static_cast<uint8_t>((a0 & 15) << 4 | (a1 & 15));
  }
  // An odd count leaves one pixel, whose plane byte gets a zero low nibble.
  if (i < n) {
    const int32_t a = alpha(weights[i]);
    block[i] = static_cast<uint16_t>((in[i] & 0x7FFF) | ((a & 16) << 11));
    plane[i >> 1] = static_cast<uint8_t>((a & 15) << 4);
  }
  return block;
}

void ApplyAlphaMask(ImageRecord* image, const ImageRecord* mask) {
  uint16_t* block = MakeAlphaImage(image, mask);
  if (!block) return;
  // Freed only now, since MakeAlphaImage reads the old pixels; pointers kept to them go stale.
  // When it returns nullptr the image stays unchanged.
  FreeMemory(image->pixels);
  image->pixels = block;
}
