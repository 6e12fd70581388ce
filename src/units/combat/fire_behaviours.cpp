// The firing behaviours around FireWeapon: the reloading fire loop, the
// delayed shot, the recoil of a turret, and the break-away turn of an
// aircraft after its pass.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "units/motion/heading_control.h"
#include "units/motion/steering.h"
#include "units/unit_services.h"
#include "weapons.h"
#include "weapons_internal.h"
#include "world/behaviour_table.h"
#include "world/objects/threat_marks.h"

using namespace weapons;

namespace {

constexpr int32_t AIMED_HEADING_ERROR = 51;
constexpr int32_t AIR_TARGET_ALTITUDE = 10;
constexpr int32_t FIRE_DELAY_TICKS = 9;
constexpr float COAST_STEP = 0.5f;

// The passenger flag is masked out of weaponType to leave a plain resource index; a negative type
// gives null, which callers must test.
const ResourceRecord* WeaponOf(const ObjectRecord& o) {
  return o.weaponType >= 0 ? ResourceAt(o.weaponType & ~WEAPON_TYPE_PASSENGER_FIRES) : nullptr;
}

bool IsEnding(int32_t obj) { return gObjects[obj].behaviourHandler == HandlerIdOf(END); }

// The program is advanced first, so savedHandler receives the behaviour that follows the attack.
// It must be saved before ChooseBreakAwayTurn installs the turn over it. A path-following handler
// is not saved.
void BreakAway(int32_t unit, int32_t phase2) {
  ObjectRecord& o = gObjects[unit];
  AdvanceBehaviourProgram(unit);
  if (o.behaviourHandler != HandlerIdOf(FOLLOW_PATH_BEHAVIOUR)) o.savedHandler = o.behaviourHandler;
  o.phaseCounter = o.homeBehaviour == 2 ? -1 : 0;
  o.phaseCounter2 = phase2;
  ChooseBreakAwayTurn(unit);
}

// Decides what follows the shot. A single large missile or sinking shell ends the whole program, a
// salvo keeps it running, and other weapons may lead into a break-away turn.
void HandOver(int32_t unit) {
  ObjectRecord& o = gObjects[unit];
  const ResourceRecord* w = WeaponOf(o);
  bool helicopter = o.homeBehaviour == 2;
  bool aircraft = o.homeBehaviour == 1 || helicopter;
  if ((w != nullptr && (w->type == RESOURCE_LARGEMISSILE || w->armor == ARMOR_SINKING_SHELL)) || o.salvoCount > 1) {
    if (o.salvoCount < 2) {
      std::fill(std::begin(o.behaviourProgram), std::end(o.behaviourProgram), 0);
      o.programCursor = 0;
      // standingBehaviour is stored plus one, so 0 means none and the unit falls back on its home
      // behaviour.
      InstallBehaviourHandler(unit, o.standingBehaviour > 0 ? GetHandler(o.standingBehaviour - 1)
                                                            : GetHandler(o.homeBehaviour));
      return;
    }
    InstallBehaviourHandler(unit, HANDLER_ADVANCE_PROGRAM);
    if (helicopter && o.targetAltitude < 1) BreakAway(unit, 0);
    return;
  }
  InstallBehaviourHandler(unit, HANDLER_ADVANCE_PROGRAM);
  // The advance handler is already installed at this point, so it remains in force when neither
  // break-away case applies.
  if (aircraft && o.targetAltitude >= AIR_TARGET_ALTITUDE) BreakAway(unit, 341);
  else if (helicopter && o.targetAltitude < 1) BreakAway(unit, 256);
}

}  // namespace

