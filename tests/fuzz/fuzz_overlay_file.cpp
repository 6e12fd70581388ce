// Overlay files (.OVL): overlay records, then their pixels.
#include "fuzz_map_store.h"
#include "fuzz_support.h"
#include "../../src/world/map/map_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("data/maps/fuzz.OVL", data, size);
  RunRejecting([] {
    ResetFuzzMapStore();
    LoadOverlayFile("data\\maps\\fuzz.OVL");
  });
  // Outside the guarded call, so it also runs when the file is rejected partway and the records
  // read so far are still in the store.
  ResetFuzzMapStore();
  EndFuzzRun();
  return 0;
}
