/*
 * Checks sprite animation blocks, reads their frames as 16-bit pixels and lays out new blocks.
 * CheckAnimationBlock must pass a loaded block first, since the readers get no block size and
 * follow its offsets and streams unchecked. GetSpriteFrame gives a view into the block, which
 * SpriteFramePixels turns into pixels, in place where it can and otherwise in one shared scratch
 * buffer. MakeSpriteBlock writes header, offsets and sizes; the caller then fills in the data
 * through SpriteFrameData.
 */
#include "sprite_block.h"

#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/memory.h"
#include "platform/program_exit.h"
#include "rle16.h"

// The 16-bit views of frame pixels rely on the block's words being in host order.
static_assert(std::endian::native == std::endian::little);

namespace {

uint16_t* gScratch = nullptr;
uint32_t gScratchPixels = 0;

// Growing frees the old buffer without copying it, so pixels from an earlier call are gone; a
// smaller request gets the same buffer back.
uint16_t* Scratch(uint32_t pixels) {
  if (pixels > gScratchPixels) {
    HeapFree(gScratch);
    gScratch = static_cast<uint16_t*>(HeapAllocate(static_cast<int32_t>(pixels * 2)));
    gScratchPixels = pixels;
  }
  return gScratch;
}

__attribute__((format(printf, 3, 4))) bool Fail(char* error, int32_t size, const char* format, ...) {
  if (error != nullptr && size > 0) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(error, static_cast<size_t>(size), format, args);
    va_end(args);
  }
  return false;
}

using U = unsigned;
using L = unsigned long long;

// The most pixels a run stream of that many bytes can yield: every four
// bytes one run of at most 0x7FFF.
uint64_t MostRunPixels(uint64_t bytes) { return bytes / 4 * (RLE16_LITERAL - 1); }

// One frame's sizes and data against the bytes there; its pixels are added to *total.
bool CheckFrame(const uint8_t* b, uint32_t size, uint32_t header, uint32_t i, uint64_t* total, char* error,
                int32_t es) {
  ByteCursor c(b, size);
  c.Seek(4 + 4 * i);
  const uint32_t at = c.U32();
  // Added in 64 bits, as an offset near the 32-bit end would wrap and seem to fit; once this
  // passes, at + 8 below cannot wrap.
  if (static_cast<uint64_t>(at) + 8 > size) return Fail(error, es, "frame %u: offset %u past the end", U(i), U(at));
  c.Seek(at);
  const uint32_t w = c.U32(), h = c.U32();
  // The side limit also refuses a width with SPRITE_FRAME_ALPHA set, so a loaded frame cannot pass
  // for one with an alpha plane.
  if (w == 0 || h == 0 || w > SPRITE_FRAME_SIDE_LIMIT || h > SPRITE_FRAME_SIDE_LIMIT)
    return Fail(error, es, "frame %u: bad size %u x %u", U(i), U(w), U(h));
  const uint64_t n = uint64_t{w} * h, data = at + 8;
  // A frame larger than its run stream could ever fill is refused before
  // anything is sized by it.
  if ((header & SPRITE_RLE) && n > MostRunPixels(size - data))
    return Fail(error, es, "frame %u: %u x %u pixels cannot come from a run stream of %llu bytes", U(i), U(w), U(h),
                L(size - data));
  *total += n;
  if (*total > SPRITE_BLOCK_PIXEL_LIMIT)
    return Fail(error, es, "frame %u: the frames hold %llu pixels, more than the limit of %u", U(i), L(*total),
                U(SPRITE_BLOCK_PIXEL_LIMIT));
  if (header & SPRITE_PALETTED) {
    if (data + 2 > size) return Fail(error, es, "frame %u: no colour count at %llu", U(i), L(data));
    const uint32_t colours = c.U16();
    // Two bytes a pixel, one index and one alpha: 4 x 4 with 3 colours needs 2 + 6 + 32 = 40
    // bytes.
    if (data + 2 + 2 * uint64_t{colours} + 2 * n > size)
      return Fail(error, es, "frame %u: %u colours pass the end", U(i), U(colours));
    c.Skip(2 * colours);
    for (uint64_t k = 0; k < n; ++k) {
      const uint32_t index = c.U8();
      if (index >= colours)
        return Fail(error, es, "frame %u: colour index %u past the palette of %u", U(i), U(index), U(colours));
    }
    return true;
  }
  if (header & SPRITE_RLE) {
    if (Rle16StreamLength(b + data, static_cast<uint32_t>(size - data), static_cast<uint32_t>(n)) == 0)
      return Fail(error, es, "frame %u: run stream at %llu passes the end", U(i), L(data));
    return true;
  }
  if (data + 2 * n > size) return Fail(error, es, "frame %u: %llu pixels pass the end", U(i), L(n));
  return true;
}

}  // namespace

// Follows DecodeRle16's rules without writing. An end word before limit still makes a whole stream
// and is counted, but one after the last pixel is not read: the words 3, v, 0xFFFF take 6 bytes
// with limit 5 and 4 with limit 3.
uint32_t Rle16StreamLength(const uint8_t* stream, uint32_t bytes, uint32_t limit) {
  ByteCursor c(stream, bytes);
  uint32_t written = 0;
  while (written < limit) {
    const uint16_t w = c.U16();
    if (c.Failed()) return 0;
    if (w == RLE16_END) return static_cast<uint32_t>(c.Tell());
    if (w < RLE16_LITERAL) {
      c.Skip(2);  // the run's value
      if (c.Failed()) return 0;
      written += w < limit - written ? w : limit - written;
    } else {
      for (uint32_t i = 0; i < (w & 0x7FFFu) && written < limit; ++i, ++written) {
        c.Skip(2);
        if (c.Failed()) return 0;
      }
    }
  }
  const uint32_t at = static_cast<uint32_t>(c.Tell());
  // Limit 0 reads nothing; answering 1 keeps that apart from the 0 of failure.
  return at > 0 ? at : 1;
}

