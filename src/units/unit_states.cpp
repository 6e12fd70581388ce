// What a unit is doing right now, as behaviours, orders and the interface
// ask it: launching, busy, idle, waiting, boarding; its ground weapon; the
// long-range launch arming; the move sounds; the builder hotkey.
#include <algorithm>

#include "mission/blocks/build_lists.h"
#include "platform/input.h"
#include "platform/sound/sound_cues.h"
#include "units/behaviour_program.h"
#include "world/behaviour_table.h"
#include "units/unit_services.h"
#include "world/combat.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/objects/resource_record.h"
#include "world/orders/selection.h"
#include "world/unit_motion.h"
#include "world/unit_queries.h"
#include "world/world_tick.h"
#include "net/net_services.h"

namespace {

// Works out what a unit is doing from its record each time it is asked, mainly from the behaviour
// handler, velocity and altitude, without storing a separate status. The predicates build on
// IsWaitingUnit, IsStill and IsInFlightManoeuvre, while RecordOf and WeaponRecord turn indices
// into records or null. A few functions also write: ArmLongRangeLaunch sets the smokeCounter that
// IsLongRangeLaunchArming reads, AimAtDestination copies coordinates, and HandleBuilderHotkey
// changes the selection and the panel.
constexpr int32_t TRANSPORT_STATE_UNLOADING = 4;
// Lies below both limits used in this file: under -110 the launch reads as arming, and under -99
// it cannot be armed again.
constexpr int32_t LONG_RANGE_ARMED = -120;
constexpr int32_t PANEL_MODE_BUILD = 9;
constexpr int32_t VK_U = 'U';

const ResourceRecord* RecordOf(int32_t obj) {
  if (!IsValidSlot(obj)) return nullptr;
  int32_t r = gObjects[obj].resourceIndex;
  return r >= 0 && r < gResourceCount ? &gResources[r] : nullptr;
}

// Index 0 means no weapon here, whereas RecordOf accepts 0 as a resource.
const ResourceRecord* WeaponRecord(int32_t w) { return w > 0 && w < gResourceCount ? &gResources[w] : nullptr; }

bool Runs(int32_t obj, int32_t slot) { return RunsBehaviour(obj, slot); }

// The waiting handlers, a silo without a target, no handler at all, or a
// transport unloading: a unit that is not on its way anywhere.
bool IsWaitingUnit(int32_t obj) {
  // Indexes without a check, so callers must have validated the slot.
  const ObjectRecord& o = gObjects[obj];
  if (Runs(obj, OPEN_SILO_AND_FIRE) && o.target < 0) return true;
  if (o.behaviourHandler == HANDLER_NONE || o.transportState == TRANSPORT_STATE_UNLOADING) return true;
  for (int32_t slot : {DO_NO_PROC, WAIT_FOR_ORDERS, WAIT_WITH_RADAR, WAIT_FOR_ORDERS_AND_SCAN, WAIT_AND_DEFEND,
                       PLANE_WAITING, HELI_WAITING, FIRE_ORDINANCE})
    if (Runs(obj, slot)) return true;
  return false;
}

// Returns 1 when a sound was asked for, and 0 when the unit has no record or its type has no move
// sound.
int32_t SoundAtUnit(int32_t obj) {
  const ResourceRecord* r = RecordOf(obj);
  if (r == nullptr || r->moveSound <= 0) return 0;
  PlaySoundCueAt(r->moveSound, static_cast<int32_t>(gPlacements[obj].x), static_cast<int32_t>(gPlacements[obj].y));
  return 1;
}

// Vertical speed is ignored, so a unit that only climbs or sinks counts as still.
bool IsStill(int32_t obj) { return gObjects[obj].velocityX == 0.0f && gObjects[obj].velocityY == 0.0f; }

// The place in the list of the builder's first repair item it can pay for; -1 none.
int32_t AffordableRepairItem(int32_t obj, const ResourceRecord& r) {
  int32_t list = r.buildingList;
  // The list must lie within both the loaded count and the array itself.
  if (list < 0 || list >= gBuildListCount || list >= BUILD_LIST_SLOTS) return -1;
  const BuildListRecord& l = gBuildLists[list];
  // The result is relative to the list, not an index into gBuildEntries: with firstEntry 20, a
  // match at entry 22 returns 2.
  for (int32_t item = 0; item < l.entryCount; ++item) {
    int32_t n = l.firstEntry + item;
    if (n >= gBuildEntryCount || n >= BUILD_ENTRY_SLOTS) break;
    // The entry's number is its price, compared with the supply of the builder's side.
    if (gBuildEntries[n].mode == BUILD_MODE_REPAIR && gBuildEntries[n].number <= GetSideSupply(obj)) return item;
  }
  return -1;
}

}  // namespace

