// Whether and from how far one unit can attack another, by altitude case and
// weapon slot. Runs inside every candidate test of the engagement scans.
#include <algorithm>

#include "units/unit_services.h"
#include "weapons.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"

namespace {

constexpr int32_t MIN_ENGAGE_RANGE = 160;

const ResourceRecord* RecordOf(int32_t obj) {
  if (!IsValidSlot(obj)) return nullptr;
  int32_t r = gObjects[obj].resourceIndex;
  return r >= 0 && r < gResourceCount ? &gResources[r] : nullptr;
}

int32_t ArmorOf(int32_t obj) {
  const ResourceRecord* r = RecordOf(obj);
  return r != nullptr ? r->armor : -1;
}

bool HasWeapon(const ObjectRecord& o, int32_t slot) {
  int32_t w = o.slotWeapon[slot];
  return w > 0 && w < gResourceCount;
}

bool IsCrewedLauncher(int32_t armor) { return armor == 33 || armor == 28 || armor == 68; }

// Sea targets only: a round that runs along the surface.
bool IsSurfaceRunnerSlot(const ObjectRecord& o, int32_t slot) {
  return HasWeapon(o, slot) && gResources[o.slotWeapon[slot]].armor == 14;
}

bool SlotCanHit(const ObjectRecord& o, int32_t c) {
  if ((o.weaponFlags & 3u) == 3u) return true;
  static constexpr int32_t kNeeded[4] = {2, 1, 2, 1};
  return (o.slotFlags[c] & kNeeded[c]) != 0;
}

// The slot-3 range of a weapon-module passenger firing for its carrier; -1 none.
int32_t WeaponModuleRange(const ObjectRecord& o) {
  int32_t n = std::min<int32_t>(o.passengerCount, MAX_PASSENGERS);
  for (int32_t i = 0; i < n; ++i) {
    int32_t p = o.passengers[i];
    if (ArmorOf(p) == 12) return gObjects[p].slotRange[3];
  }
  return -1;
}

// The checks GetAttackRange and GetEngageRange share (crew, surface runners,
// weapon modules, slot flags); answers the case, or -1 when no attack is
// possible, or sets *moduleRange for a weapon-module passenger.
int32_t SharedChecks(int32_t attacker, int32_t target, int32_t* moduleRange) {
  const ObjectRecord& a = gObjects[attacker];
  *moduleRange = -1;
  if (IsCrewedLauncher(ArmorOf(attacker)) && a.passengerCount == 0) return -1;
  int32_t c = GetAttackCase(attacker, target);
  bool seaTarget = IsValidSlot(target) && gObjects[target].medium == 2;
  if (!seaTarget && IsSurfaceRunnerSlot(a, c)) return -1;
  if (c == ATTACK_GROUND_TO_GROUND) {
    *moduleRange = WeaponModuleRange(a);
    if (*moduleRange >= 0) return c;
  }
  if (!SlotCanHit(a, c)) return -1;
  return c;
}

int32_t RangeSlot(int32_t target, int32_t c) {
  bool infantry = (c == ATTACK_AIR_TO_GROUND || c == ATTACK_GROUND_TO_GROUND) && ArmorOf(target) == 1;
  return infantry ? WEAPON_SLOT_INFANTRY : c;
}

}  // namespace

bool IsAircraft(int32_t obj) {
  if (!IsValidSlot(obj)) return false;
  uint8_t h = gObjects[obj].homeBehaviour;
  return h == 1 || h == 2;
}

int32_t GetAttackCase(int32_t attacker, int32_t target) {
  // Aircraft count as flying whatever their height, even on a runway.
  int32_t a = IsAircraft(attacker) ? 10 : gPlacements[attacker].altitude;
  if (target < 1 || !IsValidSlot(target)) return a < 1 ? ATTACK_GROUND_TO_GROUND : ATTACK_AIR_TO_AIR;
  int32_t t = gPlacements[target].altitude;
  int32_t c;
  int32_t targetArmor = ArmorOf(target);
  if (a > 0 && t > 0) c = ATTACK_AIR_TO_AIR;
  else if (target >= gLodgmentCount && (targetArmor == 25 || targetArmor == 26)) c = ATTACK_GROUND_TO_GROUND;
  else if (t < 4 && a > 0) c = ATTACK_AIR_TO_GROUND;
  else if (t > 0 && a < 1) c = ATTACK_GROUND_TO_AIR;
  else c = ATTACK_GROUND_TO_GROUND;
  // Ship against ship fires from slot 1.
  if (c == ATTACK_GROUND_TO_GROUND && gObjects[attacker].medium == 2 && gObjects[target].medium == 2 &&
      HasWeapon(gObjects[attacker], 1))
    c = ATTACK_AIR_TO_GROUND;
  return c;
}

int32_t GetAttackRange(int32_t attacker, int32_t target) {
  if (!IsValidSlot(attacker) || !IsValidSlot(target) || RecordOf(attacker) == nullptr) return 0;
  const ResourceRecord* t = RecordOf(target);
  if (t == nullptr || gObjects[target].resourceIndex < 1) return 0;
  if (t->type == RESOURCE_LARGEMISSILE &&
      (gPlacements[target].altitude < 200 || IsAircraft(attacker) || gPlacements[attacker].altitude > 0))
    return 0;
  int32_t moduleRange;
  int32_t c = SharedChecks(attacker, target, &moduleRange);
  if (c < 0) return 0;
  if (moduleRange >= 0) return moduleRange;
  const ObjectRecord& a = gObjects[attacker];
  int32_t range = HasWeapon(a, c) ? a.slotRange[RangeSlot(target, c)] : a.weaponRange;
  return IsWithinSeaReach(attacker, target, range) ? range : 0;
}

int32_t GetEngageRange(int32_t attacker, int32_t target) {
  if (!IsValidSlot(attacker) || RecordOf(attacker) == nullptr) return 0;
  int32_t moduleRange;
  int32_t c = SharedChecks(attacker, target, &moduleRange);
  if (c < 0) return 0;
  if (moduleRange >= 0) return moduleRange;
  const ObjectRecord& a = gObjects[attacker];
  if (HasWeapon(a, c)) return a.slotRange[RangeSlot(target, c)];
  return std::max(a.weaponRange, MIN_ENGAGE_RANGE);
}
