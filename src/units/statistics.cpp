// Unit statistics, side elimination, dependents, the delivery markers, the
// screen flash's run-down and the small interface queries.
#include "units/statistics.h"

#include <cstdlib>

#include "mission/scripts/script_interface.h"
#include "mission/skirmish_setup.h"
#include "net/net_services.h"
#include "units/combat/damage.h"
#include "units/combat/effect_objects.h"
#include "units/interface_services.h"
#include "units/combat/mission_combat.h"
#include "units/own_assets.h"
#include "units/groups/task_forces.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/deliveries.h"
#include "world/map/map_bounds.h"
#include "world/motion_neighbours.h"
#include "world/objects/object_create.h"
#include "world/objects/object_remove.h"
#include "world/objects/objects.h"
#include "world/orders/selection.h"
#include "world/unit_queries.h"
#include "world/unit_services.h"
#include "world/world_tick.h"
#include "world/objects/threat_marks.h"

// Keeps per-side counts of units, kills and orders, decides when a side is beaten, and looks after
// objects tied to another object. Most functions scan the object table afresh, so their answers
// follow its present state, while the counters depend on callers reporting every change. An object
// is tied to its owner by a creationTag equal to the owner's unique id; the removal, damage and
// replacement functions all rely on that link. The elimination test runs on a shared count of its
// own calls, which ClearMissionCombatState must reset for a new mission.
AssetCounter gAssetCounts[2 * ASSET_CLASSES];
// The first index is the order class, the second the side minus 1.
uint32_t gOrderCounts[ORDER_CLASSES][2];
int32_t gMapClickFlag;

namespace {

constexpr int32_t SKIRMISH_SIDE1_CALL = 10, SIDE2_CALL = 20;
constexpr int32_t NET_FIRST_TESTED_TICK = 101;
constexpr int32_t ROLE_BUILDER = 11;
constexpr int32_t HOME_HELICOPTER = 2;
constexpr uint32_t FLAG_REPLACEABLE_TAG = 1u << 11, FLAG_TAG_REPLACED = 1u << 17;
constexpr int32_t ARMOR_DELIVERY_POINT = 81, ARMOR_SEA_DELIVERY_POINT = 83;
constexpr int32_t FLASH_FULL = 1600, FLASH_BASE_SHADE = 280, FLASH_SLOW_STEP = 1, FLASH_FAST_STEP = 40;
constexpr int32_t NEAR_RANGE = 65;

int32_t gEliminationCalls;

// Guards the side - 1 indexes: other sides have no place in the counters.
bool Counted(int32_t side) { return side == SIDE_LOCAL || side == SIDE_OTHER; }

// True only when the resource index can be used on gResources. It does not test the unique id, so
// callers that compare ids check for 0 themselves.
bool Live(int32_t obj) {
  return IsValidSlot(obj) && gObjects[obj].resourceIndex >= 0 && gObjects[obj].resourceIndex < gResourceCount;
}

// Buildings have no order class, although AssetClassOf gives them class 4.
int32_t OrderClassOf(int32_t obj) {
  const ResourceRecord* r = ClassRecordOfObject(obj);
  if (r == nullptr) return -1;
  switch (r->type) {
    case RESOURCE_AIR: return 0;
    case RESOURCE_LAND: return 1;
    case RESOURCE_SEA: return 2;
    case RESOURCE_SPECOPS: return 3;
    default: return -1;
  }
}

bool OnTheGround(int32_t obj) { return gPlacements[obj].altitude < 1; }

// Whether the object keeps its side in the game.
bool Qualifies(int32_t obj, int32_t side) {
  const ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  if (o.resourceIndex < 1 || o.resourceIndex >= gResourceCount || o.uniqueId == 0) return false;
  if (p.state != 0 || p.side != side) return false;
  if (!IsPointInsideMap(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y))) return false;
  // Builders count although they are not land, sea or air units, so a side with only a builder
  // left is still in the game.
  if (!IsLandSeaOrAirUnit(obj) && o.primaryCommand != ROLE_BUILDER) return false;
  // Something in the air does not normally keep its side alive. Helicopters do, and so does an
  // aircraft whose type carries air ammunition but which has none left.
  if (OnTheGround(obj) || o.homeBehaviour == HOME_HELICOPTER) return true;
  const ResourceRecord& r = gResources[o.resourceIndex];
  return r.airAmmo != 0 && o.airAmmo < 1;  // sent home without ammunition
}

