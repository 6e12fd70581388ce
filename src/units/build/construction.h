// Building: a builder drives to its site and starts the building, the site
// rises at a rate set by its side's power and then works through its type's
// parts with the builder's workers, and the special tasks that go with it
// (laying barriers along a line, a ship backing off a shore).
// (units/build/building_construction.cpp, units/build/build_travel.cpp)
#pragma once
#include <cstdint>

constexpr int32_t CONSTRUCTION_COMPLETE = 160;
constexpr int32_t CONSTRUCTION_LAST_WAIT = 158;
constexpr int32_t BUILD_PART_SLOTS = 24;
// engageTicks of a site in its production stage.
constexpr int32_t PART_CHOOSE = 0;
constexpr int32_t PART_WORKERS_READY = 90;
constexpr int32_t PART_CREATED = 91;
// A linkToX at or below this marks a part that waits for no workers; its x
// offset is then linkToX + 10200.
constexpr int32_t PART_MARK = -10000;
constexpr int32_t PART_MARK_OFFSET = 10200;
// Worker speeds are 2 - 1 / (i + 1); only the first six workers have build
// positions, the others stay aboard.
constexpr int32_t BUILD_WORKERS = 6;

// The divisor of the construction rate of the site (progress grows on ticks
// that are a multiple of it); 0 when the site makes no progress at all.
int32_t ConstructionRateDivisor(int32_t site);
// 1 when the name in a part slot can be built: a resource with a nonzero
// frame mode, or a package.
bool IsUsablePartName(const char* name);

int32_t BuildBuilding(int32_t site);            // 49 "Build Building"
int32_t WaitForBuildersAboard(int32_t builder); // given to a builder while its workers are out
int32_t TravelToBuildSite(int32_t builder);     // 93
int32_t LayBarriers(int32_t layer);             // 37 "lay barriers"
int32_t BackupFirst(int32_t ship);              // 28 "Backup first"
// 1 when the unit's handler is TravelToBuildSite, or FollowPathBehaviour
// with TravelToBuildSite saved.
int32_t IsTravellingToBuild(int32_t unit);
