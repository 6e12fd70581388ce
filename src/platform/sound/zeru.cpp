/*
 * Loads ZERU files and builds the same kind of block from sounds made in memory. Either way the
 * block has a 14-byte header, the data right behind it and zeroed slack at the end, so
 * ReadVagHeader serves both. LoadVagFile reads the file 14 bytes into its block, then either
 * slides a file with its own header to the front or fills the gap with a made-up one.
 */
#include "zeru.h"

#include <cstdio>
#include <cstring>

#include "platform/files/byte_cursor.h"
#include "platform/files/byte_writer.h"
#include "platform/files/files.h"
#include "platform/memory.h"
#include "sound.h"

namespace {

char gVagProblem[320];

uint8_t* Refuse(uint8_t* block, const char* name, const char* why, uint32_t value) {
  std::snprintf(gVagProblem, sizeof gVagProblem, "%s: %s (%u)", name, why, value);
  FreeMemory(block);
  return nullptr;
}

// A file without the magic is raw mono ADPCM: it gets a header in front, whose
// first four bytes stay the file's own first bytes.
void PutRawHeader(uint8_t* block, uint32_t size) {
  // Zeroing leaves rate 0 (the default) and stereo 0 (mono); only the data length is filled in
  // below.
  std::memset(block, 0, ZERU_HEADER_SIZE);
  std::memcpy(block, block + ZERU_HEADER_SIZE, size < 4 ? size : 4);
  ByteWriter w(block, ZERU_HEADER_SIZE);
  w.Seek(4);
  w.U32(size);
}

}  // namespace

bool ParseZeruHeader(const uint8_t* bytes, uint32_t size, ZeruHeader* out) {
  ByteCursor c(bytes, size);
  if (!c.TagIs("ZERU")) return false;
  out->dataBytes = c.U32();
  out->rate = c.U32();
  out->stereo = c.U16();
  // Bytes after the data are accepted: a 114-byte file may claim up to 100 data bytes, but not
  // 101.
  return !c.Failed() && out->dataBytes <= c.Remaining();
}

ZeruHeader ReadVagHeader(const uint8_t* block) {
  ZeruHeader h{};
  ByteCursor c(block, ZERU_HEADER_SIZE);
  // Steps over the tag without testing it, since a raw file's block holds its own first bytes
  // there.
  c.Seek(4);
  h.dataBytes = c.U32();
  h.rate = c.U32();
  h.stereo = c.U16();
  return h;
}

void WriteZeruHeader(uint8_t* out, const ZeruHeader& header) {
  ByteWriter w(out, ZERU_HEADER_SIZE);
  w.Bytes("ZERU", 4);
  w.U32(header.dataBytes);
  w.U32(header.rate);
  w.U16(header.stereo);
}

uint8_t* LoadVagFile(const char* name) {
  gVagProblem[0] = 0;
  if (!gSoundOn) return nullptr;
  uint32_t size = GetDataFileSize(name);
  if (size == 0 || size > 0x7FFFFFF0u) return nullptr;
  uint8_t* block = static_cast<uint8_t*>(AllocateMemory(size + ZERU_BLOCK_SLACK));
  std::memset(block, 0, size + ZERU_BLOCK_SLACK);
  if (ReadWholeFile(name, block + ZERU_HEADER_SIZE) != size)
    return Refuse(block, name, "cannot be read whole, bytes expected", size);
  if (size >= 4 && std::memcmp(block + ZERU_HEADER_SIZE, "ZERU", 4) == 0) {
    ZeruHeader h;
    if (!ParseZeruHeader(block + ZERU_HEADER_SIZE, size, &h)) {
      // A file shorter than the header has no full count to report, so 0 is shown.
      uint32_t claimed = size >= ZERU_HEADER_SIZE ? ReadVagHeader(block + ZERU_HEADER_SIZE).dataBytes : 0;
      return Refuse(block, name, "ZERU data length past the end of the file", claimed);
    }
    // Source and target overlap, hence memmove; the clearing after it wipes the stale tail left by
    // the slide.
    std::memmove(block, block + ZERU_HEADER_SIZE, size);
    std::memset(block + size, 0, ZERU_BLOCK_SLACK);
    return block;
  }
  PutRawHeader(block, size);
  return block;
}

const char* GetVagLoadProblem() { return gVagProblem; }

uint8_t* BuildZeruBlock(const ZeruHeader& header, const uint8_t* data) {
  uint32_t size = ZERU_HEADER_SIZE + header.dataBytes;
  uint8_t* block = static_cast<uint8_t*>(AllocateMemory(size + ZERU_BLOCK_SLACK));
  std::memset(block, 0, size + ZERU_BLOCK_SLACK);
  WriteZeruHeader(block, header);
  if (header.dataBytes) std::memcpy(block + ZERU_HEADER_SIZE, data, header.dataBytes);
  return block;
}
