// The sound converter's list file (sounds.lst in the working folder), and the
// file-type test with its path rewrite on each of its lines.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "../../src/platform/sound/vag_utility.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  WriteFuzzFile("data/sounds/explode.VAG", std::string_view("ZERU\0\0\0\0\0\0\0\0\0\0", 14));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("sounds.lst", data, size);
  RunRejecting([] { ReadSoundList("sounds.lst"); });
  const std::string text = FuzzText(data, size);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    char path[256];
    const std::string line = text.substr(start, end - start);
    std::snprintf(path, sizeof path, "%s", line.c_str());
    GetFileTypeIndex(path, sizeof path);
    start = end + 1;
  }
  FreeSoundList();
  EndFuzzRun();
  return 0;
}
