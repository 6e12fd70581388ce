// config.gam: read over the defaults and applied as at start-up and after the
// options screen's volumes; the options screen's working values read from it
// and written back.
#include "fuzz_support.h"
#include "../../src/shell/screens/options_screen.h"
#include "shell/settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("data/gamesave/config.gam", data, size);
  RunRejecting([] {
    SetDefaultSettings();
    int32_t hadFile = ReadSettingsFile();
    ApplySettingsAtStartUp(hadFile);
    ApplySettingsVolumes();
    ReadOptions();
    for (int32_t s = 0; s < OPTIONS_SLIDERS; ++s) SliderToVolume(static_cast<int32_t>(StoredFromSlider(gOptionsWork.slider[s])));
    BoundMissionIndex(gSettings.nextUsMission);
    BoundMissionIndex(gSettings.nextIlaMission);
  });
  EndFuzzRun();
  return 0;
}
