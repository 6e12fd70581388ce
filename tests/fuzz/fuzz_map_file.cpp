// The .MAP file and the height file (.hmp) beside it, as "map@@FUZZ@@heights".
#include "fuzz_map_store.h"
#include "fuzz_support.h"
#include "../../src/world/map/map_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string_view> parts = SplitFuzzParts(data, size, 2);
  WriteFuzzFile("data/maps/fuzz.MAP", parts[0]);
  // With a single part, the height file an earlier input left behind is deleted. Otherwise it
  // could be read beside this map, and the result would depend on which inputs ran before.
  if (parts.size() > 1)
    WriteFuzzFile("data/maps/fuzz.hmp", parts[1]);
  else
    RemoveFuzzFile("data/maps/fuzz.hmp");
  RunRejecting([] {
    ResetFuzzMapStore();
    LoadMapFile("data\\maps\\fuzz.MAP");
  });
  ResetFuzzMapStore();
  EndFuzzRun();
  return 0;
}
