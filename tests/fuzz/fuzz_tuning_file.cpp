// The tuning file data\missions\resource.tun, applied to a few resources (the
// names the sample file tunes) and to a live unit of each.
#include "fuzz_support.h"
#include "fuzz_world.h"
#include "../../src/mission/blocks/resource_tuning.h"
#include "../../src/world/objects/objects.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("data/missions/resource.tun", data, size);
  RunRejecting([] {
    SetUpFuzzWorld();
    const struct {
      const char* name;
      const char* type;
    } kinds[] = {{"US_Tank", "LAND"}, {"ILA_Tank", "LAND"}, {"Depot", "BUILDING"}, {"Jeep", "LAND"},
                 {"Truck", "LAND"},   {"Fighter", "AIR"},   {"Gunboat", "SEA"}, {"Airbase", "LANDBASE"}};
    for (const auto& k : kinds) {
      int32_t r = AddFuzzResource(k.name, k.type);
      AddFuzzUnit(r, 300.0f, 300.0f, SIDE_LOCAL);
    }
    ApplyResourceTuningFile();
  });
  TearDownFuzzWorld();
  EndFuzzRun();
  return 0;
}
