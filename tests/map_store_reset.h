// Empties the map store (map, tiles, sectors, overlays, lodgments, objects)
// and its mission switches. Shared by the map tests and the map fuzz targets
// so both start every run from the same empty store.
#pragma once
#include "world/map_store.h"
#include "world/objects.h"
#include "world/overlay_store.h"
#include "world/sector_store.h"
#include "world/tile_store.h"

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