bool IsAircraftLaunching(int32_t obj) {
  if (!IsAircraft(obj)) return false;
  // An aircraft in a flight manoeuvre counts as launching too, not just one that is taking off.
  return Runs(obj, HELI_TAKE_OFF) || Runs(obj, PLANE_TAKE_OFF) || IsInFlightManoeuvre(obj);
}

int32_t IsAircraftBusy(int32_t obj) {
  if (!IsAircraft(obj)) return 0;
  const ObjectRecord& o = gObjects[obj];
  // Intended as it stands: "taxiing" is either component below 1, signed.
  if (Runs(obj, PLANE_WAITING) && (o.velocityX < 1.0f || o.velocityY < 1.0f)) return 1;
  // Landing makes an aircraft busy, although IsAircraftLaunching does not count it.
  if (Runs(obj, HELI_TAKE_OFF) || Runs(obj, PLANE_TAKE_OFF) || Runs(obj, LAND_AT_BASE)) return 1;
  return IsInFlightManoeuvre(obj) ? 1 : 0;
}

bool IsUnitIdle(int32_t obj) {
  // Path followers are ruled out first; otherwise one with zero velocity for a moment would pass
  // the stillness test below.
  if (!IsValidSlot(obj) || Runs(obj, FOLLOW_PATH_BEHAVIOUR)) return false;
  return IsWaitingUnit(obj) || IsStill(obj);
}

bool IsGroundUnitWaiting(int32_t obj) { return IsValidSlot(obj) && !IsAircraft(obj) && IsWaitingUnit(obj); }

// True for a unit that is boarding, and also for a pickup unit on the ground that another unit is
// boarding as its home base.
bool IsBoardingHomeBase(int32_t obj) {
  if (!IsLiveObject(obj)) return false;
  if (Runs(obj, BOARD_HOME_BASE)) return true;
  const ResourceRecord* r = RecordOf(obj);
  bool pickup = gObjects[obj].primaryCommand == ROLE_PICKUP || (r != nullptr && r->armor == 4);
  if (gPlacements[obj].altitude >= 1 || !pickup) return false;
  int32_t end = ObjectLoopEnd();
  for (int32_t i = FirstDynamicSlot(); i < end; ++i) {
    const ObjectRecord& o = gObjects[i];
    if (o.resourceIndex == -1 || o.homeBase != IndexPlusOne(obj)) continue;
    // The saved handler counts as well, so a unit whose boarding is set aside for another
    // behaviour still keeps the base occupied.
    if (o.behaviourHandler == HandlerIdOf(BOARD_HOME_BASE) || o.savedHandler == HandlerIdOf(BOARD_HOME_BASE))
      return true;
  }
  return false;
}

// Looks at weapons against air targets: slot 0 for aircraft, slot 2 for land and sea units. A unit
// armed only against the ground gives false. Movement is not tested, only that the unit is no
// builder and has transport state 0.
bool IsArmedIdleUnit(int32_t obj) {
  const ResourceRecord* r = RecordOf(obj);
  if (r == nullptr) return false;
  const ObjectRecord& o = gObjects[obj];
  if (o.primaryCommand == ROLE_BUILD || o.transportState != 0) return false;
  if (r->type == RESOURCE_AIR) return WeaponRecord(o.slotWeapon[0]) != nullptr;
  if (r->type == RESOURCE_LAND || r->type == RESOURCE_SEA) return WeaponRecord(o.slotWeapon[2]) != nullptr;
  return false;
}

