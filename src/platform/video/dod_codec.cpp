/*
 * Unpacks the frames of both .dod codecs into 16-bit pixels. Palette frames go through a
 * PixelSink, which holds the write position and tests each step before it writes; block frames
 * first unpack two byte planes with DecodeDodPlane and then build their pixels from them. Neither
 * path clears the picture, and a plane of unchanged size is kept, so skipped parts show what the
 * last decoded frame left there. A refusal fills the caller's DodError through Refuse and ends the
 * decoding.
 */
#include "dod_codec.h"

#include <cstdio>
#include <cstring>

#include "platform/files/byte_cursor.h"
#include "platform/memory.h"

namespace {

// Returns false so that a caller can refuse and leave in one statement. The format is always given
// two numbers; a message with a single number to show ends in %.0u and passes 0, which prints
// nothing.
bool Refuse(DodError* error, const char* format, uint32_t a, uint32_t b) {
  std::snprintf(error->text, sizeof error->text, format, a, b);
  return false;
}

// The pixel writer of the palette codecs: every step is tested against the
// picture before it writes.
struct PixelSink {
  uint16_t* picture;
  uint32_t pixels;
  // The next pixel to write. It moves only after Room has agreed, so it never exceeds pixels and
  // the subtraction in Room cannot wrap.
  uint32_t p;
  DodError* error;

  bool Room(uint32_t n, const char* what) {
    if (n > pixels - p) return Refuse(error, what, p, n);
    return true;
  }
  bool Skip(uint32_t n) {
    if (!Room(n, "a skip at pixel %u of %u pixels runs past the picture")) return false;
    p += n;
    return true;
  }
  bool Run(uint32_t n, uint16_t colour) {
    if (!Room(n, "a run at pixel %u of %u pixels runs past the picture")) return false;
    for (uint32_t i = 0; i < n; ++i) picture[p + i] = colour;
    p += n;
    return true;
  }
  // Pairs of pixels front to back (each pair read before it is written),
  // then a last single pixel: an overlapping source repeats as the file's
  // own writer meant.
  bool Copy(uint32_t n, uint32_t back) {
    if (!Room(n, "a copy at pixel %u of %u pixels runs past the picture")) return false;
    if (back > p) return Refuse(error, "a copy at pixel %u reaches %u pixels back, before the picture", p, back);
    uint16_t* to = picture + p;
    const uint16_t* from = picture + (p - back);
    uint32_t i = 0;
    // With back 2, A B before p and n 5, the result is A B A B A: later pairs read what earlier
    // ones wrote. With back 1 the second pixel of a pair is read before the first is written, so
    // it takes the old pixel at p; a pixel-by-pixel loop would give another picture.
    for (; i + 1 < n; i += 2) {
      uint16_t a = from[i], b = from[i + 1];
      to[i] = a;
      to[i + 1] = b;
    }
    if (i < n) to[i] = from[i];
    p += n;
    return true;
  }
  bool Literal(ByteCursor* in, uint32_t n, const uint16_t* palette) {
    if (!Room(n, "literal pixels at %u of %u pixels run past the picture")) return false;
    // An index is one byte, so the palette must hold 256 entries; no further test of the index is
    // needed.
    const uint8_t* indexes = in->Take(n);
    if (!indexes) return Refuse(error, "literal pixels at %u want %u indexes past the frame data", p, n);
    for (uint32_t i = 0; i < n; ++i) picture[p + i] = palette[indexes[i]];
    p += n;
    return true;
  }
};

// Has to be asked after the operands are read and before they are used, so that values read past
// the end never reach the picture.
bool RanOut(const ByteCursor& in, DodError* error, uint32_t p) {
  if (!in.Failed()) return false;
  Refuse(error, "the frame data ends inside an operation at pixel %u%.0u", p, 0);
  return true;
}

// One plane operation past the plane writes nothing.
bool Fits(uint32_t p, uint32_t n, uint32_t size) { return n != 0 && n <= size - p; }

}  // namespace

void FreeDodPlanes(DodPlanes* planes) {
  FreeMemory(planes->dictionary);
  FreeMemory(planes->index);
  // With the sizes at 0, SizePlane makes and clears new planes for the next block frame, so
  // nothing carries over from one video to another.
  planes->dictionarySize = planes->indexSize = 0;
}

