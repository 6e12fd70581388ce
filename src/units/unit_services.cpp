// Supply spending, nuclear-strike counts, the morale break, owners and
// dependents, the upgraded factories, the description text and the attack
// music request.
#include "units/unit_services.h"

#include <cmath>
#include <cstring>

#include "mission/blocks/mission_packages.h"
#include "mission/triggers/trigger_check.h"
#include "net/net_services.h"
#include "os/os_clock.h"
#include "platform/sound/music.h"
#include "platform/sound/sound_cues.h"
#include "units/combat/attack_music.h"
#include "units/unit_classes.h"
#include "world/behaviour_table.h"
#include "world/combat.h"
#include "world/paths/line_tests.h"
#include "world/objects/objects.h"
#include "world/orders/order_lists.h"
#include "world/orders/queued_commands.h"
#include "world/objects/resource_record.h"
#include "world/unit_groups.h"
#include "world/unit_motion.h"
#include "world/unit_services.h"
#include "world/unit_queries.h"
#include "world/world_tick.h"

// Small services that act on an object slot, most of them checking it first and doing nothing or
// giving an empty answer when it is invalid. They share mission state: strike counts, the last
// neutralised side, the supply warning and a cache of factory type indices. ResetUnitServices
// clears these, and the next GetBaseFactoryType call fills the cache again. The two music
// functions pass requests on through gRequestedMusic and gMusicFadeOut, with gAttackMusicHold as
// their common countdown.
int32_t gNuclearStrikes[NUCLEAR_STRIKE_ENTRIES];
int32_t gLastNeutralisedSide;
const char* gObjectInfoText = "";
int32_t gObjectInfoResource = -1;
int32_t gRequestedMusic;
int32_t gAttackMusicHold;

namespace {

constexpr int32_t FACTORY_PAIRS = 4;
// Counted in calls of UpdateCalmMusicHold, which takes one off per call while the hold is
// positive.
constexpr int32_t ATTACK_MUSIC_HOLD_TICKS = 500;
constexpr int32_t CALM_MUSIC_HOLD_TICKS = 250;
constexpr int32_t BROKEN_MORALE_RESET = 4;

struct FactoryPair {
  const char* upgraded;
  const char* plain;
};
constexpr FactoryPair kFactoryPairs[FACTORY_PAIRS] = {
    {"US_Barracks2", "US_Barracks"},
    {"ILA_Barracks2", "ILA_Barracks"},
    {"US_Vehicle_Yard2", "US_Vehicle_Yard"},
    {"ILA_Vehicle_Yard2", "ILA_Vehicle_Yard"},
};

// Resource indices in the order of kFactoryPairs, so entry i of both arrays belongs to the same
// pair.
struct FactoryTable {
  bool resolved;
  int32_t upgraded[FACTORY_PAIRS];
  int32_t plain[FACTORY_PAIRS];
};
FactoryTable gFactoryTable;

// Meaningful only while gSupplyWarned is set. The separate flag lets the first warning through
// whatever the clock reads, since 0 is also a possible tick count.
uint32_t gLastSupplyWarning;
bool gSupplyWarned;

// Sides 1 and 2 use entries 0 and 1 of gSideSupply. Other sides have no store and get null, so
// callers must test the result.
int32_t* SupplyOfSide(int32_t side) { return side == 1 || side == 2 ? &gSideSupply[side - 1] : nullptr; }

void ResolveFactoryPairs(int32_t obj) {
  for (int32_t i = 0; i < FACTORY_PAIRS; ++i) {
    if (gNetMode != 0) {
      // Owners are numbered from 1 and the lookup takes one less: owner 3 searches as player 2. An
      // invalid slot searches as player 0.
      int32_t player = IsValidSlot(obj) ? gObjects[obj].ownerPlayer - 1 : 0;
      gFactoryTable.upgraded[i] = FindResourceByNameForPlayer(kFactoryPairs[i].upgraded, player);
      gFactoryTable.plain[i] = FindResourceByNameForPlayer(kFactoryPairs[i].plain, player);
    } else {
      gFactoryTable.upgraded[i] = FindResourceByName(kFactoryPairs[i].upgraded);
      gFactoryTable.plain[i] = FindResourceByName(kFactoryPairs[i].plain);
    }
  }
  // Set even if some names were not found, so the lookup by name is not repeated on every call.
  gFactoryTable.resolved = true;
}

}  // namespace

