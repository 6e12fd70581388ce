// Tile files (.TIL) and their masks (.MSK), as "tiles@@FUZZ@@masks": loaded
// straight, then compacting into a small table (the path of files with more
// records than the table holds), over a sector that uses the first tiles.
#include "fuzz_map_store.h"
#include "fuzz_support.h"
#include "../../src/world/map/map_files.h"
#include "../../src/world/map/map_store.h"
#include "../../src/world/map/sector_store.h"
#include "../../src/world/map/tile_store.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string_view> parts = SplitFuzzParts(data, size, 2);
  WriteFuzzFile("data/maps/fuzz.TIL", parts[0]);
  if (parts.size() > 1)
    WriteFuzzFile("data/maps/fuzz.MSK", parts[1]);
  else
    RemoveFuzzFile("data/maps/fuzz.MSK");
  RunRejecting([] {
    ResetFuzzMapStore();
    LoadTileFile("data\\maps\\fuzz.TIL");
  });
  RunRejecting([] {
    ResetFuzzMapStore();
    SetMapSize(1, 1);
    uint16_t tiles[SECTOR_TILE_COUNT];
    for (int32_t i = 0; i < SECTOR_TILE_COUNT; ++i) tiles[i] = static_cast<uint16_t>(i % 5);
    gMapCells[0] = static_cast<uint32_t>(AddSector(tiles));
    gTileCapacity = 3;
    LoadTileFileCompacting("data\\maps\\fuzz.TIL");
  });
  ResetFuzzMapStore();
  EndFuzzRun();
  return 0;
}
