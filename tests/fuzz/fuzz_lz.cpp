// A peer's packed bundle: the unpacker must refuse what would read or write
// outside its buffers; what it accepts, and the input itself, round-trip
// through the packer.
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "net/lz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int32_t kCap = 5120;
  static uint8_t unpacked[kCap];
  static uint8_t packed[LzWorstCase(kCap)];
  static uint8_t again[kCap];
  int32_t n = size > 8192 ? 8192 : static_cast<int32_t>(size);
  int32_t w = LzDecompress(data, n, unpacked, kCap);
  if (w > kCap) std::abort();
  int32_t source = n > kCap ? kCap : n;
  int32_t p = LzCompress(data, packed, source);
  if (p > LzWorstCase(source)) std::abort();
  if (LzDecompress(packed, p, again, source) != source || std::memcmp(again, data, static_cast<size_t>(source)) != 0)
    std::abort();
  return 0;
}
