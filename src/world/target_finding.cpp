#include "world/target_finding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "net/net_services.h"
#include "platform/graphics/render_target.h"
#include "world/behaviour_table.h"
#include "world/map/map_store.h"
#include "world/objects/object_slots.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"
#include "world/unit_queries.h"
#include "world/world_tick.h"
#include "world/objects/world_units.h"

namespace {

constexpr int32_t ROLE_DROP = 12;
constexpr int32_t ARMOR_CREWED_LAUNCHER = 68;
constexpr int32_t ARMOR_AIR_WATCHER = 45;
constexpr int32_t ARMOR_DETECTOR_A = 66;
constexpr int32_t ARMOR_DETECTOR_B = 11;
constexpr uint32_t CONTROL_NO_TARGETS = 0x8 | 0x2;
constexpr uint32_t FLAG_SPOTTED = 0x1;
constexpr uint32_t FLAG_UNTARGETED = 0x2;
constexpr uint32_t FLAG_GROUND_MARK = 0x20;
constexpr int32_t SPOTTED_FOR = 100;
constexpr int32_t LONG_RANGE = 1000;
constexpr int32_t HIGH_FLYING = 19;
constexpr int32_t LOCK_HOLDS = 200;
constexpr int32_t BEST_START = 4096;
constexpr int32_t NEAR_EDGE = 10;
constexpr int32_t SCAN_EDGE = 32;

// While a world tick runs: no object's visibility exceeds this (-1: not
// known, outside a tick). Within a tick a visibility only rises when an
// object is made or an aircraft takes its type's value again, both from a
// resource record, so the largest of those and of the table at the tick's
// start bounds it until the tick ends.
int32_t sVisibilityBound = -1;

int32_t ArmorOf(int32_t obj) {
  int32_t r = gObjects[obj].resourceIndex;
  return r >= 0 && r < RESOURCE_SLOTS ? gResources[r].armor : 0;
}

int32_t TypeOf(int32_t obj) {
  int32_t r = gObjects[obj].resourceIndex;
  return r >= 0 && r < RESOURCE_SLOTS ? gResources[r].type : -1;
}

// Inside the map shrunk by margin on every side (a negative margin widens it).
bool InsideMap(int32_t obj, int32_t margin) {
  const PlacementRecord& p = gPlacements[obj];
  float w = static_cast<float>(gMapWidth * MAP_CELL_UNITS), h = static_cast<float>(gMapHeight * MAP_CELL_UNITS);
  float m = static_cast<float>(margin);
  return p.x >= m && p.y >= m && p.x < w - m && p.y < h - m;
}

int32_t DistanceBetween(int32_t a, int32_t b) {
  float dx = gPlacements[b].x - gPlacements[a].x, dy = gPlacements[b].y - gPlacements[a].y;
  return TruncateWorldUnits(std::sqrt(dx * dx + dy * dy));
}

// The share of the detector range r at which the candidate is seen: its
// visibility per cent. Both come from data: the product is taken in 64 bits.
int32_t Reach(int32_t c, int32_t range) {
  int64_t reach = static_cast<int64_t>(gObjects[c].visibility) * range / 100;
  return static_cast<int32_t>(std::clamp<int64_t>(reach, INT32_MIN / 2, INT32_MAX / 2));
}

// In a shared fight: 0 for the players' camp, 1 for the mission's opponent.
int32_t CampOf(int32_t side, int32_t owner, int32_t playersSide) {
  return owner != 0 || side == playersSide ? 0 : 1;
}

}  // namespace

bool AreEnemySidesInNetworkGame(int32_t sideA, int32_t ownerA, int32_t sideB, int32_t ownerB) {
  const bool fighting = (sideA == SIDE_LOCAL || sideA == SIDE_OTHER) && (sideB == SIDE_LOCAL || sideB == SIDE_OTHER);
  if (!fighting) return sideA != sideB;
  if (MissionOpponentPlays() != 0) {
    const int32_t players = PlayersMissionSide();
    return CampOf(sideA, ownerA, players) != CampOf(sideB, ownerB, players);
  }
  return sideA != sideB || ownerA != ownerB;
}