int32_t CheckAnimationBlock(const uint8_t* block, uint32_t size, char* error, int32_t errorSize) {
  if (block == nullptr || size < 4) return Fail(error, errorSize, "header: %u bytes", U(size)), 0;
  const uint32_t header = ByteCursor(block, size).U32(), n = header & SPRITE_COUNT_MASK;
  if ((header & SPRITE_PALETTED) && (header & SPRITE_RLE))
    return Fail(error, errorSize, "header: paletted and run-length at once (%08x)", U(header)), 0;
  if (n == 0) return Fail(error, errorSize, "header: frame count 0"), 0;
  // In 32 bits the largest count, 0x3FFFFFFF, would make this sum wrap to 0 and pass.
  if (4 + 4 * uint64_t{n} > size) return Fail(error, errorSize, "header: %u frames pass the end", U(n)), 0;
  uint64_t total = 0;
  for (uint32_t i = 0; i < n; ++i)
    if (!CheckFrame(block, size, header, i, &total, error, errorSize)) return 0;
  return 1;
}

uint32_t AnimationFrameCount(const void* block) {
  return block ? BlockU32(static_cast<const uint8_t*>(block), 0) & SPRITE_COUNT_MASK : 0;
}

// The frame number must be below the count, which is not checked here. The view's data points into
// the block and is valid only while the block lives.
SpriteFrameView GetSpriteFrame(const uint8_t* block, uint32_t frame) {
  const uint32_t header = BlockU32(block, 0), at = BlockU32(block, 4 + 4 * frame);
  const uint32_t w = BlockU32(block, at);
  return SpriteFrameView{w & ~SPRITE_FRAME_ALPHA, BlockU32(block, at + 4), (w & SPRITE_FRAME_ALPHA) != 0,
                         (header & SPRITE_RLE) != 0, (header & SPRITE_PALETTED) != 0, block + at + 8};
}

PalettedFrame GetPalettedFrame(const SpriteFrameView& v) {
  // With 16 colours and 8 x 8 pixels, the indexes start 34 bytes into the data and the alpha 98.
  const uint32_t c = BlockU16(v.data, 0), n = v.width * v.height;
  const uint8_t* colours = v.data + 2;
  // The key the keyed blit leaves out is the frame's first word, its colour
  // count: kept as the sprite files were made for it.
  return PalettedFrame{v.width, v.height, c, colours, colours + 2 * c, colours + 2 * c + n, static_cast<uint16_t>(c)};
}

const uint16_t* SpriteFramePixels(const SpriteFrameView& v) {
  const uint32_t n = v.width * v.height;
  if (v.paletted) {
    PalettedFrame p = GetPalettedFrame(v);
    uint16_t* out = Scratch(n);
    for (uint32_t i = 0; i < n; ++i) out[i] = BlockU16(p.colours, 2u * p.indexes[i]);
    return out;
  }
  if (v.rle) {
    uint16_t* out = Scratch(n);
    // The block's size is not known here, so the length pass runs with no real byte bound, relying
    // on CheckFrame having found the stream's end inside the block.
    uint32_t got = DecodeRle16(v.data, Rle16StreamLength(v.data, 0xFFFFFFFFu, n), out, n);
    // A stream may stop early at its end word; without this, old scratch contents would show in
    // the remaining pixels.
    for (uint32_t i = got; i < n; ++i) out[i] = 0;
    return out;
  }
  // CheckFrame accepts odd offsets, and 16-bit reads need an even address.
  if (reinterpret_cast<uintptr_t>(v.data) % 2 == 0) return reinterpret_cast<const uint16_t*>(v.data);
  uint16_t* out = Scratch(n);
  std::memcpy(out, v.data, n * 2);
  return out;
}

uint8_t* MakeSpriteBlock(uint32_t count, const uint32_t* widths, const uint32_t* heights, const uint32_t* frameBytes,
                         uint32_t flags) {
  uint64_t total = 4 + 4 * uint64_t{count};
  // Data is padded to 4 bytes so that each frame starts aligned: two frames of 6 bytes start at 12
  // and 28 in a block of 44.
  for (uint32_t i = 0; i < count; ++i) total += 8 + ((uint64_t{frameBytes[i]} + 3) & ~uint64_t{3});
  // Callers size frames from checked blocks; a total past 32 bits is a fault.
  if (total > 0xFFFFFFFFu) FatalError("A sprite block of %llu bytes is too large.", L(total));
  const auto size = static_cast<uint32_t>(total);
  auto* block = static_cast<uint8_t*>(AllocateMemory(size));
  std::memset(block, 0, size);
  ByteWriter w(block, size);
  w.U32(count | flags);
  uint32_t at = 4 + 4 * count;
  for (uint32_t i = 0; i < count; ++i) {
    w.Seek(4 + 4 * i);
    w.U32(at);
    w.Seek(at);
    w.U32(widths[i]);
    w.U32(heights[i]);
    // Must round as the total did, or the last frame could pass the block's end.
    at += 8 + static_cast<uint32_t>((uint64_t{frameBytes[i]} + 3) & ~uint64_t{3});
  }
  return block;
}

uint8_t* SpriteFrameData(uint8_t* block, uint32_t frame) { return block + BlockU32(block, 4 + 4 * frame) + 8; }