bool DecodeDodFrame(const uint8_t* data, uint32_t size, const uint16_t* palette, uint16_t* picture,
                    uint32_t pixels, DodError* error) {
  error->text[0] = 0;
  ByteCursor in(data, size);
  PixelSink out{picture, pixels, 0, error};
  // Example: 03 05 FF 02 82 01 07 FF 00 writes three pixels of colour 5, skips two, writes colours
  // 1 and 7, and ends with p at 7.
  for (;;) {
    uint8_t op = in.U8();
    if (in.Failed()) return Refuse(error, "the frame data ends at pixel %u without its end mark%.0u", out.p, 0);
    bool good;
    if (op == 0xFF) {
      uint8_t n = in.U8();
      if (RanOut(in, error, out.p)) return false;
      // The end mark is good even when the picture is not full; the remaining pixels keep their
      // old values.
      if (n == 0) return true;
      good = out.Skip(n);
    } else if (op == 0xFE) {
      uint8_t n = in.U8();
      uint16_t back = in.U16();
      if (RanOut(in, error, out.p)) return false;
      good = out.Copy(n, back);
    } else if (op < 0x80) {
      uint8_t colour = in.U8();
      if (RanOut(in, error, out.p)) return false;
      good = out.Run(op, palette[colour]);  // a run of 0 writes nothing
    } else {
      // FE and FF were taken above, so op is 80 to FD here and a literal holds 0 to 125 pixels.
      good = out.Literal(&in, op - 0x80u, palette);
    }
    if (!good) return false;
  }
}

bool DecodeDodFrameCO2(const uint8_t* data, uint32_t size, const uint16_t* palette, uint16_t* picture,
                       uint32_t pixels, DodError* error) {
  error->text[0] = 0;
  ByteCursor in(data, size);
  // Passes over the three bytes of the CO2 mark without testing them; DecodeDodPaletteFrame has
  // done that, and a direct caller must supply data that has them.
  in.Skip(3);
  PixelSink out{picture, pixels, 0, error};
  for (;;) {
    uint8_t op = in.U8();
    if (in.Failed()) return Refuse(error, "the frame data ends at pixel %u without its end mark%.0u", out.p, 0);
    bool good;
    if (op == 0xFF) {
      uint16_t n = in.U16();
      if (RanOut(in, error, out.p)) return false;
      if (n == 0) return true;
      good = out.Skip(n);
    } else if (op == 0xFE) {
      // The copy count stays 8 bits wide in this form too, so one copy moves at most 255 pixels.
      uint8_t n = in.U8();
      uint16_t back = in.U16();
      if (RanOut(in, error, out.p)) return false;
      good = out.Copy(n, back);
    } else if (op == 0x80) {
      uint16_t n = in.U16();
      if (RanOut(in, error, out.p)) return false;
      good = out.Literal(&in, n, palette);
    } else if (op == 0x01) {
      uint16_t n = in.U16();
      uint8_t colour = in.U8();
      if (RanOut(in, error, out.p)) return false;
      good = out.Run(n, palette[colour]);
    } else {
      return true;  // any other byte ends the frame
    }
    if (!good) return false;
  }
}

bool DecodeDodPaletteFrame(const uint8_t* data, uint32_t size, const uint16_t* palette, uint16_t* picture,
                           uint32_t pixels, DodError* error) {
  // In the plain form these bytes would start with a run of 67 pixels of colour 79, so the mark
  // has to be looked for first. The size test keeps the comparison inside short data.
  if (size >= 3 && std::memcmp(data, "CO2", 3) == 0)
    return DecodeDodFrameCO2(data, size, palette, picture, pixels, error);
  return DecodeDodFrame(data, size, palette, picture, pixels, error);
}

bool DecodeDodPlane(const uint8_t* data, uint32_t size, uint8_t* plane, uint32_t planeSize, DodError* error) {
  error->text[0] = 0;
  ByteCursor in(data, size);
  uint32_t p = 0;
  for (;;) {
    uint8_t op = in.U8();
    if (in.Failed()) return Refuse(error, "a plane's data ends at byte %u of %u without its end mark", p, planeSize);
    if (op >= 0x80) {
      uint32_t k = op - 0x80u;
      if (k == 0) return true;
      // The k bytes are the literal's own, taken even when they cannot be written.
      const uint8_t* bytes = in.Take(k);
      if (!bytes) return Refuse(error, "a plane literal at byte %u wants %u bytes past the data", p, k);
      // An operation that does not fit leaves p where it was, so the next one is tried at the same
      // byte. This also keeps p within planeSize, which the subtraction in Fits relies on.
      if (Fits(p, k, planeSize)) {
        std::memcpy(plane + p, bytes, k);
        p += k;
      }
    } else if (op == 0x7E) {
      uint16_t n = in.U16();
      // Leaves the loop for the refusal below it, before the incomplete count is used.
      if (in.Failed()) break;
      if (Fits(p, n, planeSize)) p += n;
    } else if (op == 0x7F) {
      uint8_t v = in.U8();
      uint16_t n = in.U16();
      if (in.Failed()) break;
      if (Fits(p, n, planeSize)) {
        std::memset(plane + p, v, n);
        p += n;
      }
    } else {
      // The distance has its high byte first: 01 02 reaches 258 bytes back. As op is below 7E
      // here, the farthest reach is 7DFF, or 32255 bytes.
      uint32_t back = static_cast<uint32_t>(op) << 8 | in.U8();
      uint16_t n = in.U16();
      if (in.Failed()) break;
      if (Fits(p, n, planeSize) && back <= p) {
        for (uint32_t i = 0; i < n; ++i) plane[p + i] = plane[p - back + i];  // byte by byte: overlap repeats
        p += n;
      }
    }
  }
  return Refuse(error, "a plane's data ends inside an operation at byte %u of %u", p, planeSize);
}