namespace {

// A live enemy of the reference side (or, in network games, of another
// player) that can be a target at all.
bool IsValidCandidate(int32_t c, int32_t side, int32_t owner) {
  if (!IsValidSlot(c) || !IsLiveObject(c)) return false;
  if (IsInfantryInWater(c) || IsBarrierOrMoraleObject(c)) return false;
  if (gObjects[c].behaviourHandler == HANDLER_RUN_PARTICLE_SCRIPT) return false;
  int32_t cs = gPlacements[c].side;
  if (cs != SIDE_LOCAL && cs != SIDE_OTHER) return false;
  return AreEnemySides(side, owner, cs, gObjects[c].ownerPlayer);
}

void MarkSpotted(int32_t c) {
  gObjects[c].flags |= FLAG_SPOTTED;
  gObjects[c].spottedTimer = SPOTTED_FOR;
}

// Steps 2 and 3: an attacker inside the map, engageable, within twice its reach.
bool TakeAttacker(int32_t obj, int32_t a, int32_t side, int32_t owner, int32_t range) {
  if (a <= 0) return false;  // 0: no attacker recorded (the field is cleared to 0)
  if (!IsValidCandidate(a, side, owner) || !InsideMap(a, NEAR_EDGE)) return false;
  if (GetEngageRange(obj, a) <= 0 || DistanceBetween(obj, a) > 2 * Reach(a, range)) return false;
  MarkSpotted(a);
  gObjects[obj].targetLock = 0;
  return true;
}

bool Refuses(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  int32_t side = gPlacements[obj].side;
  if (side != SIDE_LOCAL && side != SIDE_OTHER) return true;
  if (o.primaryCommand == ROLE_DROP || !InsideMap(obj, -NEAR_EDGE)) return true;
  if (ArmorOf(obj) == ARMOR_CREWED_LAUNCHER || IsAircraftBusy(obj)) return true;
  return (o.controlFlags & CONTROL_NO_TARGETS) != 0;
}

bool IsScanCandidate(int32_t obj, int32_t c, int32_t side, int32_t owner) {
  if (c == obj || !IsValidCandidate(c, side, owner)) return false;
  const ObjectRecord& t = gObjects[c];
  const PlacementRecord& tp = gPlacements[c];
  if (tp.state > 1 || TypeOf(c) == RESOURCE_MORALE || (t.flags & FLAG_UNTARGETED)) return false;
  int32_t armor = ArmorOf(c);
  if (armor == 18 || armor == 21 || armor == 24) return false;
  if (t.carrier != 0 || c == gObjects[obj].launcher) return false;
  if (!InsideMap(c, SCAN_EDGE)) return false;
  int32_t own = ArmorOf(obj);
  if (own == ARMOR_AIR_WATCHER && tp.altitude <= 9) return false;
  bool stealthy = (t.flags & OBJ_FLAG_STEALTHY) && t.smokeCounter == 0;
  if (stealthy && own != ARMOR_DETECTOR_A && own != ARMOR_DETECTOR_B) return false;
  return GetEngageRange(obj, c) > 0;
}

// Step 5: the nearest candidate within its reach; one within half its reach
// ends the scan. Nothing beyond 4096 units is chosen, whatever the range.
int32_t Scan(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  int32_t side = gPlacements[obj].side, owner = o.ownerPlayer;
  int32_t best = 0, bestDistance = BEST_START;
  // Nothing in the loop makes or removes an object, so its bound holds.
  const int32_t end = ObjectLoopEnd();
  const float x = gPlacements[obj].x, y = gPlacements[obj].y;
  // What no candidate's reach can exceed: one further than it along an axis
  // is out of its reach without its big record being read. The reach grows
  // with the visibility only for a range of 0 or more.
  float outOfAnyReach = std::numeric_limits<float>::infinity();
  if (sVisibilityBound >= 0 && o.detectionRange >= 0) {
    const int64_t most = static_cast<int64_t>(sVisibilityBound) * o.detectionRange / 100;
    if (most < (1 << 20)) outOfAnyReach = static_cast<float>(most + 2);
  }
  // In single play an own unit is never a candidate (a side byte is never -1).
  const int32_t ownSide = gNetMode == 0 ? side : -1;
  // One along an axis at least this far is no nearer than the best so far or
  // out of any reach: both limits above in one.
  float nearer = std::min(static_cast<float>(bestDistance + 1), outOfAnyReach);
  for (int32_t c = 0; c < end; ++c) {
    // Every test here is a plain read, so the order changes no answer: the
    // cheap ones go first (an own unit in single play, out of reach or no
    // nearer than the best), the candidate rules only for what is left.
    const PlacementRecord& cp = gPlacements[c];
    const int32_t cs = cp.side;
    if ((cs != SIDE_LOCAL && cs != SIDE_OTHER) || cs == ownSide) continue;
    // A candidate further than the best so far along either axis is no
    // nearer: the float root of dx * dx + dy * dy is never below the larger
    // of |dx| and |dy| by a whole unit at these distances, so this skips the
    // root and gives the same answer.
    const float ax = std::fabs(cp.x - x), ay = std::fabs(cp.y - y);
    if (ax >= nearer || ay >= nearer) continue;
    // Likewise beyond its reach by two units along an axis it is out of
    // reach (while the reach is small enough for a float to hold it to the unit).
    const int32_t reach = Reach(c, o.detectionRange);
    if (reach < (1 << 20) && (ax >= static_cast<float>(reach + 2) || ay >= static_cast<float>(reach + 2))) continue;
    int32_t d = DistanceBetween(obj, c);
    if (d > reach || d >= bestDistance) continue;
    if (!IsScanCandidate(obj, c, side, owner)) continue;
    MarkSpotted(c);
    best = c;
    bestDistance = d;
    nearer = std::min(static_cast<float>(bestDistance + 1), outOfAnyReach);
    if (d <= reach / 2) return c;
  }
  return best;
}

}  // namespace

