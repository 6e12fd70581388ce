// Stand-in until the weapon code lands: every unit reaches its target.
#include "units/weapons.h"

#include "world/objects.h"

bool IsWithinSeaReach(int32_t, int32_t) { return true; }

int32_t ChooseWeaponForTarget(int32_t unit) {
  return IsValidSlot(unit) && (gObjects[unit].weaponType > 0 || gObjects[unit].weaponRange > 0) ? 1 : 0;
}
