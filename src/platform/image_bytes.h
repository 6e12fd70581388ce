// A checked little-endian cursor over picture bytes: every read is bounded by
// the bytes actually there, and a read past the end sets a sticky error flag
// and yields 0.
#pragma once
#include <cstdint>

struct ImageByteCursor {
  const uint8_t* bytes;
  uint32_t size;
  uint32_t at;
  bool failed;
};

inline ImageByteCursor MakeImageByteCursor(const void* bytes, uint32_t size) {
  return ImageByteCursor{static_cast<const uint8_t*>(bytes), bytes ? size : 0, 0, false};
}

inline uint32_t CursorRemaining(const ImageByteCursor& c) { return c.size - c.at; }

inline uint8_t ReadU8(ImageByteCursor& c) {
  if (c.failed || c.at >= c.size) {
    c.failed = true;
    return 0;
  }
  return c.bytes[c.at++];
}

inline uint16_t ReadU16(ImageByteCursor& c) {
  if (c.failed || c.size - c.at < 2) {
    c.failed = true;
    return 0;
  }
  uint16_t v = static_cast<uint16_t>(c.bytes[c.at] | (c.bytes[c.at + 1] << 8));
  c.at += 2;
  return v;
}

inline void SkipBytes(ImageByteCursor& c, uint32_t n) {
  if (c.failed || c.size - c.at < n) {
    c.failed = true;
    return;
  }
  c.at += n;
}

// Moves to an absolute offset; past the end fails.
inline void SeekTo(ImageByteCursor& c, uint32_t offset) {
  if (c.failed || offset > c.size) {
    c.failed = true;
    return;
  }
  c.at = offset;
}