bool PlayerSlotInUse(int32_t ownerPlayer) {
  // Owners are numbered from 1, so owner 3 is looked up at gPlayerIds[2]. Owner 0 is no player and
  // gives false.
  return ownerPlayer >= 1 && ownerPlayer <= MAX_NET_PLAYERS && gPlayerIds[ownerPlayer - 1] != 0;
}

bool SideAlive(int32_t side, bool networkOwners) {
  const int32_t end = ObjectLoopEnd();
  for (int32_t o = 0; o < end; ++o) {
    const int32_t owner = gObjects[o].ownerPlayer;
    // In a network test an object counts only if its owner's player slot is in use. Unowned
    // objects count only while the mission's own opponent plays.
    if (networkOwners && !PlayerSlotInUse(owner) && !(owner == 0 && MissionOpponentPlays())) continue;
    if (Qualifies(o, side)) return true;
  }
  return false;
}

// The network rule: a supply unit is not taken with its owner unless the
// owner is neutral.
bool KeptInNetworkGame(int32_t dependent, int32_t owner) {
  return gNetMode != 0 && IsSupplyUnit(dependent) && gPlacements[owner].side != SIDE_NEUTRAL;
}

bool IsMarker(int32_t armor) { return armor == ARMOR_AIR_PARK_MARKER || armor == ARMOR_LANDING_MARKER; }

bool FliesFree(int32_t plane) { return !OnTheGround(plane) && IsAircraftBusy(plane) == 0; }

// 0 stands for an object without a class record, so callers can compare the result without a null
// test.
int32_t ArmorOf(int32_t obj) {
  const ResourceRecord* r = ClassRecordOfObject(obj);
  return r != nullptr ? r->armor : 0;
}

// The last marker of the class on the object's side in slot order, else the
// nearest neutral one; -1 none.
int32_t ChooseMarker(int32_t obj, int32_t armor) {
  const int32_t side = gPlacements[obj].side;
  int32_t own = -1, neutral = -1;
  int64_t best = INT64_MAX;
  const int32_t end = ObjectLoopEnd();
  for (int32_t m = 0; m < end; ++m) {
    if (m == obj || !Live(m) || gResources[gObjects[m].resourceIndex].armor != armor) continue;
    if (gPlacements[m].side == side) {
      // Each further marker of the own side replaces the one before, which is why the last in slot
      // order wins whatever its distance.
      own = m;
    } else if (gPlacements[m].side == SIDE_NEUTRAL) {
      const int64_t dx = static_cast<int64_t>(gPlacements[m].x - gPlacements[obj].x);
      const int64_t dy = static_cast<int64_t>(gPlacements[m].y - gPlacements[obj].y);
      // The differences are cut to whole units and squared in 64 bits, so large maps cannot
      // overflow. At equal distance the marker in the lower slot is kept.
      if (dx * dx + dy * dy < best) {
        best = dx * dx + dy * dy;
        neutral = m;
      }
    }
  }
  return own >= 0 ? own : neutral;
}

}  // namespace

// Answers the class used as an offset into gAssetCounts, or -1 for resources that are not counted,
// such as projectiles.
int32_t AssetClassOf(int32_t resource) {
  if (resource < 0 || resource >= gResourceCount) return -1;
  switch (gResources[resource].type) {
    case RESOURCE_AIR: return 0;
    case RESOURCE_LAND: return 1;
    case RESOURCE_SEA: return 2;
    case RESOURCE_SPECOPS: return 3;
    case RESOURCE_BUILDING:
    case RESOURCE_LANDBASE: return 4;
    default: return -1;
  }
}

void ClearOwnAssetCounters() {
  for (AssetCounter& c : gAssetCounts) c = AssetCounter{};
  for (auto& pair : gOrderCounts) pair[0] = pair[1] = 0;
}

void ClearMissionCombatState() {
  gEliminationCalls = 0;
  gScreenFlash = 0;
  gMapClickFlag = 0;
}

void IncrementUnitCount(int32_t resource, int32_t side) {
  const int32_t c = AssetClassOf(resource);
  // The alive counts start at ASSET_ALIVE, and the class is added to reach the right entry.
  if (c >= 0 && Counted(side)) ++gAssetCounts[ASSET_ALIVE + c].pair[0][side - 1];
}

