// WAV files: the chunk reader, the conversion to ZERU in memory, and the
// file conversions of the sound converter and of taunts.
#include "fuzz_support.h"
#include "../../src/platform/sound/sound.h"
#include "../../src/platform/sound/wav.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint32_t n = static_cast<uint32_t>(size);
  gSoundOn = 1;
  RunRejecting([&] {
    WavInfo wav{};
    const char* why = "";
    ParseWavFile(data, n, &wav, &why);
    ConvertWavBytesToZeru(data, n, &why);
  });
  WriteFuzzFile("data/sounds/fuzz.wav", data, size);
  RunRejecting([] {
    LoadWavAsZeru("data\\sounds\\fuzz.wav");
    ConvertWavToVag("data\\sounds\\fuzz.wav", "data\\sounds\\out.vag");
  });
  EndFuzzRun();
  return 0;
}
