/*
 * Hands the map targets' reset to ResetMapStoreTables, so one routine decides which tables are
 * cleared.
 */
#include "../map_store_reset.h"
#include "fuzz_map_store.h"

#include "../../src/world/map/map_store.h"
#include "../../src/world/objects/objects.h"
#include "../../src/world/map/overlay_store.h"
#include "../../src/world/map/sector_store.h"
#include "../../src/world/map/tile_store.h"

void ResetFuzzMapStore() { ResetMapStoreTables(); }