// The side is read at the moment of the call. A unit that CountUnitDestroyed has already taken
// off, and that has since gone to side 3, is therefore not subtracted twice.
void DecrementUnitCount(int32_t obj) {
  if (!Live(obj)) return;
  const int32_t c = AssetClassOf(gObjects[obj].resourceIndex);
  const int32_t side = gPlacements[obj].side;
  if (c < 0 || !Counted(side)) return;
  uint32_t& n = gAssetCounts[ASSET_ALIVE + c].pair[0][side - 1];
  // The counter is unsigned, so taking one from 0 would wrap round to 4294967295.
  if (n > 0) --n;
}

void CountOrderIssued(int32_t obj) {
  if (!Live(obj)) return;
  const int32_t c = OrderClassOf(obj);
  const int32_t side = gPlacements[obj].side;
  if (c >= 0 && Counted(side)) ++gOrderCounts[c][side - 1];
}

// A destroyed unit leaves the alive count here, while its side is known: by
// the time it is removed from the table it is on side 3.
void CountUnitDestroyed(int32_t resource, int32_t side) {
  const int32_t c = AssetClassOf(resource);
  if (c < 0 || !Counted(side)) return;
  uint32_t& alive = gAssetCounts[ASSET_ALIVE + c].pair[0][side - 1];
  if (alive > 0) --alive;
  // A local loss goes to index 1, a loss of the other side to index 0.
  ++gAssetCounts[ASSET_KILLS + c].pair[0][side == SIDE_LOCAL ? 1 : 0];  // a loss is the other side's kill
}

// Answers 0 while the game goes on, 1 for a victory and 2 for a defeat. Full table scans are
// spread out: of every twenty calls, the tenth may test the local side and the twentieth tests the
// other.
int32_t CheckSideEliminated() {
  // A victory of a player on the same side (the mission's own forces beaten
  // together) is this machine's victory as well, not its defeat.
  if (gNetWinner != 0) return IsNetWinnerAlly() ? 1 : 2;
  ++gEliminationCalls;
  // The local side is tested only in skirmish games. The count is not reset here; it runs on to
  // 20.
  if (gEliminationCalls == SKIRMISH_SIDE1_CALL && gSkirmishGame != 0 && !SideAlive(SIDE_LOCAL, false)) return 2;
  if (gEliminationCalls < SIDE2_CALL) return 0;
  // Reset before the tests below, so a network game still in its first 100 ticks waits another
  // twenty calls before it is tested again.
  gEliminationCalls = 0;
  if (gNetMode == 0) return SideAlive(SIDE_OTHER, false) ? 0 : 1;
  if (gTickCount < NET_FIRST_TESTED_TICK) return 0;
  return SideAlive(SIDE_OTHER, true) ? 0 : 1;
}

void RemoveDependentObjects(int32_t owner) {
  // A unique id of 0 must be refused, or objects with an empty creationTag would all seem to
  // belong to this owner.
  if (!Live(owner) || gObjects[owner].uniqueId == 0) return;
  // The id is copied before objects are killed, so the comparison does not depend on the owner's
  // record staying unchanged.
  const uint32_t id = gObjects[owner].uniqueId;
  const bool marker = ArmorOf(owner) == ARMOR_AIR_PARK_MARKER;
  const int32_t end = ObjectLoopEnd();
  // Only dynamic slots are searched; lodgments in the slots below are left standing even if their
  // tag matches.
  for (int32_t o = FirstDynamicSlot(); o < end; ++o) {
    if (o == owner || !Live(o) || KeptInNetworkGame(o, owner)) continue;
    if (static_cast<uint32_t>(gObjects[o].creationTag) == id) {
      KillObject(o);
    } else if (marker && gObjects[owner].parkedAircraft == o && (OnTheGround(o) || IsAircraftBusy(o) != 0)) {
      KillObject(o);
    }
  }
}

