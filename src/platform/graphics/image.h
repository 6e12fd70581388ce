// The picture every 2D routine takes: a block of 16-bit X1R5G5B5 pixels and
// where it was last drawn.
#pragma once
#include <cstddef>
#include <cstdint>

// Pixel layout: bit 15 outside the colour (kept as stored by 16-bit files, 0 in
// converted pictures, the alpha high bit in alpha pictures), red 10..14,
// green 5..9, blue 0..4.
constexpr uint16_t PIXEL_RED_MASK = 0x7C00;
constexpr uint16_t PIXEL_GREEN_MASK = 0x03E0;
constexpr uint16_t PIXEL_BLUE_MASK = 0x001F;

inline int32_t PixelRed(uint16_t p) { return (p >> 10) & 31; }
inline int32_t PixelGreen(uint16_t p) { return (p >> 5) & 31; }
inline int32_t PixelBlue(uint16_t p) { return p & 31; }
inline uint16_t MakePixel(int32_t r, int32_t g, int32_t b) {
  return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

// The core of an image descriptor. The pixel field is a process-local pointer,
// so this record (and every record that embeds it) is never written whole to a
// file, a save or a network message.
struct ImageRecord {
  uint16_t* pixels;   // width x height pixels, rows top to bottom; a tracked block
  uint32_t width;
  uint32_t height;
  uint16_t keyColour;  // the top-left pixel as loaded; keyed blits leave it out
  int32_t lastX;       // where a blit last drew the picture
  int32_t lastY;
  int32_t texture;     // 3D texture handle made from the picture, 0 = none
};
static_assert(sizeof(void*) != 8 || sizeof(ImageRecord) == 32);
static_assert(offsetof(ImageRecord, width) == sizeof(void*));
static_assert(offsetof(ImageRecord, keyColour) == sizeof(void*) + 8);
static_assert(offsetof(ImageRecord, texture) == sizeof(void*) + 20);

// 1 for the magenta that resource pictures and palette blending treat as
// transparent: red at least 28, green at most 4, blue at least 28.
inline int32_t IsMagentaKey(uint16_t colour) {
  return PixelRed(colour) >= 28 && PixelGreen(colour) <= 4 && PixelBlue(colour) >= 28;
}
