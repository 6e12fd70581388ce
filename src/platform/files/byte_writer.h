// The one writer of little-endian bytes, the mirror of ByteCursor: fields are
// put in file order, one call per field, as the reader takes them.
//   - Over a fixed buffer, a write that does not fit whole writes nothing and
//     sets a sticky overflow flag; every later write is refused as well.
//   - Over a growing vector, writing starts at the vector's end and the vector
//     grows as needed; after a Seek back, writes replace what is there (to
//     fill in a length or an offset once it is known).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class ByteWriter {
 public:
  ByteWriter(void* buffer, size_t size)
      : fixed_(static_cast<uint8_t*>(buffer)), size_(buffer != nullptr ? size : 0) {}
  explicit ByteWriter(std::vector<uint8_t>* grow) : grow_(grow), at_(grow->size()) {}

  void U8(uint8_t v) {
    if (uint8_t* p = Room(1)) p[0] = v;
  }
  void U16(uint16_t v) {
    if (uint8_t* p = Room(2)) p[0] = static_cast<uint8_t>(v), p[1] = static_cast<uint8_t>(v >> 8);
  }
  void U32(uint32_t v) {
    if (uint8_t* p = Room(4))
      for (int32_t i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
  }
  void I8(int8_t v) { U8(static_cast<uint8_t>(v)); }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    U32(bits);
  }
  void Bytes(const void* bytes, size_t n) {
    uint8_t* p = Room(n);
    if (p && n) std::memcpy(p, bytes, n);
  }
  void Zeros(size_t n) {
    uint8_t* p = Room(n);
    if (p && n) std::memset(p, 0, n);
  }

  // To an absolute offset within what is written (the buffer's size for a
  // fixed buffer, the vector's size for a growing one); past it fails.
  void Seek(size_t offset) {
    if (failed_ || offset > Limit()) {
      failed_ = true;
      return;
    }
    at_ = offset;
  }
  size_t Tell() const { return at_; }
  bool Failed() const { return failed_; }

 private:
  size_t Limit() const { return grow_ != nullptr ? grow_->size() : size_; }

  // Where the next n bytes go, or null (with the flag set) when they cannot.
  uint8_t* Room(size_t n) {
    if (failed_) return nullptr;
    if (grow_ != nullptr) {
      if (n > grow_->max_size() - at_) {
        failed_ = true;
        return nullptr;
      }
      if (at_ + n > grow_->size()) grow_->resize(at_ + n);
      uint8_t* p = grow_->data() + at_;
      at_ += n;
      return p;
    }
    if (size_ - at_ < n) {
      failed_ = true;
      return nullptr;
    }
    if (fixed_ == nullptr) return nullptr;  // no buffer: only empty writes got here
    uint8_t* p = fixed_ + at_;
    at_ += n;
    return p;
  }

  uint8_t* fixed_ = nullptr;
  size_t size_ = 0;
  std::vector<uint8_t>* grow_ = nullptr;
  size_t at_ = 0;  // never above Limit()
  bool failed_ = false;
};
