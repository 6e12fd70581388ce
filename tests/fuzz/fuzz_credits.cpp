// The credits text: every line taken into the roll's slots as the roll does,
// FONTSET and SOUNDLINE lines with any numbers, lines of any length.
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "../../src/platform/files/files.h"
#include "../../src/shell/screens/debriefing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("data/credits.txt", data, size);
  RunRejecting([] {
    FILE* f = OpenPackedFile("data\\credits.txt", "rb");
    if (f == nullptr) return;
    CreditsStyle style{14, 256, 256, 256};
    CreditsSlot slots[CREDITS_SLOTS] = {};
    for (int32_t n = 0; n < 100000; ++n) {
      CreditsSlot& s = slots[n % CREDITS_SLOTS];
      if (!TakeCreditsLine(f, &s, &style)) break;
      if (s.font < 0 || s.font >= 16) __builtin_trap();
      if (std::char_traits<char>::length(s.text) >= sizeof s.text) __builtin_trap();
    }
    CloseDataFile(f);
  });
  EndFuzzRun();
  return 0;
}
