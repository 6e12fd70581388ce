// The two codecs of the program's own .dod videos.
//
// File: u32 width (bits 0..26; bit 30 block codec; bit 31 every frame is to
// be decoded, none skipped), u32 height, then frames: (palette codec only)
// 256 X1R5G5B5 colours, u32 n, n bytes of frame data.
//
// Palette codec, on the pixel position p: FF 00 end; FF n skip n pixels; FE n
// d16 copy n pixels from p - d (pairs front to back, the source may overlap);
// b < 80 i: b pixels of colour i; 80 + k (k < 7E) and k indexes: k pixels.
// Data starting "CO2" uses 16-bit counts: FF n16 (end when 0, else skip), FE
// n d16 copy, 80 n16 and n indexes, 01 n16 i run; any other byte ends it.
//
// Block codec: u16 W, H, B (block side), C (colours per block), u32 size of
// the dictionary plane, u32 size of the index plane, u32 offset of the
// packed index plane from byte 20; at 20 the packed dictionary plane (C
// colours per block, blocks row by row), then the packed index plane (4 bits
// a pixel, the even column in the high half, (W + 1) / 2 bytes a row). Both
// planes are kept between frames, so a skip keeps the last frame's bytes.
// Plane packing, on the byte position p: 80 00 end; 80 + k and k bytes;
// 7E n16 skip; 7F v n16 fill; h l n16 (h < 7E) copy n bytes from p - (h l).
//
// Every decoder checks what it writes against the picture or plane and what
// it reads against the data: a frame that would step outside either is
// refused with the reason, never half-trusted.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t DOD_WIDTH_MASK = 0x07FFFFFF;
constexpr uint32_t DOD_BLOCK_CODEC = 1u << 30;
constexpr uint32_t DOD_EVERY_FRAME = 1u << 31;
constexpr int32_t DOD_PALETTE_COLOURS = 256;
constexpr int32_t DOD_PALETTE_BYTES = 512;
constexpr int32_t DOD_BLOCK_HEADER_BYTES = 20;
// Pictures larger than this either way are refused (the screen is 800 x 600).
constexpr uint32_t DOD_MAX_SIDE = 2048;

// Why the last decoder call refused its frame ("" after a good frame).
struct DodError {
  char text[160];
};

// The block codec's two planes, kept between frames of one video.
struct DodPlanes {
  uint8_t* dictionary;  // AllocateMemory blocks, nullptr until the first frame
  uint32_t dictionarySize;
  uint8_t* index;
  uint32_t indexSize;
};
void FreeDodPlanes(DodPlanes* planes);

// Decode one frame into picture (pixels = width x height). True when the
// frame was good; false with the reason in *error (the picture may then hold
// part of the frame).
bool DecodeDodFrame(const uint8_t* data, uint32_t size, const uint16_t* palette, uint16_t* picture,
                    uint32_t pixels, DodError* error);
bool DecodeDodFrameCO2(const uint8_t* data, uint32_t size, const uint16_t* palette, uint16_t* picture,
                       uint32_t pixels, DodError* error);
// Unpacks one plane; operations that would reach past the plane write
// nothing (their operands are still consumed).
bool DecodeDodPlane(const uint8_t* data, uint32_t size, uint8_t* plane, uint32_t planeSize, DodError* error);
bool DecodeDodBlockFrame(const uint8_t* data, uint32_t size, DodPlanes* planes, uint16_t* picture, uint32_t width,
                         uint32_t height, DodError* error);
// The palette frame of either form: "CO2" data takes the second.
bool DecodeDodPaletteFrame(const uint8_t* data, uint32_t size, const uint16_t* palette, uint16_t* picture,
                           uint32_t pixels, DodError* error);
