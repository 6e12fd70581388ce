// Where the computer side builds: the search for a building site on a ring
// around a point, the shore-point search of patrol paths, the extra checks a
// script build must pass (requirements, caps, free air-park markers, delivery
// slots, bridge sites) and the ring of recently killed structure types.
//
// Tables: the search globals are for a mission (ResetBuildSiteSearch at
// mission start); gBuildSearchReplaced and gBuildSearchImpossible are the
// outputs of the last FindBuildSite.
#pragma once
#include <cstdint>

#include "mission/scripts/script_unit_commands.h"  // FindShoreSpot, answered here
#include "world/combat.h"                  // VadaTakeKilledResource, answered here

// A site search's footprint is at least this half-size (and this with no image).
constexpr int32_t BUILD_SITE_MIN_HALF_SIZE = 64;
// The cell step of the footprint test while a site is searched.
constexpr int32_t BUILD_SITE_PLACEMENT_STEP = 32;
// A factory takes no more than this many deliveries into itself.
constexpr int32_t SCRIPT_DELIVERY_LIMIT = 7;

// Counts found sites; modulo 4 it turns each new search's start by 512.
extern int32_t gBuildSearchCounter;
// Set by FindBuildSite when no site can exist for the request (the item is
// not available, or a REPLACE item has nothing to replace).
extern int32_t gBuildSearchImpossible;
// The object a REPLACE item takes the place of (slot, 0 none).
extern int32_t gBuildSearchReplaced;

void ResetBuildSiteSearch();

// The half-size of the item's footprint: half its objectMask resource's image
// width, at least 64 (64 without an image).
int32_t BuildSiteHalfSize(int32_t item);
// The build-list entry number of the builder's current buildMenuItem, -1 none.
int32_t CurrentBuildEntry(int32_t builder);
// 1 when a site for the item was found at `radius` from (x, y) (x, y replaced
// by it), else 0. The builder's buildMenuItem, weaponType and weaponCost then
// carry the item; a side short of the cost gets half the cost added.
int32_t FindBuildSite(int32_t builder, int32_t radius, int32_t item, int32_t* x, int32_t* y, int32_t angleOffset);
// 1 when the builder's current buildMenuItem may be built by a script.
int32_t CheckScriptBuildRequirements(int32_t builder);
// 1 when fewer than 7 package deliveries are pending for the object.
int32_t HasDeliverySlotFree(int32_t obj);
// 1 unless the builder's current item is a bridge that cannot be placed at (x, y).
int32_t CheckBridgeBuildSite(int32_t builder, int32_t x, int32_t y);
// Position + 1 in the kill ring of the newest entry equal to the resource
// (walking back at most 31 entries from the cursor), 0 when none.
int32_t FindInKillRing(int32_t resource);