void ResetUnitServices() {
  std::memset(gNuclearStrikes, 0, sizeof gNuclearStrikes);
  gLastNeutralisedSide = 0;
  // Dropping the resolved flag matters as much as the indices: they point into the resource table
  // and must be looked up again for the next mission.
  gFactoryTable = FactoryTable{};
  gSupplyWarned = false;
  gLastSupplyWarning = 0;
  gObjectInfoText = "";
  gObjectInfoResource = -1;
}

void SpendSupply(int32_t obj, int32_t amount) {
  if (!IsValidSlot(obj)) return;
  int32_t side = gPlacements[obj].side;
  int32_t* supply = SupplyOfSide(side);
  // Sides without a store spend nothing, so neutral objects can be passed in.
  if (supply == nullptr) return;
  if (gNetMode == 0) {
    *supply -= amount;
  } else if (side == SIDE_LOCAL) {
    // Each machine keeps only its own side's supply.
    *supply -= amount;
    uint32_t now = OsGetTickCount();
    // Only a large spend that leaves almost nothing warns: 40 less 60 gives -20, which is below 6,
    // and 60 is at least 51. The unsigned subtraction keeps the interval right when the tick count
    // wraps round.
    if (*supply < 6 && amount >= 51 && (!gSupplyWarned || now - gLastSupplyWarning > LOW_SUPPLY_WARNING_MS)) {
      PlaySoundCue(LOW_SUPPLY_CUE, gEffectsVolume, gEffectsVolume);
      gLastSupplyWarning = now;
      gSupplyWarned = true;
    }
  }
  // Runs after the warning test, which therefore sees the overdrawn value. An overspend is
  // accepted and ends at 0 instead of being refused.
  for (int32_t& s : gSideSupply)
    if (s < 0) s = 0;
}

int32_t GetSideSupply(int32_t obj) {
  if (!IsValidSlot(obj)) return 0;
  int32_t* supply = SupplyOfSide(gPlacements[obj].side);
  return supply != nullptr ? *supply : 0;
}

void CountNuclearStrike(int32_t obj) {
  if (!IsValidSlot(obj)) return;
  int32_t entry;
  // A network game counts by owning player. Otherwise the local side uses entry 2 and every other
  // side entry 3.
  if (gNetMode != 0) entry = gObjects[obj].ownerPlayer;
  else entry = gPlacements[obj].side == SIDE_LOCAL ? 2 : 3;
  // The owner comes from the record (saves, peers): other values count nowhere.
  if (entry >= 1 && entry < NUCLEAR_STRIKE_ENTRIES) ++gNuclearStrikes[entry];
}

void RequestAttackMusic() {
  // In music state 2 no new fade is started, but the hold below is renewed either way, so repeated
  // attacks keep pushing the calm music back.
  if (gMusicState != 2) {
    gRequestedMusic = 2;
    gMusicFadeOut = 1;
  }
  gAttackMusicHold = ATTACK_MUSIC_HOLD_TICKS;
}

void NeutraliseIfMoraleBroken(int32_t obj) {
  if (!IsLiveObject(obj) || gObjects[obj].morale >= 1) return;
  // Must be read before the side becomes SIDE_NONE further down.
  gLastNeutralisedSide = gPlacements[obj].side;
  // Both events are raised while the unit still has its old side, task force and orders. Clearing
  // those first would show the triggers an already neutral unit.
  CheckMissionTriggers(obj, TRIGGER_EVENT_PSYOPS);
  CheckMissionTriggers(obj, TRIGGER_EVENT_DESTROYED);
  DisbandTaskForce(obj);
  RemoveFromOrderLists(obj);
  PurgeQueuedCommands(obj);
  ObjectRecord& o = gObjects[obj];
  o.holderSide = 0;
  o.carrier = 0;
  o.assignedTransport = 0;
  o.phaseCounter = 0;
  o.programCursor = 0;
  o.behaviourProgram[0] = 0;
  o.taskForce = 0;
  o.orderState = 0;
  // The base and maximum speeds go to zero along with the current one, so no former speed remains
  // in the record.
  o.speed = o.baseSpeed = o.maxSpeed = 0.0f;
  o.velocityX = o.velocityY = o.velocityZ = 0.0f;
  o.behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS_AND_SCAN);
  o.target = -1;
  gPlacements[obj].side = SIDE_NONE;
  // Lifts morale above the break threshold, so the next call returns at the first test and does
  // not raise the trigger events again.
  o.morale = BROKEN_MORALE_RESET;
}

