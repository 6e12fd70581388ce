// Which of a unit's five weapon slots applies to its target, copied into the
// current weapon fields; and whether a ship can reach a target on land.
#include <algorithm>

#include "units/unit_services.h"
#include "weapons.h"
#include "weapons_internal.h"

using namespace weapons;

namespace {

constexpr int32_t AIRCRAFT_ARMED_ALTITUDE = 11;
constexpr int32_t TARGET_GROUND_ALTITUDE = 3;
constexpr int32_t WIDE_TARGET_EXTRA_RANGE = 96;

bool IsCrewedLauncher(int32_t armor) {
  return armor == ARMOR_CREWED_33 || armor == ARMOR_CREWED_28 || armor == ARMOR_CREWED_68;
}

void ClearWeapon(ObjectRecord& o) {
  o.weaponType = -1;
  o.weaponRange = 0;
}

bool SlotHasWeapon(const ObjectRecord& o, int32_t slot) { return ResourceAt(o.slotWeapon[slot]) != nullptr; }

// The slot of the altitude case; the shooter is on the ground at 0 or below,
// the target at 3 or below.
int32_t CaseSlot(int32_t unit, int32_t target) {
  int32_t a = gPlacements[unit].altitude;
  if (target < 0) return a > 0 ? ATTACK_AIR_TO_AIR : ATTACK_GROUND_TO_GROUND;
  int32_t armor = ArmorOf(target);
  if (IsDynamic(target) && (armor == 25 || armor == 26)) return ATTACK_GROUND_TO_GROUND;
  int32_t t = gPlacements[target].altitude;
  if (t > 0 && a > 0) return ATTACK_AIR_TO_AIR;
  if (a > 0 && t <= TARGET_GROUND_ALTITUDE) return ATTACK_AIR_TO_GROUND;
  if (t > 0 && a <= 0) return ATTACK_GROUND_TO_AIR;
  return ATTACK_GROUND_TO_GROUND;
}

// The first passenger of ARMOR class 12; -1 none.
int32_t WeaponModulePassenger(const ObjectRecord& o) {
  int32_t n = std::min<int32_t>(o.passengerCount, 8);
  for (int32_t i = 0; i < n; ++i) {
    int32_t p = LiveOrNone(o.passengers[i]);
    if (p >= 0 && ArmorOf(p) == ARMOR_WEAPON_MODULE) return p;
  }
  return -1;
}

void CopySlot(ObjectRecord& o, const ObjectRecord& from, int32_t slot) {
  o.weaponType = from.slotWeapon[slot];
  o.weaponDamage = from.slotDamage[slot];
  o.weaponRange = from.slotRange[slot];
  o.weaponFlags = static_cast<uint32_t>(from.slotFlags[slot]);
  o.weaponSound = from.slotSound[slot];
  o.weaponCost = from.slotCost[slot];
  o.salvoCount = from.slotShots[slot];
}

int32_t Choose(int32_t unit, int32_t target, bool testCapability) {
  if (!IsLiveObject(unit) || ResourceOf(unit) == nullptr) return 0;
  ObjectRecord& o = gObjects[unit];
  if (IsCrewedLauncher(ArmorOf(unit)) && o.passengerCount == 0) return 0;
  if ((o.homeBehaviour == 1 || o.homeBehaviour == 2) && gPlacements[unit].altitude < AIRCRAFT_ARMED_ALTITUDE) return 0;
  if (IsInfantryInWater(unit)) {
    ClearWeapon(o);
    return 0;
  }
  target = target > 0 ? LiveOrNone(target) : -1;
  int32_t slot = CaseSlot(unit, target);
  bool passengerRule = slot == ATTACK_GROUND_TO_GROUND;
  if (slot == ATTACK_GROUND_TO_GROUND && target >= 0 && o.medium == MEDIUM_SEA &&
      gObjects[target].medium == MEDIUM_SEA && o.slotWeapon[1] != 0) {
    slot = ATTACK_AIR_TO_GROUND;
    passengerRule = false;
  }
  if (passengerRule) {
    int32_t module = WeaponModulePassenger(o);
    if (module >= 0) {
      CopySlot(o, gObjects[module], ATTACK_GROUND_TO_GROUND);
      if (o.weaponType >= 0) o.weaponType |= WEAPON_TYPE_PASSENGER_FIRES;
      o.weaponPassenger = static_cast<uint32_t>(module) | WEAPON_PASSENGER_MARK;
      return 1;
    }
  }
  if (testCapability && (o.weaponFlags & (WEAPON_GROUND | WEAPON_AIR)) != (WEAPON_GROUND | WEAPON_AIR)) {
    uint32_t needed = slot == ATTACK_AIR_TO_AIR || slot == ATTACK_GROUND_TO_AIR ? WEAPON_AIR : WEAPON_GROUND;
    if ((static_cast<uint32_t>(o.slotFlags[slot]) & needed) == 0) {
      ClearWeapon(o);
      return 0;
    }
  }
  if (target >= 0 && (slot == ATTACK_GROUND_TO_GROUND || slot == ATTACK_AIR_TO_GROUND) &&
      ArmorOf(target) == ARMOR_INFANTRY) {
    if (!SlotHasWeapon(o, WEAPON_SLOT_INFANTRY)) {
      ClearWeapon(o);
      return 0;
    }
    slot = WEAPON_SLOT_INFANTRY;
  }
  // A slot naming no record (0, negative, or past the table) holds no weapon.
  if (!SlotHasWeapon(o, slot)) {
    o.weaponType = -1;
    o.weaponCost = 0;
    o.weaponRange = 0;
    return 0;
  }
  CopySlot(o, o, slot);
  o.weaponPassenger = 0;
  if (target >= 0 && ArmorOf(target) == ARMOR_WIDE_TARGET) o.weaponRange = o.slotRange[slot] + WIDE_TARGET_EXTRA_RANGE;
  return 1;
}

}  // namespace

int32_t ChooseWeaponForTarget(int32_t unit) {
  if (!IsValidSlot(unit)) return 0;
  return Choose(unit, gObjects[unit].target, true);
}

void ChooseWeaponForGivenTarget(int32_t obj, int32_t target) {
  if (!IsLiveObject(obj)) return;
  gObjects[obj].target = target;
  Choose(obj, target, false);
}

bool IsWithinSeaReach(int32_t attacker, int32_t target, int32_t range) {
  if (!IsValidSlot(attacker) || !IsValidSlot(target)) return true;
  if (gObjects[attacker].medium != MEDIUM_SEA || gObjects[target].medium == MEDIUM_SEA) return true;
  int32_t wx = 0, wy = 0;
  // No open water near the target: a ship cannot reach it.
  if (!FindNearestOpenWater(TruncateWorldUnits(gPlacements[target].x), TruncateWorldUnits(gPlacements[target].y), &wx,
                            &wy))
    return false;
  const ObjectRecord& a = gObjects[attacker];
  // The reach is measured from where the ship is bound. A ship never sent
  // anywhere (its target point still zero, as the record starts) is bound
  // nowhere but where it lies: measured from the map's corner, a warship
  // would refuse every target ashore until it had been given a move.
  int32_t fromX = a.targetX, fromY = a.targetY;
  if (fromX == 0 && fromY == 0) {
    fromX = TruncateWorldUnits(gPlacements[attacker].x);
    fromY = TruncateWorldUnits(gPlacements[attacker].y);
  }
  return IntegerDistance(fromX - wx, fromY - wy) <= range;
}
