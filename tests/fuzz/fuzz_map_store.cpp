#include "fuzz_map_store.h"

#include "world/map_neighbours.h"
#include "world/map_store.h"
#include "world/objects.h"
#include "world/overlay_store.h"
#include "world/sector_store.h"
#include "world/tile_store.h"

void ResetFuzzMapStore() {
  SetMapSize(0, 0);
  ResetTileTables(0);
  ResetSectorTable(0);
  FreeOverlays();
  ClearLodgmentTable();
  ClearObjectTables();
  gTileCapacity = TILE_CAPACITY;
  gNightMission = 0;
  gWeather[0] = 0;
}