// Works through the same links as RemoveDependentObjects but is more sparing: markers and neutral
// objects tied by tag are not damaged, and a parked aircraft is hit only while it is not flying
// free.
void DamageDependentObjects(int32_t owner, int32_t damage, int32_t attacker, int32_t x, int32_t y) {
  if (!Live(owner) || gObjects[owner].uniqueId == 0) return;
  const uint32_t id = gObjects[owner].uniqueId;
  const bool marker = ArmorOf(owner) == ARMOR_AIR_PARK_MARKER;
  const int32_t end = ObjectLoopEnd();
  for (int32_t o = FirstDynamicSlot(); o < end; ++o) {
    if (o == owner || !Live(o)) continue;
    bool hit = false;
    if (static_cast<uint32_t>(gObjects[o].creationTag) == id)
      hit = !IsMarker(ArmorOf(o)) && gObjects[o].uniqueId != 0 && gPlacements[o].side != SIDE_NEUTRAL;
    else if (marker && gObjects[owner].parkedAircraft == o)
      hit = !FliesFree(o);
    if (!hit) continue;
    // The owner's air contact is handed on first, so that the threat mark is made on a record that
    // already has it, and damage comes last.
    gObjects[o].nearestAirContact = gObjects[owner].nearestAirContact;
    MarkThreatOnRecord(o);
    ApplyDamage(o, damage, attacker, x, y);
  }
}

void ReplaceObjectReferences(uint32_t oldId, uint32_t newId) {
  if (oldId == 0 || newId == 0) return;
  ReplaceDeliveryIds(oldId, newId);
  const int32_t end = ObjectLoopEnd();
  for (int32_t o = 0; o < end; ++o) {
    ObjectRecord& r = gObjects[o];
    if (static_cast<uint32_t>(r.creationTag) != oldId) continue;
    // Only tags flagged as replaceable are changed, and each just once. The second flag keeps a
    // later replacement from moving the same object again.
    if ((r.flags & FLAG_REPLACEABLE_TAG) == 0 || (r.flags & FLAG_TAG_REPLACED) != 0) continue;
    r.creationTag = static_cast<int32_t>(newId);
    r.flags |= FLAG_TAG_REPLACED;
  }
  // The peers are told of this machine's own replacements; one applied from
  // a peer's message is not sent back.
  if (gNetMode != 0 && gNetSuppressSend == 0) {
    // The old object must still be in the table at this point, because its side decides whether
    // the message is sent.
    const int32_t old = FindObjectByUniqueId(oldId);
    if (old >= 1 && gPlacements[old].side == SIDE_LOCAL)
      SendIdReplacedMessage(static_cast<int32_t>(oldId), static_cast<int32_t>(newId));
  }
}

void RemoveObjectAndLinks(int32_t site) {
  if (!Live(site)) return;
  const ObjectRecord& s = gObjects[site];
  const int32_t end = ObjectLoopEnd();
  for (int32_t o = 0; o < end; ++o) {
    ObjectRecord& r = gObjects[o];
    if (o == site || r.resourceIndex < 0) continue;
    // Objects that were to be replaced by this site are set free before it goes; otherwise they
    // would keep a slot number that another object may take later.
    if (s.uniqueId != 0 && static_cast<uint32_t>(r.creationTag) == s.uniqueId && r.replacedBy >= 0 &&
        r.replacedBy == site) {
      r.replacedBy = -1;
      r.creationTag = 0;
    }
  }
  // The refund is read through a reference to the site's record, so it must be taken before
  // KillObject.
  gSideSupply[0] += s.weaponCost;  // the player's own refund, without the cap
  KillObject(site);
}

void MoveToNearestClass83Object(int32_t obj) {
  if (!Live(obj)) return;
  const int32_t m = ChooseMarker(obj, ARMOR_SEA_DELIVERY_POINT);
  if (m < 0) return;
  // The inner cast drops the fraction: a marker at 812.7 puts the object at 812. Without a marker
  // the object stays where it is.
  gPlacements[obj].x = static_cast<float>(static_cast<int32_t>(gPlacements[m].x));
  gPlacements[obj].y = static_cast<float>(static_cast<int32_t>(gPlacements[m].y));
}

// Answers 1 and fills x and y, or answers 0 and leaves both as the caller had them.
int32_t FindNearestClass81Object(int32_t obj, int32_t* x, int32_t* y) {
  if (!Live(obj)) return 0;
  const int32_t m = ChooseMarker(obj, ARMOR_DELIVERY_POINT);
  if (m < 0) return 0;
  *x = static_cast<int32_t>(gPlacements[m].x);
  *y = static_cast<int32_t>(gPlacements[m].y);
  return 1;
}

