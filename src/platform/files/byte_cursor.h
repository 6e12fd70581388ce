// The one reader of little-endian bytes from files, save games and peers.
// Every read is bounded by the bytes there: a read, skip or seek past the end
// reads nothing, yields 0 (or zero-filled bytes) and sets a sticky error flag,
// so a reader decodes a record field by field in file order and tests the
// flag once. Nothing the bytes say can move the cursor outside them.
#pragma once
#include <cstddef>
#include <bit>
#include <cstdint>
#include <cstring>

class ByteCursor {
 public:
  ByteCursor() = default;
  // A null pointer is an empty cursor whatever the size.
  ByteCursor(const void* bytes, size_t size)
      : data_(static_cast<const uint8_t*>(bytes)), size_(bytes != nullptr ? size : 0) {}

  uint8_t U8() { return Want(1) ? data_[at_++] : 0; }
  uint16_t U16() {
    if (!Want(2)) return 0;
    const uint8_t* p = data_ + at_;
    at_ += 2;
    return static_cast<uint16_t>(p[0] | p[1] << 8);
  }
  uint32_t U32() {
    if (!Want(4)) return 0;
    const uint8_t* p = data_ + at_;
    at_ += 4;
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
  }
  int8_t I8() { return static_cast<int8_t>(U8()); }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32() {
    const uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }

  // n bytes as they are; zero-filled when fewer are left.
  void Bytes(void* out, size_t n) {
    if (!Want(n)) {
      if (n) std::memset(out, 0, n);
      return;
    }
    if (n) std::memcpy(out, data_ + at_, n);
    at_ += n;
  }
  // n words with one bounds check (a whole pixel block); zero-filled when
  // fewer are left.
  void U16s(uint16_t* out, size_t n) {
    if (n > (SIZE_MAX >> 1)) {
      failed_ = true;  // no buffer holds that many words: nothing is written
      return;
    }
    if (!Want(n * 2)) {
      if (n) std::memset(out, 0, n * 2);
      return;
    }
    const uint8_t* p = data_ + at_;
    // On a little-endian host the words are the bytes as they lie: one copy
    // (pictures are read this way, a row at a time).
    if constexpr (std::endian::native == std::endian::little) {
      if (n) std::memcpy(out, p, n * 2);
    } else {
      for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint16_t>(p[2 * i] | p[2 * i + 1] << 8);
    }
    at_ += n * 2;
  }
  // True when the next four bytes are tag; they are consumed either way.
  bool TagIs(const char tag[4]) {
    if (!Want(4)) return false;
    const bool same = std::memcmp(data_ + at_, tag, 4) == 0;
    at_ += 4;
    return same;
  }
  // The next n bytes in place, the cursor moving past them; null (and the
  // flag set) when fewer are left.
  const uint8_t* Take(size_t n) {
    if (!Want(n) || data_ == nullptr) return nullptr;
    const uint8_t* p = data_ + at_;
    at_ += n;
    return p;
  }
  // The next n bytes as a cursor of their own, this one staying where it is;
  // a failed, empty cursor when fewer are left.
  ByteCursor Ahead(size_t n) const {
    if (failed_ || size_ - at_ < n) {
      ByteCursor none;
      none.failed_ = true;
      return none;
    }
    return ByteCursor(data_ + at_, n);
  }

  void Skip(size_t n) {
    if (Want(n)) at_ += n;
  }
  // To an absolute offset; the end itself is allowed, past it fails.
  void Seek(size_t offset) {
    if (failed_ || offset > size_) {
      failed_ = true;
      return;
    }
    at_ = offset;
  }

  size_t Tell() const { return at_; }
  size_t Size() const { return size_; }
  // Bytes left to read; none once the cursor has failed.
  size_t Remaining() const { return failed_ ? 0 : size_ - at_; }
  bool Has(size_t n) const { return Remaining() >= n; }
  bool Failed() const { return failed_; }
  // A reader that finds a field unsound fails the cursor as a short read does.
  void Fail() { failed_ = true; }

 private:
  bool Want(size_t n) {
    if (failed_ || size_ - at_ < n) {
      failed_ = true;
      return false;
    }
    return true;
  }

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t at_ = 0;  // never above size_
  bool failed_ = false;
};
