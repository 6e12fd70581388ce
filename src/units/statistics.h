// The unit statistics the debriefing shows, the side-elimination test of
// skirmish and network games, objects that depend on an owner, the delivery
// markers, the screen flash's run-down and a few small interface queries.
//
// The world's consumer headers declare what the world calls of this
// (world/unit_queries.h: the unit counts and FindObjectNear;
// world/unit_services.h: RemoveDependentObjects; world/motion_neighbours.h:
// CountUnitDestroyed); units/interface_services.h declares what the mission
// frame calls.
//
// State: gAssetCounts and gOrderCounts are cleared at mission start
// (ClearOwnAssetCounters); the elimination call counter, the flash and the
// spotted list by ClearMissionCombatState.
#pragma once
#include <cstdint>

#include "units/build/build_sites.h"  // RemoveObjectAndLinks, answered here
#include "units/build/dependents.h"   // DamageDependentObjects, answered here

constexpr int32_t ASSET_PAIRS = 5;  // pair 0 this machine, 1..4 the network players
constexpr int32_t ASSET_CLASSES = 5;  // Air, Land, Sea, Spec., Built
constexpr int32_t ORDER_CLASSES = 4;  // Air, Land, Sea, other

// Ten counters: [0..4] units alive by class, [5..9] kills by class.
// Element [0] of a pair is side 1's, [1] side 2's.
struct AssetCounter {
  uint32_t pair[ASSET_PAIRS][2];
};
static_assert(sizeof(AssetCounter) == 40);
constexpr int32_t ASSET_ALIVE = 0, ASSET_KILLS = ASSET_CLASSES;
extern AssetCounter gAssetCounts[2 * ASSET_CLASSES];
// Orders issued to Air, Land, Sea and special-operations units, {side 1, side 2}.
extern uint32_t gOrderCounts[ORDER_CLASSES][2];

// The counting class of a resource: 0 Air, 1 Land, 2 Sea, 3 Spec., 4 Built; -1 not counted.
int32_t AssetClassOf(int32_t resource);

// 1 for a live side-2 object with flags bit 0 (spotted).
int32_t IsSpottedEnemy(int32_t obj);
// Which task-force members the spotted list leaves out.
enum SpottedLeaderRule : int32_t {
  // Every member whose recorded leader is not itself.
  SPOTTED_LEADERS_BY_RECORD = 0,
  // Only a member whose leader is found in the table (GetTaskForceLeader) at
  // a slot above 0 other than its own; the target list's rule.
  SPOTTED_LEADERS_BY_LOOKUP = 1,
};
// The side-2 objects the command panel may offer as targets, in slot order,
// at most capacity of them; their count. With a live attacker, only what its
// weapons can reach (GetAttackRange > 0); -1 for no range filter.
int32_t CollectSpottedEnemies(int32_t* out, int32_t capacity, int32_t leaderRule, int32_t attacker);

// Each object whose creationTag is oldId (flags bit 11 set, bit 17 clear)
// takes newId and gets bit 17; the deliveries follow. Both must be nonzero.
void ReplaceObjectReferences(uint32_t oldId, uint32_t newId);

// The delivery markers: the object onto the last ARMOR-83 marker of its side
// in slot order, else the nearest neutral one (nothing when none).
void MoveToNearestClass83Object(int32_t obj);
// The position of the ARMOR-81 marker chosen the same way; 0 when none.
int32_t FindNearestClass81Object(int32_t obj, int32_t* x, int32_t* y);

// Table entries 123 and 124: the object near the unit's own position (the
// result is not used by the table) and a handler that does nothing.
int32_t FindObjectNearHandler(int32_t obj);
int32_t ReturnZero(int32_t obj);

// The flash: the shade drawn at strength s, and the strength of the next
// frame (1 less from 1599 up, 40 less below, never below 0).
int32_t ScreenFlashShade(int32_t s);
int32_t NextScreenFlash(int32_t s);

// Set by a click on the map, cleared by ResetMapClickFlag.
extern int32_t gMapClickFlag;
