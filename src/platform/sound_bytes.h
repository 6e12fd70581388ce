// A checked little-endian cursor over sound file bytes: every read is bounded
// by the bytes there, and a read past the end sets a sticky error flag and
// yields 0.
#pragma once
#include <cstdint>

struct SoundByteCursor {
  const uint8_t* data;
  uint32_t size;
  uint32_t position;
  bool failed;
};

SoundByteCursor MakeSoundCursor(const uint8_t* data, uint32_t size);
uint16_t ReadSoundU16(SoundByteCursor* c);
uint32_t ReadSoundU32(SoundByteCursor* c);
// Moves the cursor by n bytes; fails when fewer are left.
void SkipSoundBytes(SoundByteCursor* c, uint32_t n);
// True when the next four bytes equal tag (and consumes them).
bool ReadSoundTag(SoundByteCursor* c, const char tag[4]);
uint32_t SoundBytesLeft(const SoundByteCursor* c);

void PutSoundU16(uint8_t* p, uint16_t v);
void PutSoundU32(uint8_t* p, uint32_t v);
