// One tick of fighting the current target, and the rule by which a guard
// takes on the target its scan found.
#include <cmath>
#include <cstdlib>

#include "net/net_services.h"
#include "platform/input.h"
#include "engagement.h"
#include "units/air/flight.h"
#include "units/motion/heading_control.h"
#include "units/motion/travel_internal.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "weapons.h"
#include "world/behaviour_table.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"
#include "world/objects/world_units.h"

using namespace travel;

namespace {

constexpr int32_t AIM_TOLERANCE = 16;
constexpr int32_t TURRET_LINK = 256;
constexpr int32_t ARMOR_JUMP_JET = 10;
constexpr int32_t ARMOR_NO_FIRE_DELAY = 28;
constexpr int32_t TARGET_LOCK_TICKS = 110;
constexpr int32_t AIR_CLOSE_RANGE = 9;
constexpr int32_t AIR_LONG_WEAPON = 64;
constexpr uint32_t CONTROL_FIRE_AT_ONCE = 0x1;

// Slot 0 and negative slots mean no target, and the test on t runs first so gPlacements is not
// read with such an index. A live object on the neutral side counts as missing too.
bool TargetMissing(int32_t t) {
  return t < 1 || !IsLiveObject(t) || gPlacements[t].side == SIDE_NEUTRAL;
}

// Step 1: a selected aircraft of the player while F2, F3 or F4 is held.
bool ManualDogfight(int32_t unit) {
  const ObjectRecord& o = gObjects[unit];
  const PlacementRecord& p = gPlacements[unit];
  if (o.selectionMark != 1 || p.altitude == 0 || o.maxSpeed <= 0.0f) return false;
  if (gNetMode != 0 && p.side != SIDE_LOCAL) return false;
  const ResourceRecord* r = ClassRecordOfObject(unit);
  if (!IsPlane(unit) && !(r && r->armor == ARMOR_JUMP_JET)) return false;
  if (!IsKeyDown(VK_F2) && !IsKeyDown(VK_F3) && !IsKeyDown(VK_F4)) return false;
  return ChooseDogfightManoeuvre(unit) != 0;
}

bool FiresAfterDelay(int32_t unit) {
  const ObjectRecord& o = gObjects[unit];
  const ResourceRecord* r = ClassRecordOfObject(unit);
  if (gNetMode != 0 || (r && r->armor == ARMOR_NO_FIRE_DELAY)) return false;
  if ((o.controlFlags & CONTROL_FIRE_AT_ONCE) != 0) return false;
  for (int32_t slot : {GO_TO_LOCATION, FOLLOW_PATH_BEHAVIOUR, ORDER_ATTACK_ON_NEARBY_ENEMIES, ENGAGE_NEARBY_ENEMIES})
    if (RunsBehaviour(unit, slot)) return false;
  return true;
}

// For the delayed shot the current handler is kept in savedHandler before it is replaced, because
// FireAfterDelay reinstalls it from there once it has fired.
void Shoot(int32_t unit) {
  ObjectRecord& o = gObjects[unit];
  if (FiresAfterDelay(unit)) {
    o.savedHandler = o.behaviourHandler;
    InstallBehaviourHandler(unit, GetHandler(FIRE_AFTER_DELAY));
    return;
  }
  if (gNetMode == 1) {
    const ResourceRecord* tr = ClassRecordOfObject(o.target);
    if (tr && tr->type == RESOURCE_LARGEMISSILE && gPlacements[o.target].uniqueId != 0) SendEngageTargetMessage(unit);
  }
  FireWeapon(unit);
}

}  // namespace

