// Building-site questions the placement preview and pending sites ask: is a
// footprint clear (and which way a shoreside building faces), which way a
// bridge crosses, and taking a pending site away. Stand-ins until their owner
// lands (units/build_sites_standin.cpp): every footprint is clear facing
// direction 0, every bridge runs along the first axis, and a removed site is
// killed through the world's removal path.
#pragma once
#include <cstdint>

// The spacing at which the footprint test samples a building's image, 64
// unless a caller sets it around one test.
constexpr int32_t PLACEMENT_STEP_DEFAULT = 64;
extern int32_t gPlacementStep;
// The direction chosen by the last IsFootprintClear with terrain mode 2.
extern int32_t gShoreDirection;
// 0: the last FindBridgeSpan's shorter crossing runs along heading 300; 1: along 1748.
extern int32_t gBridgeDirection;

int32_t IsFootprintClear(int32_t builder, int32_t x, int32_t y, int32_t size, int32_t terrainMode, int32_t type);
void FindBridgeSpan(int32_t x, int32_t y);
// The heading of the crossing found (below 1024 for the first axis).
int32_t FindBridgeSpanForPreview(int32_t x, int32_t y);
// Clears other objects' links to the object, then kills it.
void RemoveObjectAndLinks(int32_t obj);
