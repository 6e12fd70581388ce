// data\hints.txt: read into the pause screen's hint lines (comments skipped,
// each line wrapped, at most 256), then one pause frame drawn with them.
#include "fuzz_support.h"
#include "../../src/platform/files/files.h"
#include "../../src/shell/screens/pause_screen.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("data/hints.txt", data, size);
  RunRejecting([] {
    if (FILE* f = OpenPackedFile(HINTS_FILE_NAME, "rb")) {
      ReadHintLines(f);
      CloseDataFile(f);
    }
    gHintIndex = gHintCount - 1;
  });
  FreeHintLines();
  EndFuzzRun();
  return 0;
}
