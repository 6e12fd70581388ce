// ZERU sound files (.vag): the header reader and the loader.
#include "fuzz_support.h"
#include "../../src/platform/sound/sound.h"
#include "../../src/platform/sound/zeru.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gSoundOn = 1;  // the loader reads nothing while sound is off
  RunRejecting([&] {
    ZeruHeader zeru{};
    ParseZeruHeader(data, static_cast<uint32_t>(size), &zeru);
  });
  WriteFuzzFile("data/sounds/fuzz.vag", data, size);
  RunRejecting([] { LoadVagFile("data\\sounds\\fuzz.vag"); });
  EndFuzzRun();
  return 0;
}
