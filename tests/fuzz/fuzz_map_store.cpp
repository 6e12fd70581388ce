#include "../map_store_reset.h"
#include "fuzz_map_store.h"

#include "world/map_store.h"
#include "world/objects.h"
#include "world/overlay_store.h"
#include "world/sector_store.h"
#include "world/tile_store.h"

void ResetFuzzMapStore() { ResetMapStoreTables(); }
