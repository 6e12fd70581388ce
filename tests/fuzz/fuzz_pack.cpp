// The data pack: its directory, then every entry read whole, by its head and
// line by line.
#include <vector>

#include "fuzz_support.h"
#include "../../src/platform/files/files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("data/bigfile.dat", data, size);
  RunRejecting([] {
    OpenPackFile("data\\bigfile.dat");
    // The count comes from the input's directory, so 64 caps the work per run.
    for (int32_t i = 0; i < gPack.count && i < 64; ++i) {
      const char* name = gPack.entries[i].name;
      uint32_t n = GetDataFileSize(name);
      // A size of 1048576 or more gives an empty buffer and skips the whole read, so a huge size
      // in the directory costs no allocation; the two reads below still run.
      std::vector<uint8_t> bytes(n < (1u << 20) ? n : 0);
      if (!bytes.empty()) ReadWholeFile(name, bytes.data(), n);
      uint8_t head[16];
      ReadFileHead(name, head, sizeof head);
      if (FILE* f = OpenDataFile(name, "rb")) {
        char line[64];
        while (ReadTextLine(line, sizeof line, f)) {
        }
        CloseDataFile(f);
      }
    }
  });
  ClosePackFile();
  EndFuzzRun();
  return 0;
}
