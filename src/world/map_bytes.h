// A checked little-endian cursor over the bytes of a map file. Every read past
// the end sets the sticky error flag and yields 0, so a reader can decode a
// record field by field and test the flag once.
#pragma once
#include <cstdint>
#include <cstring>

struct MapBytes {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  uint32_t position = 0;
  bool failed = false;

  MapBytes(const void* bytes, uint32_t n) : data(static_cast<const uint8_t*>(bytes)), size(n) {}

  uint32_t Remaining() const { return position <= size ? size - position : 0; }
  bool Has(uint32_t n) const { return Remaining() >= n; }

  bool Take(uint32_t n) {
    if (failed || !Has(n)) {
      failed = true;
      return false;
    }
    return true;
  }
  uint8_t U8() {
    if (!Take(1)) return 0;
    return data[position++];
  }
  uint16_t U16() {
    if (!Take(2)) return 0;
    uint16_t v = static_cast<uint16_t>(data[position] | (data[position + 1] << 8));
    position += 2;
    return v;
  }
  uint32_t U32() {
    if (!Take(4)) return 0;
    uint32_t v = static_cast<uint32_t>(data[position]) | (static_cast<uint32_t>(data[position + 1]) << 8) |
                 (static_cast<uint32_t>(data[position + 2]) << 16) |
                 (static_cast<uint32_t>(data[position + 3]) << 24);
    position += 4;
    return v;
  }
  int8_t I8() { return static_cast<int8_t>(U8()); }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32() {
    uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  void Bytes(void* out, uint32_t n) {
    if (!Take(n)) {
      std::memset(out, 0, n);
      return;
    }
    std::memcpy(out, data + position, n);
    position += n;
  }
  // n words at once: one bounds check for a whole pixel block.
  void U16s(uint16_t* out, uint32_t n) {
    if (n > 0x7FFFFFFFu || !Take(n * 2)) {
      std::memset(out, 0, static_cast<size_t>(n) * 2);
      failed = true;
      return;
    }
    const uint8_t* p = data + position;
    for (uint32_t i = 0; i < n; ++i) out[i] = static_cast<uint16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    position += n * 2;
  }
  void Skip(uint32_t n) {
    if (Take(n)) position += n;
  }
};
