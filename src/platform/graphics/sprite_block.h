// Reading and making sprite animation blocks (the sprite files only). Reads
// go byte by byte in little-endian order; blocks are checked before use.
#pragma once
#include <cstdint>

#include "platform/files/byte_cursor.h"
#include "platform/files/byte_writer.h"
#include "sprite_animation.h"

// Fields of a block that CheckAnimationBlock passed or MakeSpriteBlock made,
// at offsets the check vouched for: the block's size is not kept with it.
inline uint32_t BlockU32(const uint8_t* b, uint32_t at) { return ByteCursor(b + at, 4).U32(); }
inline uint16_t BlockU16(const uint8_t* b, uint32_t at) { return ByteCursor(b + at, 2).U16(); }
inline void PutU32(uint8_t* b, uint32_t at, uint32_t v) { ByteWriter(b + at, 4).U32(v); }

// One frame of a checked block.
struct SpriteFrameView {
  uint32_t width, height;  // SPRITE_FRAME_ALPHA taken off
  bool alphaPlane;
  bool rle, paletted;
  const uint8_t* data;  // after the size words
};
SpriteFrameView GetSpriteFrame(const uint8_t* block, uint32_t frame);
PalettedFrame GetPalettedFrame(const SpriteFrameView& view);

// The frame's pixels as 16-bit words in a buffer the next call reuses (run
// streams decoded, paletted frames looked up, misaligned frames copied).
const uint16_t* SpriteFramePixels(const SpriteFrameView& view);

// Bytes a run stream takes until it ends (end word or limit pixels), 0 when
// it runs out of bytes first.
uint32_t Rle16StreamLength(const uint8_t* stream, uint32_t bytes, uint32_t limit);

// A new block of count 16-bit frames of the given sizes (offsets 4-aligned);
// frameBytes[i] bytes of data each, left uncleared. Returns the block; *data
// gets each frame's data start.
uint8_t* MakeSpriteBlock(uint32_t count, const uint32_t* widths, const uint32_t* heights,
                         const uint32_t* frameBytes, uint32_t flags);
uint8_t* SpriteFrameData(uint8_t* block, uint32_t frame);
