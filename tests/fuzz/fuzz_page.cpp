// Page scripts: reading passes over the page as its own file, with the
// pictures the sample pages name present, until the page run would end or
// the file is read to its end; then the page is freed.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "mission/keyword_file.h"
#include "../../src/shell/pages/page_script.h"

namespace {

// A 2 x 2 16-bit Targa, top row first.
std::string TinyTarga() {
  std::string t(18, '\0');
  t[2] = 2;
  t[12] = 2;
  t[14] = 2;
  t[16] = 16;
  t[17] = 0x20;
  t += std::string(8, '\x11');
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  const std::string tga = TinyTarga();
  for (const char* name : {"menuback", "button", "buttonlit", "preview"})
    WriteFuzzFile(std::string("data/idc/art/") + name + ".tga", tga);
  WriteFuzzFile("data/idc/gamesel/page1.swt", "WAIT_FOREVER\r\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("data/idc/fuzz.swt", data, size);
  const bool returned = RunRejecting([] {
    CopyBounded(gPageFolder, "data\\idc\\", PAGE_PATH_SIZE);
    CopyBounded(gCurrentPagePath, "data\\idc\\fuzz.swt", PAGE_PATH_SIZE);
    gJumpSearching = 0;
    if (!OpenPageFile()) return;
    // A page may wait many times; a few passes read what a run would read.
    for (int32_t pass = 0; pass < 16 && gPageFile; ++pass) {
      gPageReload = 0;
      if (ParsePageScript() == 1) break;
    }
  });
  // A rejected page ended the program, whose shutdown closed the open files.
  if (returned) ClosePageFile();
  gPageFile = nullptr;
  FreePage();
  EndFuzzRun();
  return 0;
}
