/*
 * Turns 16-bit pixels into an uncompressed Targa, in memory or on disk. Targa16Size settles the
 * byte count first, and its 0 marks a refused size that both writers test before going on. The
 * file writer encodes into a temporary heap buffer, then writes that in one call.
 */
#include "targa_writer.h"

#include <cstdio>

#include "platform/files/byte_writer.h"
#include "platform/memory.h"

uint32_t Targa16Size(int32_t w, int32_t h) {
  if (w < 1 || h < 1 || w > 65535 || h > 65535) return 0;
  // Widened to 64 bits because 65535 x 65535 x 2 overflows 32; 640 x 480 gives 18 + 614400 =
  // 614418.
  uint64_t size = TARGA_HEADER_BYTES + static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 2;
  return size > 0x7FFFFFFFu ? 0 : static_cast<uint32_t>(size);
}

uint32_t EncodeTarga16(const uint16_t* pixels, int32_t w, int32_t h, uint8_t* out, uint32_t outSize) {
  uint32_t size = Targa16Size(w, h);
  if (!pixels || !out || size == 0 || outSize < size) return 0;
  ByteWriter out16(out, outSize);
  out16.U8(0);     // no ID field
  out16.U8(0);     // no colour map
  out16.U8(2);     // uncompressed true colour
  out16.Zeros(5);  // no colour-map fields
  out16.U16(0);    // x origin
  out16.U16(0);    // y origin
  out16.U16(static_cast<uint16_t>(w));
  out16.U16(static_cast<uint16_t>(h));
  out16.U8(16);
  out16.U8(0x20);  // first row at the top
  uint32_t count = static_cast<uint32_t>(w) * static_cast<uint32_t>(h);
  for (uint32_t i = 0; i < count; ++i) out16.U16(pixels[i]);
  return out16.Failed() ? 0 : size;
}

int32_t WriteTarga16File(const char* hostPath, const uint16_t* pixels, int32_t w, int32_t h) {
  uint32_t size = Targa16Size(w, h);
  if (!hostPath || size == 0) return 0;
  auto* bytes = static_cast<uint8_t*>(HeapAllocate(static_cast<int32_t>(size)));
  if (!bytes) return 0;
  int32_t ok = 0;
  if (EncodeTarga16(pixels, w, h, bytes, size) == size) {
    if (FILE* f = std::fopen(hostPath, "wb")) {
      ok = std::fwrite(bytes, 1, size, f) == size ? 1 : 0;
      // Buffered bytes may only reach the disk at close, so a failed close also fails the write.
      if (std::fclose(f) != 0) ok = 0;
    }
  }
  HeapFree(bytes);
  return ok;
}