void ReleaseFromOwner(int32_t obj) {
  if (!IsValidSlot(obj)) return;
  ObjectRecord& o = gObjects[obj];
  // The tag holds the owner's unique id, and 0 means there is no owner to release from.
  if (o.creationTag == 0) return;
  int32_t owner = FindObjectByUniqueId(static_cast<uint32_t>(o.creationTag));
  if (owner < 1 || !IsLiveObject(owner)) return;
  int32_t r = gObjects[owner].resourceIndex;
  if (r >= gResourceCount || gResources[r].supplyLine <= 0) return;
  // Cleared before the count is touched, so a second call for the same object cannot lower the
  // owner's count twice.
  o.creationTag = 0;
  ObjectRecord& w = gObjects[owner];
  if (w.liveDependents > 0 && (o.flags & 0x20000u) == 0) {
    // Distance from the object's home sets the delay: offsets of 300 and 400 give 500, and -500 /
    // 64 truncates to -7. Anything nearer than 64 gives 0.
    float dx = gPlacements[obj].x - static_cast<float>(o.homeX);
    float dy = gPlacements[obj].y - static_cast<float>(o.homeY);
    // A delay before the owner makes a replacement, longer the farther out.
    w.phaseCounter = -static_cast<int32_t>(std::sqrt(dx * dx + dy * dy)) / 64;
    --w.liveDependents;
  }
}

int32_t GetBaseFactoryType(int32_t type, int32_t obj) {
  if (!gFactoryTable.resolved) ResolveFactoryPairs(obj);
  // Leaves before the search, so a zero or negative type can never match a table entry.
  if (type <= 0) return type;
  // A pair counts only if its plain type was found too; otherwise the upgraded type is returned
  // unchanged.
  for (int32_t i = 0; i < FACTORY_PAIRS; ++i)
    if (gFactoryTable.upgraded[i] == type && gFactoryTable.plain[i] > 0) return gFactoryTable.plain[i];
  return type;
}

const char* GetObjectInfoRecord(int32_t obj) {
  // Reset first, because only the last path below describes a resource.
  gObjectInfoResource = -1;
  if (!IsLiveObject(obj)) return gObjectInfoText = "";
  const ObjectRecord& o = gObjects[obj];
  if (obj < gLodgmentCount) return gObjectInfoText = o.name;
  if (o.transportState == 1 && o.passengerCount > 0) {
    int32_t first = o.passengers[0];
    // The first passenger is described in place of its carrier. Requiring that it is not itself in
    // transport state 1 limits the recursion to one level.
    if (first >= gLodgmentCount && first != obj && IsLiveObject(first) && gObjects[first].transportState != 1)
      return GetObjectInfoRecord(first);
  }
  // A package name takes precedence over the resource description, and gObjectInfoResource stays
  // -1.
  if (o.packageIndex >= PACKAGE_RESERVED && o.packageIndex < gPackageCount) {
    const char* s = gPackages[o.packageIndex].shortName;
    return gObjectInfoText = s != nullptr ? s : " ";
  }
  if (o.resourceIndex >= gResourceCount) return gObjectInfoText = "";
  gObjectInfoResource = o.resourceIndex;
  return gObjectInfoText = gResources[o.resourceIndex].description;
}

// The order paths' questions about a unit, answered by the unit rules.
bool HasSpotterPartner(int32_t obj) { return IsPairedWithArmorClass47(obj) != 0; }

bool CanAttackTarget(int32_t obj, int32_t target) {
  return IsLiveObject(obj) && IsLiveObject(target) && GetAttackRange(obj, target) != 0;
}

bool IsStraightLineClear(int32_t obj, int32_t x, int32_t y) {
  if (!IsValidSlot(obj)) return false;
  return IsDirectLineBlocked(gPlacements[obj].x, gPlacements[obj].y, static_cast<float>(x), static_cast<float>(y)) == 0;
}

// Once the attack music's hold has run out and nothing else is changing the
// music (no fade running, the mission's opening fade-in over), the calm music
// is asked for again; the hold then keeps it for a while.
void UpdateCalmMusicHold() {
  if (gAttackMusicHold > 0) {
    --gAttackMusicHold;
    return;
  }
  if (gMusicState != 2 || gMusicFadeOut != 0 || gMusicFadeIn != 0) return;
  gRequestedMusic = 1;
  gMusicFadeOut = 1;
  // Keeps the next calls from asking again while the music state may still be 2.
  gAttackMusicHold = CALM_MUSIC_HOLD_TICKS;
}