int32_t EngageTarget(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  if (ManualDogfight(unit)) return 1;
  AdjustAltitudeWhenOff(unit);
  if (o.targetLock < 1) o.targetLock = TARGET_LOCK_TICKS;
  int32_t t = o.target;
  if (TargetMissing(t)) {
    o.target = -1;
    o.engageTicks = 0;
    return 1;
  }
  const PlacementRecord& tp = gPlacements[t];
  // The target's position is copied into the unit each tick; FireOrdinance and PlanFlight aim from
  // these copies, not from the target itself.
  o.targetX = TruncateWorldUnits(tp.x);
  o.targetY = TruncateWorldUnits(tp.y);
  o.targetAltitude = tp.altitude;
  o.headingHold = 0;
  int32_t dx = o.targetX - TruncateWorldUnits(p.x), dy = o.targetY - TruncateWorldUnits(p.y);
  int32_t e = std::abs(SetDesiredHeading(unit, static_cast<float>(dx), static_cast<float>(dy)));
  const ResourceRecord* r = ClassRecordOfObject(unit);
  bool grounded = p.altitude < 1;
  bool still = o.velocityX == 0.0f && o.velocityY == 0.0f;
  // A motionless land unit with a top speed of 1 or less and no turret is turned onto its target
  // at once, so its heading error no longer blocks the shot.
  if (r && r->type == RESOURCE_LAND && grounded && still && o.maxSpeed <= 1.0f && r->rotateLink != TURRET_LINK) {
    p.heading = static_cast<int16_t>(NormaliseHeading(p.desiredHeading));
    e = 0;
  }
  // A target above the unit counts as farther away.
  int32_t h = (o.targetAltitude - p.altitude) / 6;
  if (h < 0) h = 0;
  // With dx = 30, dy = 40 and a target 180 higher, h is 30 and d becomes 58 instead of 50. The
  // squares are taken as doubles because they could overflow 32 bits, and the root is capped
  // before the cast.
  double dd = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy + static_cast<double>(h) * h);
  int32_t d = dd < 2.0e9 ? static_cast<int32_t>(dd) : 2000000000;
  // Must come before weaponFlags and weaponRange are read below, so that the reach test judges the
  // weapon chosen for this target.
  ChooseWeaponForTarget(unit);
  bool alongHeading = (o.weaponFlags & WEAPON_ALONG_DESIRED_HEADING) != 0;
  // Range alone is not enough: the heading error must be 16 or less, unless the weapon fires along
  // the desired heading or an airborne unit is within 16 units.
  bool inReach = d <= o.weaponRange && (e <= AIM_TOLERANCE || alongHeading || (!grounded && d <= AIM_TOLERANCE));
  // An airborne unit with a long-range weapon holds fire when a ground target is closer than 9,
  // and flies on through the Cruise branch below. The negative engageTicks starts further below
  // the guard scan threshold.
  if (!grounded && o.weaponRange >= AIR_LONG_WEAPON && d < AIR_CLOSE_RANGE && tp.altitude < 1) {
    inReach = false;
    o.engageTicks = -20;
  }
  int32_t turning = RotateTurretToTarget(unit, 1);
  // A turret that is still turning blocks the shot. The target is tested again because calls have
  // been made since the first test.
  if (!turning && inReach && !TargetMissing(t)) {
    o.phaseCounter = 0;
    if (grounded) {
      StopHorizontal(unit);
      o.engageTicks = 0;
    } else {
      Cruise(unit);
      o.engageTicks = -60;
    }
    Shoot(unit);
    // Firing can kill the unit itself (UseUpFirer does so for single-use modules), so it must be
    // found live before its record is used again.
    if (IsLiveObject(unit) && gPlacements[unit].altitude == 0) StopHorizontal(unit);
    return 1;
  }
  // Near the ground the unit waits in place for its turret instead of turning its body.
  if (alongHeading && turning && p.altitude <= 1) {
    StopHorizontal(unit);
    return 1;
  }
  TurnTowardDesiredHeading(unit);
  o.phaseCounter = 0;
  // In range but badly aimed, a ground unit turns on the spot; an airborne one keeps moving
  // whatever the distance.
  if (d > o.weaponRange || !grounded) Cruise(unit);
  else StopHorizontal(unit);
  return 1;
}

void EngageFoundTarget(int32_t unit, int32_t target, bool recordEngaged) {
  if (!IsLiveObject(unit) || !IsLiveObject(target)) return;
  ObjectRecord& o = gObjects[unit];
  bool hasId = gPlacements[target].uniqueId != 0;
  // Only targets with a unique id go through the fire events; one without an id is engaged
  // locally, even in a network game. Comparing with the current target keeps the server from
  // queuing the same event on every scan.
  if (gNetMode != 0 && hasId) {
    // The server starts it and tells the peers; a client waits for the server's.
    if (gNetMode == 1 && target != o.target) {
      EngageTargetByMode(unit, target, ATTACK_MODE_ENGAGE);
      QueueFireEvent(unit, target, ATTACK_MODE_ENGAGE);
    }
    return;
  }
  gObjects[target].threatState = 1;
  o.target = target;
  if (recordEngaged) o.engagedTarget = target;
  EngageTarget(unit);
}
