// The path message of a peer: count, the sender's slot, count cell pairs.
#include "fuzz_support.h"
#include "fuzz_world.h"
#include "../../src/world/paths/pass_grid.h"
#include "../../src/world/paths/path_cache.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetUpFuzzWorld();
  // The receiver checks cells against the grid's size alone; the 10 x 10
  // cell map's grid is 100 x 100 cells.
  gPassGridWidth = gPassGridHeight = 100;
  RunRejecting([&] { ReceivePathMessage(data, static_cast<uint32_t>(size)); });
  ClearPathCache();
  gPassGridWidth = gPassGridHeight = 0;
  TearDownFuzzWorld();
  EndFuzzRun();
  return 0;
}