// The reload time is set before aiming, so a tick that finds the target out of reach or badly
// aimed uses it up as well. The hand-over happens even while reloading.
int32_t FireOrdinance(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  const PlacementRecord& p = gPlacements[unit];
  if (o.reloadTicks == 0) {
    o.reloadTicks = FIRE_ORDINANCE_RELOAD_TICKS;
    int32_t target = o.target > 0 ? LiveOrNone(o.target) : -1;
    if (target < 0) {
      FireWeapon(unit);
    } else {
      float dx = static_cast<float>(o.targetX) - p.x, dy = static_cast<float>(o.targetY) - p.y;
      int32_t e = std::abs(SetDesiredHeading(unit, dx, dy));
      int32_t d = WholeUnitDistance(unit, static_cast<float>(o.targetX), static_cast<float>(o.targetY));
      // Touching the target counts as being in reach, whatever the measured distance says.
      bool inReach = d <= o.weaponRange || SlotFromIndexPlusOne(o.contactObject) == target;
      if (inReach && (e < AIMED_HEADING_ERROR || (o.weaponFlags & WEAPON_ALONG_DESIRED_HEADING))) FireWeapon(unit);
    }
  }
  o.phaseCounter = 0;
  // FireWeapon may have removed the unit or set it ending; installing another handler then would
  // overwrite that.
  if (IsLiveObject(unit) && !IsEnding(unit)) HandOver(unit);
  return 1;
}

void ChooseBreakAwayTurn(int32_t unit) {
  if (!IsLiveObject(unit) || IsAircraftBusy(unit)) return;
  const ObjectRecord& o = gObjects[unit];
  int32_t target = o.target > 0 ? LiveOrNone(o.target) : -1;
  BehaviourHandlerId left = HandlerIdOf(PLANE_VEER_LEFT), right = HandlerIdOf(PLANE_VEER_RIGHT);
  // Default by slot parity: odd slots veer left, even ones right. It also stands for an airborne
  // target when d is from 682 to 819.
  BehaviourHandlerId turn = (unit & 1) ? left : right;
  if (target >= 0 && gPlacements[target].altitude >= AIR_TARGET_ALTITUDE) {
    // Half a turn is added to the target's heading, so d = 0 means head-on. Headings 0 and 2048
    // give d = 0 and the same hand as the target; headings 0 and 0 give d = 2048 and the opposite
    // hand. A target not veering right is treated as veering left.
    int32_t d = std::abs(AngleDifference4096(gPlacements[unit].heading, gPlacements[target].heading + 2048));
    bool targetRight = gObjects[target].behaviourHandler == right;
    if (d < 682) turn = targetRight ? right : left;
    else if (d > 819) turn = targetRight ? left : right;
  }
  InstallBehaviourHandler(unit, turn);
}

// EngageTarget zeroes phaseCounter before installing this handler, so calls 1 to 9 only mark the
// threat and the tenth fires. An airborne unit, or a weapon type above RESOURCE_BRIDGE, fires on
// the first call.
int32_t FireAfterDelay(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  int32_t target = o.target > 0 ? LiveOrNone(o.target) : -1;
  if (target >= 0) {
    gObjects[target].threatState = 1;
    gObjects[target].threatSource = unit;
    MarkThreatOnRecord(target);
  }
  ++o.phaseCounter;
  const ResourceRecord* w = WeaponOf(o);
  bool now = gPlacements[unit].altitude != 0 || (w != nullptr && w->type > RESOURCE_BRIDGE);
  if (o.phaseCounter <= FIRE_DELAY_TICKS && !now) return 1;
  FireWeapon(unit);
  if (!IsLiveObject(unit) || IsEnding(unit)) return 1;
  o.phaseCounter = 0;
  BehaviourHandlerId back = o.savedHandler;
  o.savedHandler = HANDLER_NONE;
  // Going back to this same handler would start another delayed shot, so that case and an empty
  // savedHandler advance the program instead.
  if (back == HANDLER_NONE || back == HandlerIdOf(FIRE_AFTER_DELAY)) back = HANDLER_ADVANCE_PROGRAM;
  InstallBehaviourHandler(unit, back);
  return 1;
}

int32_t CoastToStop(int32_t unit) {
  if (!IsValidSlot(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  auto toward0 = [](float v) {
    if (v > 0.0f) return v - COAST_STEP > 0.0f ? v - COAST_STEP : 0.0f;
    if (v < 0.0f) return v + COAST_STEP < 0.0f ? v + COAST_STEP : 0.0f;
    return 0.0f;
  };
  o.velocityX = toward0(o.velocityX);
  o.velocityY = toward0(o.velocityY);
  if (o.velocityX == 0.0f && o.velocityY == 0.0f) o.behaviourHandler = HANDLER_NONE;
  return 1;
}
