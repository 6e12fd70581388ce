/*
 * Writes 16-bit pixels as an uncompressed Targa image. Targa16Size is the common gate: its 0 marks
 * dimensions that cannot be stored, and both other functions stop on it. WriteTarga16File encodes
 * into a temporary heap buffer before it opens the file.
 */
#include "platform/targa_writer.h"

#include <cstdio>

#include "platform/memory.h"

namespace {

void PutU16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

}  // namespace

uint32_t Targa16Size(int32_t w, int32_t h) {
  // Width and height are stored as 16-bit fields, hence the upper limit.
  if (w < 1 || h < 1 || w > 65535 || h > 65535) return 0;
  // Computed in 64 bits because 65535 x 65535 x 2 does not fit in 32; the cap below keeps the
  // later int32_t cast positive.
  uint64_t size = TARGA_HEADER_BYTES + static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 2;
  return size > 0x7FFFFFFFu ? 0 : static_cast<uint32_t>(size);
}

uint32_t EncodeTarga16(const uint16_t* pixels, int32_t w, int32_t h, uint8_t* out, uint32_t outSize) {
  uint32_t size = Targa16Size(w, h);
  if (!pixels || !out || size == 0 || outSize < size) return 0;
  uint8_t* p = out;
  p[0] = 0;  // no ID field
  p[1] = 0;  // no colour map
  p[2] = 2;  // uncompressed true colour
  for (int i = 3; i < 8; ++i) p[i] = 0;  // no colour-map fields
  PutU16(p + 8, 0);                      // x origin
  PutU16(p + 10, 0);                     // y origin
  PutU16(p + 12, static_cast<uint32_t>(w));
  PutU16(p + 14, static_cast<uint32_t>(h));
  p[16] = 16;
  p[17] = 0x20;  // first row at the top
  p += TARGA_HEADER_BYTES;
  uint32_t count = static_cast<uint32_t>(w) * static_cast<uint32_t>(h);
  for (uint32_t i = 0; i < count; ++i, p += 2) PutU16(p, pixels[i]);
  return size;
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
      // Buffered bytes may reach the disk only at the close, so a failed close also counts as a
      // failed write.
      if (std::fclose(f) != 0) ok = 0;
    }
  }
  HeapFree(bytes);
  return ok;
}
