// The 16-bit run-length stream of .TGC pictures and sprite frames.
#include <vector>

#include "fuzz_support.h"
#include "../../src/platform/graphics/rle16.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the picture size, the rest is the stream.
  uint32_t limit = (static_cast<uint32_t>(data[0]) << 8 | data[1]) & 0x3FFF;
  std::vector<uint16_t> picture(limit);
  DecodeRle16(data + 2, static_cast<uint32_t>(size - 2), picture.data(), limit);
  return 0;
}
