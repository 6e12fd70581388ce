/*
 * Reads and writes little-endian values in sound data byte by byte, so the host's byte order does
 * not matter. Each read asks Take for room first and moves the position only when granted, which
 * keeps position within size.
 */
#include "platform/sound_bytes.h"

#include <cstring>

SoundByteCursor MakeSoundCursor(const uint8_t* data, uint32_t size) {
  // Null data gets size 0, so a read from it fails instead of touching the pointer.
  return SoundByteCursor{data, data ? size : 0, 0, false};
}

uint32_t SoundBytesLeft(const SoundByteCursor* c) { return c->failed ? 0 : c->size - c->position; }

namespace {
// Checks without moving. With 3 bytes left a U32 read fails, and a U16 read after it yields 0 too.
bool Take(SoundByteCursor* c, uint32_t n) {
  if (c->failed || SoundBytesLeft(c) < n) {
    c->failed = true;
    return false;
  }
  return true;
}
}  // namespace

uint16_t ReadSoundU16(SoundByteCursor* c) {
  if (!Take(c, 2)) return 0;
  const uint8_t* p = c->data + c->position;
  c->position += 2;
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ReadSoundU32(SoundByteCursor* c) {
  if (!Take(c, 4)) return 0;
  const uint8_t* p = c->data + c->position;
  c->position += 4;
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void SkipSoundBytes(SoundByteCursor* c, uint32_t n) {
  if (Take(c, n)) c->position += n;
}

bool ReadSoundTag(SoundByteCursor* c, const char tag[4]) {
  if (!Take(c, 4)) return false;
  bool same = std::memcmp(c->data + c->position, tag, 4) == 0;
  c->position += 4;
  return same;
}

void PutSoundU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void PutSoundU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
