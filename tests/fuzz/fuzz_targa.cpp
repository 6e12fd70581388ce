// Targa and .TGC pictures: the loader (a .tga of the input, then a .TGC of it)
// and the in-memory readers.
#include "fuzz_support.h"
#include "../../src/platform/graphics/image.h"
#include "../../src/platform/graphics/targa.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint32_t n = static_cast<uint32_t>(size);
  RunRejecting([&] {
    ImageRecord image{};
    ParseTargaInMemory(data, n, &image);
    ParseTgcInMemory(data, n, &image);
    ConvertTargaTo555(data, n, 37, 23);
  });
  WriteFuzzFile("data/pic.tga", data, size);
  RunRejecting([] {
    ImageRecord image{};
    LoadTarga("data\\pic.tga", &image);
  });
  WriteFuzzFile("data/comp.TGC", data, size);
  RunRejecting([] {
    ImageRecord image{};
    LoadTarga("data\\comp.tga", &image);
  });
  EndFuzzRun();
  return 0;
}
