// Building-site questions the placement preview, the site search and pending
// sites ask: is a footprint clear (and which way a shoreside building faces),
// which way a bridge crosses, and taking a pending site away. The footprint
// test is units/building_footprint.cpp's; the bridge and shoreside parts are
// stand-ins until their owner lands (units/build_sites_standin.cpp): every
// shore site and every bridge site is open, a shoreside building faces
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

// Footprint modes.
constexpr int32_t FOOTPRINT_ORDINARY = 0;
constexpr int32_t FOOTPRINT_BRIDGE = 1;
constexpr int32_t FOOTPRINT_SHORE = 2;

// 1 when a building of the type (0 none) may stand at (x, y) with half-size
// `size`: the point and the corners inside the map; in mode 0 the ground under
// every sampled opaque pixel of its footprint image (or, without an image, a
// 32-unit grid of the square) carries a building; mode 1 needs a bridge site,
// mode 2 a shore site; in every mode no object's bounds within `size` (the
// builder's own left out).
int32_t IsFootprintClear(int32_t builder, int32_t x, int32_t y, int32_t size, int32_t terrainMode, int32_t type);
// 1 when ICEPACK, HARD_DIRT, SOFT_DIRT, SOFT_SAND, HARD_SNOW or SOFT_SNOW.
bool CarriesBuilding(int32_t terrainType);
// The shore-side test (sets gShoreDirection) and the bridge-site test of a point.
int32_t IsShoreSiteOpen(int32_t x, int32_t y, int32_t size);
int32_t IsBridgeSiteOpen(int32_t x, int32_t y);
void FindBridgeSpan(int32_t x, int32_t y);
// The heading of the crossing found (below 1024 for the first axis).
int32_t FindBridgeSpanForPreview(int32_t x, int32_t y);
// Clears other objects' links to the object, then kills it.
void RemoveObjectAndLinks(int32_t obj);