// Answers the first object in slot order within range, not the nearest one.
int32_t FindObjectNear(int32_t x, int32_t y, int32_t range) {
  if (range <= 0) range = NEAR_RANGE;
  const int32_t end = ObjectLoopEnd();
  // Slot 0 is skipped because 0 is the answer for nothing found.
  for (int32_t o = 1; o < end; ++o) {
    if (!Live(o)) continue;
    const int64_t dx = static_cast<int64_t>(gPlacements[o].x) - x;
    const int64_t dy = static_cast<int64_t>(gPlacements[o].y) - y;
    // The edge is excluded: with a range of 65, offsets of 39 and 52 give 4225, which equals 65
    // squared, so that object is not found.
    if (dx * dx + dy * dy < static_cast<int64_t>(range) * range) return o;
  }
  return 0;
}

int32_t FindObjectNearHandler(int32_t obj) {
  if (!IsValidSlot(obj)) return 0;
  return FindObjectNear(static_cast<int32_t>(gPlacements[obj].x), static_cast<int32_t>(gPlacements[obj].y),
                        NEAR_RANGE);
}

int32_t ReturnZero(int32_t) { return 0; }

// True also means that the resource index is valid, which CollectSpottedEnemies relies on when it
// reads the record.
int32_t IsSpottedEnemy(int32_t obj) {
  return Live(obj) && gPlacements[obj].side == SIDE_OTHER && (gObjects[obj].flags & OBJ_FLAG_SPOTTED) != 0;
}

namespace {

// Keeps a task force down to its leader. One rule asks GetTaskForceLeader, the other compares the
// ids stored in the object; under both, an object outside any force stays in.
bool LeftOutAsMember(int32_t obj, int32_t leaderRule) {
  if (leaderRule == SPOTTED_LEADERS_BY_LOOKUP) {
    const int32_t leader = GetTaskForceLeader(obj);
    return leader > 0 && leader != obj;
  }
  return gObjects[obj].taskForceId != 0 && gObjects[obj].taskForceLeader != obj;
}

}  // namespace

int32_t CollectSpottedEnemies(int32_t* out, int32_t capacity, int32_t leaderRule, int32_t attacker) {
  if (out == nullptr || capacity <= 0) return 0;
  int32_t n = 0;
  const int32_t end = ObjectLoopEnd();
  // Without a live attacker the range test is switched off and targets at any distance are taken.
  const bool ranged = Live(attacker);
  // Stops when the buffer is full, so a small capacity keeps the lowest slots.
  for (int32_t o = 0; o < end && n < capacity; ++o) {
    if (!IsSpottedEnemy(o)) continue;
    const ObjectRecord& r = gObjects[o];
    const ResourceRecord& res = gResources[r.resourceIndex];
    if (LeftOutAsMember(o, leaderRule)) continue;
    // Carried objects are out of reach unless they stand on deck.
    if (r.carrier != 0 && r.onDeck == 0) continue;
    // With the scripts' target board up, the lodgments it offers for the
    // random selection are not the player's targets.
    if (gScriptInterface.targetBoard != 0 && gPlacements[o].selectable != 0) continue;
    if (res.armor == 21 || res.armor == 36 || res.type == RESOURCE_BRIDGE) continue;
    // Barriers, projectiles and satellites are left out only in dynamic slots; a barrier that
    // belongs to the map can still be a target.
    if (o >= FirstDynamicSlot() &&
        (res.type == RESOURCE_BARRIER || res.type == RESOURCE_PROJECTILE || res.type == RESOURCE_SATELLITE))
      continue;
    if (ranged && GetAttackRange(attacker, o) <= 0) continue;
    out[n++] = o;
  }
  return n;
}

// A full flash of 1600 gives shade 280, 1000 gives 280 - 100 = 180, and 0 gives 14 because the
// division cuts 266.67 to 266.
int32_t ScreenFlashShade(int32_t s) { return FLASH_BASE_SHADE - (FLASH_FULL - s) / 6; }

int32_t NextScreenFlash(int32_t s) {
  // The flash holds near its peak for two steps, 1600 to 1599 to 1598, and then falls by 40 a step
  // until it is held at 0.
  s -= s >= FLASH_FULL - 1 ? FLASH_SLOW_STEP : FLASH_FAST_STEP;
  return s < 0 ? 0 : s;
}

void ResetMapClickFlag(int32_t) {
  // Values below 1 are left alone, so a negative flag survives this call.
  if (gMapClickFlag >= 1) gMapClickFlag = 0;
}