void BeginTargetScanTick() {
  int32_t most = 0;
  for (int32_t r = 0; r < RESOURCE_SLOTS; ++r) most = std::max(most, gResources[r].stealthFactor);
  const int32_t end = ObjectLoopEnd();
  for (int32_t s = 0; s < end; ++s) most = std::max(most, gObjects[s].visibility);
  sVisibilityBound = most;
}

void EndTargetScanTick() { sVisibilityBound = -1; }

int32_t FindTargetForObject(int32_t obj) {
  if (!IsValidSlot(obj) || Refuses(obj)) return 0;
  ObjectRecord& o = gObjects[obj];
  int32_t side = gPlacements[obj].side, owner = o.ownerPlayer;
  int32_t range = o.detectionRange;
  int32_t g = o.orderState;
  if (g > 0 && IsValidSlot(g)) {
    const ObjectRecord& guarded = gObjects[g];
    int32_t a = guarded.nearestAirContact;
    bool aFlies = IsValidSlot(a) && gPlacements[a].altitude > HIGH_FLYING;
    if (guarded.detectionRange >= LONG_RANGE && aFlies) range = guarded.detectionRange;
    if (TakeAttacker(obj, a, gPlacements[g].side, guarded.ownerPlayer, range)) return a;
  }
  if (TakeAttacker(obj, o.nearestAirContact, side, owner, range)) return o.nearestAirContact;
  if (o.target > 0 && o.targetLock > 0) {
    --o.targetLock;
    int32_t t = o.target;
    bool near = IsValidCandidate(t, side, owner) &&
                static_cast<float>(DistanceBetween(obj, t)) <= 1.25f * static_cast<float>(Reach(t, range));
    // The lock holds a live target whatever the distance.
    if (near || (o.targetLock >= LOCK_HOLDS && IsValidSlot(t) && IsLiveObject(t))) {
      MarkSpotted(t);
      return t;
    }
  }
  o.targetLock = 0;
  if (gNetMode == 2 || obj % 4 != gTargetScanPhase) return 0;
  return Scan(obj);
}

int32_t IsObjectInView(int32_t obj) {
  if (!IsValidSlot(obj)) return 0;
  const RenderTarget& t = SyncRenderTarget();
  const ObjectRecord& o = gObjects[obj];
  // Both upper bounds are inclusive: a cell on the target's width still counts.
  return o.screenCellX >= 0 && o.screenCellX <= t.pitch && o.screenCellY >= 0 && o.screenCellY <= t.height;
}

int32_t IsMarkedObjectNear(int32_t x, int32_t y, int32_t dist) {
  for (int32_t c = static_cast<int32_t>(gMissionObjectCount); c < ObjectLoopEnd(); ++c) {
    if (c < 0 || !IsLiveObject(c) || !(gObjects[c].flags & FLAG_GROUND_MARK)) continue;
    int32_t dx = TruncateWorldUnits(gPlacements[c].x - static_cast<float>(x));
    int32_t dy = TruncateWorldUnits(gPlacements[c].y - static_cast<float>(y));
    if (std::abs(dx) <= dist && std::abs(dy) <= dist) return 1;
  }
  return 0;
}
