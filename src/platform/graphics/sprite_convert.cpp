// Camouflage painting and alpha variants of sprite animations.
#include <cstring>
#include <vector>

#include "blitters.h"
#include "platform/files/byte_cursor.h"
#include "platform/files/byte_writer.h"
#include "platform/memory.h"
#include "sprite_animation.h"
#include "sprite_block.h"

namespace {

// c + (grey x k) >> 5 per channel, grey = (r + g + b) / 3 of c.
uint16_t TintColour(uint16_t c, uint16_t k) {
  const int32_t grey = (PixelRed(c) + PixelGreen(c) + PixelBlue(c)) / 3;
  auto ch = [grey](int32_t v, int32_t kc) {
    int32_t out = v + (grey * kc >> 5);
    return out > 31 ? 31 : out;
  };
  return MakePixel(ch(PixelRed(c), PixelRed(k)), ch(PixelGreen(c), PixelGreen(k)), ch(PixelBlue(c), PixelBlue(k)));
}

// The camouflage colour: the second pixel of the camouflage image.
bool CammoColour(const ImageRecord* cammo, uint16_t* k) {
  if (cammo == nullptr || cammo->pixels == nullptr || uint64_t{cammo->width} * cammo->height < 2) return false;
  *k = cammo->pixels[1];
  return true;
}

// The frame decoded to 16-bit pixels in a vector of its own.
std::vector<uint16_t> FramePixels(const uint8_t* block, uint32_t frame, uint32_t* w, uint32_t* h) {
  const SpriteFrameView v = GetSpriteFrame(block, frame);
  const uint16_t* p = SpriteFramePixels(v);
  *w = v.width, *h = v.height;
  return std::vector<uint16_t>(p, p + size_t{v.width} * v.height);
}

// An alpha frame of picture and mask; a mask of another size (which cannot
// give the picture an alpha) is replaced by the picture itself.
uint16_t* AlphaFrame(std::vector<uint16_t>& picture, uint32_t w, uint32_t h, std::vector<uint16_t>& mask,
                     uint32_t mw, uint32_t mh) {
  ImageRecord p{picture.data(), w, h, 0, 0, 0, 0};
  ImageRecord m{mask.data(), mw, mh, 0, 0, 0, 0};
  uint16_t* a = MakeAlphaImage(&p, &m);
  return a != nullptr ? a : MakeAlphaImage(&p, &p);
}

}  // namespace

uint8_t* ConvertAnimationFrames(uint8_t* block, const ImageRecord* cammo, const ImageRecord*, int32_t step) {
  const uint32_t n = AnimationFrameCount(block);
  if (n == 0) return block;
  std::vector<uint32_t> widths(n), heights(n), bytes(n);
  // Each frame gets room for its own pixels, so a later, larger frame fits as
  // well as the first, and the new block is no larger than the checked
  // file's pixel total allows.
  for (uint32_t i = 0; i < n; ++i) {
    const SpriteFrameView v = GetSpriteFrame(block, i);
    widths[i] = v.width, heights[i] = v.height;
    bytes[i] = v.width * v.height * 2;
  }
  uint8_t* out = MakeSpriteBlock(n, widths.data(), heights.data(), bytes.data(), 0);
  for (uint32_t i = 0; i < n; ++i) {
    const uint16_t* p = SpriteFramePixels(GetSpriteFrame(block, i));
    std::memcpy(SpriteFrameData(out, i), p, size_t{widths[i]} * heights[i] * 2);
  }
  uint16_t k;
  if (CammoColour(cammo, &k))
    for (uint32_t i = 0; i < n; i += static_cast<uint32_t>(step > 0 ? step : 1)) {
      auto* px = reinterpret_cast<uint16_t*>(SpriteFrameData(out, i));
      for (uint32_t j = 0; j < widths[i] * heights[i]; ++j) px[j] = TintColour(px[j], k);
    }
  FreeMemory(block);
  return out;
}

uint8_t* TintAnimationPalettes(uint8_t* block, const ImageRecord* cammo) {
  uint16_t k;
  if (!(BlockU32(block, 0) & SPRITE_PALETTED) || !CammoColour(cammo, &k)) return block;
  for (uint32_t i = 0; i < AnimationFrameCount(block); ++i) {
    PalettedFrame f = GetPalettedFrame(GetSpriteFrame(block, i));
    ByteCursor in(f.colours, 2 * f.colourCount);
    ByteWriter out(const_cast<uint8_t*>(f.colours), 2 * f.colourCount);
    for (uint32_t c = 0; c < f.colourCount; ++c) out.U16(TintColour(in.U16(), k));
  }
  return block;
}

int32_t CheckAnimationVariants(const uint8_t* block, int32_t mode, uint32_t* frame, uint64_t* pixels) {
  const uint32_t n = AnimationFrameCount(block);
  const uint32_t made = mode == 2 ? n / 2 : mode == 3 && n > 0 ? n - 1 : 0;
  *pixels = 0;
  for (uint32_t i = 0; i < made; ++i) {
    const SpriteFrameView v = GetSpriteFrame(block, mode == 2 ? 2 * i : 0);
    *pixels += uint64_t{v.width} * v.height;
    if (*pixels > SPRITE_BLOCK_PIXEL_LIMIT) {
      *frame = mode == 2 ? 2 * i : i + 1;
      return 0;
    }
  }
  return 1;
}

uint8_t* BuildAnimationVariants(uint8_t* block, int32_t mode) {
  const uint32_t n = AnimationFrameCount(block);
  const uint32_t made = mode == 2 ? n / 2 : mode == 3 && n > 0 ? n - 1 : 0;
  if (made == 0) return block;
  std::vector<uint16_t*> frames(made);
  std::vector<uint32_t> widths(made), heights(made), bytes(made);
  for (uint32_t i = 0; i < made; ++i) {
    uint32_t w, h, mw, mh;
    std::vector<uint16_t> picture = FramePixels(block, mode == 2 ? 2 * i : 0, &w, &h);
    std::vector<uint16_t> mask = FramePixels(block, mode == 2 ? 2 * i + 1 : i + 1, &mw, &mh);
    frames[i] = AlphaFrame(picture, w, h, mask, mw, mh);
    widths[i] = w | SPRITE_FRAME_ALPHA, heights[i] = h, bytes[i] = w * h * 2 + (w * h + 1) / 2;
  }
  uint8_t* out = MakeSpriteBlock(made, widths.data(), heights.data(), bytes.data(), 0);
  for (uint32_t i = 0; i < made; ++i) {
    std::memcpy(SpriteFrameData(out, i), frames[i], bytes[i]);
    FreeMemory(frames[i]);
  }
  FreeMemory(block);
  return out;
}