namespace {

// Makes the plane the size the frame says, cleared when it changes size.
void SizePlane(uint8_t** plane, uint32_t* have, uint32_t want) {
  // The old bytes must survive here, since skips in the next packed plane leave them standing and
  // copies may read them.
  if (*plane && *have == want) return;
  FreeMemory(*plane);
  *plane = static_cast<uint8_t*>(AllocateMemory(want));
  std::memset(*plane, 0, want);
  *have = want;
}

}  // namespace

bool DecodeDodBlockFrame(const uint8_t* data, uint32_t size, DodPlanes* planes, uint16_t* picture, uint32_t width,
                         uint32_t height, DodError* error) {
  error->text[0] = 0;
  ByteCursor in(data, size);
  uint32_t w = in.U16(), h = in.U16(), block = in.U16(), colours = in.U16();
  uint32_t dictionarySize = in.U32(), indexSize = in.U32(), indexOffset = in.U32();
  if (in.Failed()) return Refuse(error, "a block frame of %u bytes is shorter than its %u-byte head", size, 20);
  if (w != width || h != height) return Refuse(error, "a block frame of %u x %u does not fit the video's picture", w, h);
  if (block == 0) return Refuse(error, "a block frame has block size %u%.0u", block, 0);
  if (colours == 0 || colours > 16) return Refuse(error, "a block frame has %u colours a block (1..16)%.0u", colours, 0);
  // Rounded up, so a partial block at the right or bottom edge has its own colours. A 10 x 6
  // picture with block side 4 and 4 colours has 3 x 2 blocks, a dictionary of 48 bytes and an
  // index plane of 6 rows of 5 bytes.
  const uint32_t across = (w + block - 1) / block, down = (h + block - 1) / block;
  const uint32_t rowBytes = (w + 1) / 2;
  if (dictionarySize != across * down * colours * 2)
    return Refuse(error, "a block frame's dictionary plane of %u bytes does not hold %u blocks", dictionarySize,
                  across * down);
  if (indexSize != rowBytes * h)
    return Refuse(error, "a block frame's index plane of %u bytes does not hold %u rows", indexSize, h);
  // Cannot wrap: the 20 bytes of the head were read without failing.
  const uint32_t body = size - DOD_BLOCK_HEADER_BYTES;
  if (indexOffset > body)
    return Refuse(error, "a block frame's index plane starts at %u, past its %u bytes", indexOffset, body);
  SizePlane(&planes->dictionary, &planes->dictionarySize, dictionarySize);
  SizePlane(&planes->index, &planes->indexSize, indexSize);
  const uint8_t* packed = data + DOD_BLOCK_HEADER_BYTES;
  // The dictionary's data is cut off at indexOffset, so it cannot run on into the index plane's.
  // Both planes are unpacked before the first pixel is written, so a refusal here leaves the
  // picture untouched.
  if (!DecodeDodPlane(packed, indexOffset, planes->dictionary, dictionarySize, error)) return false;
  if (!DecodeDodPlane(packed + indexOffset, body - indexOffset, planes->index, indexSize, error)) return false;
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* row = planes->index + y * rowBytes;
    // Every row of a block row starts again at the same dictionary entries; the inner loop then
    // moves on by one block's colours at a time.
    const uint8_t* blockColours = planes->dictionary + (y / block) * across * colours * 2;
    uint16_t* out = picture + y * w;
    for (uint32_t x0 = 0; x0 < w; x0 += block, blockColours += colours * 2) {
      const uint32_t x1 = x0 + block < w ? x0 + block : w;
      for (uint32_t x = x0; x < x1; ++x) {
        const uint8_t pair = row[x >> 1];
        // A byte 3A gives index 3 to the even column and 10 to the odd one.
        const uint32_t index = (x & 1) ? pair & 15u : pair >> 4u;
        // Four bits can say up to 15 while a block may have fewer colours; without this test the
        // read would go into the next block's entries or past the plane.
        if (index >= colours)
          return Refuse(error, "a block pixel's index %u is past its block's %u colours", index, colours);
        const uint8_t* c = blockColours + index * 2;
        out[x] = static_cast<uint16_t>(c[0] | c[1] << 8);
      }
    }
  }
  return true;
}
