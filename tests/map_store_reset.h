// Empties the map store (map, tiles, sectors, overlays, lodgments, objects)
// and its mission switches. Shared by the map tests and the map fuzz targets
// so both start every run from the same empty store.
#pragma once
#include "../src/world/map/map_store.h"
#include "../src/world/objects/objects.h"
#include "../src/world/map/overlay_store.h"
#include "../src/world/map/sector_store.h"
#include "../src/world/map/tile_store.h"

inline void ResetMapStoreTables() {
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