// A counter of -120 is arming, while -110 no longer is.
bool IsLongRangeLaunchArming(int32_t obj) { return IsValidSlot(obj) && gObjects[obj].smokeCounter < -110; }

int32_t GetGroundWeaponKind(int32_t obj) {
  if (!IsValidSlot(obj)) return 0;
  // Slot 3 is the ground-to-ground weapon.
  const ResourceRecord* w = WeaponRecord(gObjects[obj].slotWeapon[3]);
  if (w == nullptr || w->type == RESOURCE_SMALLBULLET) return 0;
  if (w->type == RESOURCE_LARGEMISSILE || w->type == RESOURCE_BARRIER || w->type == RESOURCE_MORALE) return 1;
  // Aircraft get the weapon's resource type itself, so callers may see values other than 0 and 1.
  return IsAircraft(obj) ? w->type : 1;
}

void AimAtDestination(int32_t obj) {
  if (!IsValidSlot(obj)) return;
  gObjects[obj].targetX = gObjects[obj].destinationX;
  gObjects[obj].targetY = gObjects[obj].destinationY;
}

int32_t DoNoProc(int32_t) { return 1; }

int32_t ArmLongRangeLaunch(int32_t obj, uint32_t targetId) {
  if (!IsLiveObject(obj)) return 0;
  int32_t target = FindObjectByUniqueId(targetId);
  if (target < 1) return 0;
  // Must come before weaponType is read, because the test below concerns the weapon chosen for
  // this particular target.
  ChooseWeaponForGivenTarget(obj, target);
  ObjectRecord& o = gObjects[obj];
  // The sign is tested before masking: -1 & 0x7FFF would become 32767 and look like an ordinary
  // index.
  const ResourceRecord* w = o.weaponType >= 0 ? WeaponRecord(o.weaponType & 0x7FFF) : nullptr;
  const ResourceRecord* r = RecordOf(obj);
  if (w == nullptr || w->type != RESOURCE_LARGEMISSILE) return 0;
  // The counter test stops a launch already under way from being restarted at -120.
  if (o.homeBehaviour == 19 || (r != nullptr && r->armor == 68) || o.smokeCounter < -99) return 0;
  o.smokeCounter = LONG_RANGE_ARMED;
  return 1;
}

int32_t PlayMoveSound(int32_t obj) {
  // Needs an altitude of exactly 0, which PlayMoveSoundWhenStill does not ask for.
  if (!IsValidSlot(obj) || gPlacements[obj].altitude != 0 || !IsStill(obj)) return 0;
  return SoundAtUnit(obj);
}

// Plays whether the unit is moving or not.
int32_t PlayTypeSound(int32_t obj) { return IsValidSlot(obj) ? SoundAtUnit(obj) : 0; }

int32_t PlayMoveSoundWhenStill(int32_t obj) {
  if (!IsValidSlot(obj) || !IsStill(obj)) return 0;
  return SoundAtUnit(obj);
}

void HandleBuilderHotkey() {
  if (gNetMode != 0 || !WasKeyPressed(VK_U)) return;
  int32_t end = ObjectLoopEnd();
  for (int32_t i = 0; i < end; ++i) {
    if (!IsLiveObject(i) || gPlacements[i].side != SIDE_LOCAL || gObjects[i].primaryCommand != ROLE_BUILD) continue;
    const ResourceRecord* r = RecordOf(i);
    if (r == nullptr) continue;
    int32_t item = AffordableRepairItem(i, *r);
    // A builder that cannot pay for any repair item is passed over, and the search goes on to the
    // next slot.
    if (item < 0) continue;
    // Old marks go first; clearing them later would also remove the mark given to this builder.
    ClearSelectionMarks(1);
    gMultiSelection = 0;
    gSelectedObject = i;
    gObjects[i].selectionMark = 1;
    gObjects[i].buildMenuItem = item;
    gPanelMode = PANEL_MODE_BUILD;
    return;
  }
}
