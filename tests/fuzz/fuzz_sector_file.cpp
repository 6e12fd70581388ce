// Sector files (.OCT): records of six header words and 10 x 10 tile indices.
#include "fuzz_map_store.h"
#include "fuzz_support.h"
#include "../../src/world/map/map_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("data/maps/fuzz.OCT", data, size);
  RunRejecting([] {
    ResetFuzzMapStore();
    LoadSectorFile("data\\maps\\fuzz.OCT");
  });
  ResetFuzzMapStore();
  EndFuzzRun();
  return 0;
}
