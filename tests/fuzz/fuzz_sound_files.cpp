// ZERU (.vag) and WAV sound files: the header readers, the loaders and the
// WAV to ZERU conversion.
#include "fuzz_support.h"
#include "platform/sound.h"
#include "platform/wav.h"
#include "platform/zeru.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint32_t n = static_cast<uint32_t>(size);
  gSoundOn = 1;  // the loaders read nothing while sound is off
  RunRejecting([&] {
    ZeruHeader zeru{};
    ParseZeruHeader(data, n, &zeru);
    WavInfo wav{};
    const char* why = "";
    ParseWavFile(data, n, &wav, &why);
    ConvertWavBytesToZeru(data, n, &why);
  });
  WriteFuzzFile("data/sounds/fuzz.vag", data, size);
  RunRejecting([] { LoadVagFile("data\\sounds\\fuzz.vag"); });
  WriteFuzzFile("data/sounds/fuzz.wav", data, size);
  RunRejecting([] {
    LoadWavAsZeru("data\\sounds\\fuzz.wav");
    ConvertWavToVag("data\\sounds\\fuzz.wav", "data\\sounds\\out.vag");
  });
  EndFuzzRun();
  return 0;
}
