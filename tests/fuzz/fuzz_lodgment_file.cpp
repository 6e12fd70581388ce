// Lodgment files (.LOD): the placement records of the map's own objects.
#include "fuzz_map_store.h"
#include "fuzz_support.h"
#include "../../src/world/map/map_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("data/maps/fuzz.LOD", data, size);
  RunRejecting([] {
    ResetFuzzMapStore();
    LoadLodgmentFile("data\\maps\\fuzz.LOD");
  });
  ResetFuzzMapStore();
  EndFuzzRun();
  return 0;
}
