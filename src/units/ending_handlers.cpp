// The suicide run, the tumbling wreck and the parachute canopy.
#include "units/ending_handlers.h"

#include <cmath>

#include "platform/random.h"
#include "units/animation_rows.h"
#include "units/combat/death.h"
#include "units/combat/effect_objects.h"
#include "units/motion/heading_control.h"
#include "units/combat/particle_run.h"
#include "units/motion/steering.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/effects.h"
#include "world/paths/line_tests.h"
#include "world/objects/object_remove.h"
#include "world/objects/objects.h"
#include "world/orders/order_lists.h"
#include "world/paths/path_following.h"
#include "world/objects/resource_record.h"
#include "world/unit_motion.h"
#include "world/unit_queries.h"
#include "world/unit_services.h"

namespace {

// Runs three endings step by step: a unit that chases its target and blows up, a wreck that plays
// a particle script, and a canopy that follows its owner down. Each call advances one step and
// picks up from counters and positions kept in the object records. The chase ends through one
// shared blast routine, whether it arrives, stalls or has to give up.
constexpr int32_t BLAST_DAMAGE = 400;
constexpr int32_t ARMOR_WIDE_TARGET = 69;  // a target the run reaches even across water
constexpr int32_t LOW_TARGET = 2, DIVE_PULL_OUT = 10, DIVE_PITCH_STEP = 10;
constexpr float DIVE_SPEED_STEP = 0.5f;
constexpr float ARRIVAL = 16.0f;
constexpr int32_t STALL_TICKS = 21;
constexpr int32_t MEDIUM_SEA = 2;
constexpr uint32_t FRAG_WRECK_FLIPS = 0x200;
constexpr int32_t FLIP_EITHER_WAY = 64;
constexpr int32_t BILLOW_EVERY = 8, BILLOW_HEADING = 1024;
constexpr float BILLOW_SCALE = 0.25f;
constexpr int32_t CANOPY_RISE = 20, ROW_OPEN = 0, ROW_COLLAPSE = 1;

// Drops the fraction, so 12.9 gives 12. Values that are not finite or lie beyond two thousand
// million give 0, because converting them to an integer would be undefined.
int32_t Trunc(float v) {
  if (!std::isfinite(v) || v > 2.0e9f || v < -2.0e9f) return 0;
  return static_cast<int32_t>(v);
}

// The order matters: -1 means no target and must be rejected before it is used as an index.
bool TargetUsable(int32_t t) { return t >= 0 && IsLiveObject(t) && gPlacements[t].side != SIDE_NEUTRAL; }

int32_t ArmorOf(int32_t obj) {
  const ResourceRecord* r = ClassRecordOfObject(obj);
  return r != nullptr ? r->armor : 0;
}

// KillObject comes last because the damage, the passengers and both effects still need the unit's
// record. Its answer becomes the handler's answer.
int32_t Explode(int32_t unit, int32_t radius) {
  ApplyAreaDamage(unit, radius, BLAST_DAMAGE);
  RemoveDependentObjects(unit);
  ReleasePassengers(unit);
  SpawnGroundHitEffect(unit);
  SpawnImpactEffect(unit);
  return KillObject(unit);
}

// The run is off: no target, still, out of the order lists, and it goes up
// where it is.
int32_t GiveUp(int32_t unit, int32_t radius, bool stop) {
  ObjectRecord& o = gObjects[unit];
  // The caller has already worked out the radius, so clearing the target here does not shrink the
  // blast.
  o.target = -1;
  o.phaseCounter = 0;
  if (stop) o.velocityX = o.velocityY = o.velocityZ = 0.0f;
  RemoveFromOrderLists(unit);
  return Explode(unit, radius);
}

// The straight line to the target is no way for a ground or sea unit: a
// land unit is stopped by water and impassable ground, a ship by land.
bool StraightLineBlocked(int32_t unit, int32_t target) {
  const PlacementRecord& p = gPlacements[unit];
  const float tx = static_cast<float>(gObjects[unit].targetX), ty = static_cast<float>(gObjects[unit].targetY);
  if (ArmorOf(target) == ARMOR_WIDE_TARGET) return false;
  // Both line tests run to the unit's stored target point, which must therefore be refreshed
  // before this is called.
  if (gObjects[unit].medium == MEDIUM_SEA) return IsDirectLineBlocked(p.x, p.y, tx, ty) != 0;
  return IsLineBlockedByWaterOrNoPass(p.x, p.y, tx, ty) != 0;
}

// Without the flip flag the wreck plays BlowOut. With it, the side follows the turn the unit was
// still making: -200 gives FlipLeft and 300 gives FlipRight, while anything from -64 to 64 is left
// to chance.
const char* WreckScript(int32_t wreck) {
  const ResourceRecord* r = ClassRecordOfObject(wreck);
  const uint32_t frag = r != nullptr ? static_cast<uint32_t>(r->fragFlags) : 0;
  if ((frag & FRAG_WRECK_FLIPS) == 0) return "BlowOut";
  const int32_t turn = AngleDifference4096(gPlacements[wreck].heading, gPlacements[wreck].desiredHeading);
  if (turn >= -FLIP_EITHER_WAY && turn <= FLIP_EITHER_WAY) return Random() % 100 > 50 ? "FlipLeft" : "FlipRight";
  return turn < 0 ? "FlipLeft" : "FlipRight";
}

}  // namespace

// Adds the two lengths after truncating each, so 20.7 and 35.2 give 55. A target that is missing
// or no longer live adds nothing. The unit's index is not checked here, so the caller must pass a
// valid one.
int32_t TravelAtTargetBlastRadius(int32_t unit, int32_t target) {
  int32_t r = Trunc(gObjects[unit].length);
  if (target >= 0 && IsLiveObject(target)) r += Trunc(gObjects[target].length);
  return r;
}

// Answers 1 while the run goes on, otherwise the answer of KillObject. Each call tries a planned
// path first, then tests the straight line, then dives, steers or explodes.
int32_t TravelAtTarget(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  const int32_t t = o.target;
  const int32_t radius = TravelAtTargetBlastRadius(unit, t);
  if (p.side == SIDE_NEUTRAL || !TargetUsable(t)) return GiveUp(unit, radius, false);

  // Copied afresh on each call so that the run follows a moving target; the path request, the line
  // test and the heading below all read these fields.
  o.targetX = Trunc(gPlacements[t].x);
  o.targetY = Trunc(gPlacements[t].y);
  o.targetAltitude = gPlacements[t].altitude;
  // One unit of allowance pays for both attempts, and the second is made only if the first answers
  // 0. When a path starts, this step ends without steering.
  if (TakePathAllowance(unit) &&
      (StartPathMove(unit, o.targetX, o.targetY) != 0 || StartPathMove(unit, o.targetX, o.targetY) != 0))
    return 1;
  if (!IsAircraft(unit) && StraightLineBlocked(unit, t)) return GiveUp(unit, radius, true);

  const float dx = static_cast<float>(o.targetX) - p.x, dy = static_cast<float>(o.targetY) - p.y;
  SetDesiredHeading(unit, dx, dy);
  const float d = std::sqrt(dx * dx + dy * dy);
  // The dive starts once the ground distance is no more than the altitude, a slope of 45 degrees
  // or steeper: at altitude 100, from 100 units away. A target at altitude 2 or higher is not
  // dived at.
  if (p.altitude >= 1 && d <= static_cast<float>(p.altitude) && o.targetAltitude < LOW_TARGET) {
    p.pitch = static_cast<int16_t>(p.pitch + DIVE_PITCH_STEP);
    o.speed += DIVE_SPEED_STEP;
    o.baseSpeed += DIVE_SPEED_STEP;
    o.maxSpeed += DIVE_SPEED_STEP;
    // A unit that does not move would divide by nothing: it comes down in one step.
    const float steps = o.speed > 0.0f ? d / o.speed : 1.0f;
    // Kept at 1 or more, since it is the divisor below, and the range test keeps the conversion
    // defined.
    const int32_t n = std::isfinite(steps) && steps >= 1.0f && steps < 2.0e9f ? static_cast<int32_t>(steps) : 1;
    // Spreads the descent over the steps left: at altitude 90, 60 units from a target at 0 with
    // speed 20, n is 3 and this step loses 30.
    p.altitude = static_cast<int16_t>(p.altitude - (p.altitude - o.targetAltitude) / n);
    // At 10 or below the remaining height is dropped at once and the unit explodes at ground
    // level.
    if (p.altitude > DIVE_PULL_OUT) return 1;
    p.altitude = 0;
    return Explode(unit, radius);
  }
  // Either coming within 16 units or being blocked for 21 ticks ends the chase, so a stuck unit
  // explodes where it stands.
  if (d > ARRIVAL && o.blockedTicks < STALL_TICKS) {
    TurnTowardDesiredHeading(unit);
    RotateTurretToTarget(unit, 0);
    SetVelocityFromHeading(unit);
    return 1;
  }
  return Explode(unit, radius);
}

int32_t AnimateDestroyedWreck(int32_t wreck) {
  if (!IsValidSlot(wreck) || IsFreeSlot(wreck)) return 1;
  ObjectRecord& o = gObjects[wreck];
  // Zero marks the first call, which picks and starts the script; setting the counter to 1
  // afterwards keeps it from being started again. If no script is found, the wreck is removed at
  // once.
  if (o.phaseCounter == 0) {
    const int32_t script = FindParticleScript(WreckScript(wreck));
    if (script <= 0) return KillObject(wreck);
    const BehaviourHandlerId self = o.behaviourHandler;
    StartParticleMotion(wreck, script);
    o.behaviourHandler = self;  // the wreck keeps its own handler and runs the script from it
    gPlacements[wreck].altitude = 0;
    o.phaseCounter = 1;
    return 1;
  }
  // The smoke is only for show: with detail off or the wreck out of view it is skipped and the
  // script runs on. Puffs come when the counter is a multiple of 8.
  if (gSmokeDetail != 0 && IsObjectInView(wreck) && o.phaseCounter % BILLOW_EVERY == 0) {
    const int32_t e = CreateEffect(FindResourceByName("BigBillow"), Trunc(gPlacements[wreck].x),
                                   Trunc(gPlacements[wreck].y), BILLOW_HEADING, RISE_AND_DRIFT,
                                   gPlacements[wreck].altitude, STATE_EFFECT);
    if (e > 0) gObjects[e].scale = BILLOW_SCALE;
  }
  return RunParticleScript(wreck);
}

// The canopy finds its owner through creationTag on every call and is removed once that owner is
// gone.
int32_t DescendByParachute(int32_t canopy) {
  if (!IsValidSlot(canopy) || IsFreeSlot(canopy)) return 1;
  ObjectRecord& c = gObjects[canopy];
  PlacementRecord& cp = gPlacements[canopy];
  const int32_t owner = c.creationTag != 0 ? FindObjectByUniqueId(static_cast<uint32_t>(c.creationTag)) : -1;
  if (owner < 0 || owner == canopy || !IsLiveObject(owner)) return KillObject(canopy);
  const PlacementRecord& op = gPlacements[owner];
  cp.altitude = op.altitude;
  cp.x = op.x;
  if (op.altitude >= 1) {
    // Held at zero in the air so that the settling below counts from touchdown.
    c.phaseCounter = 0;
    cp.y = op.y - static_cast<float>(CANOPY_RISE);
    StepAnimation(canopy, ROW_OPEN);
    return 1;
  }
  ++c.phaseCounter;
  // The canopy settles onto its owner and stays there until the row ends.
  int32_t rise = CANOPY_RISE - c.phaseCounter / 4;
  // The offset shrinks by one every four calls: 19 at count 4, 10 at count 40 and 0 from 80 on,
  // where this limit stops it from going negative.
  if (rise < 0) rise = 0;
  cp.y = op.y - static_cast<float>(rise);
  if (StepAnimation(canopy, ROW_COLLAPSE) == 0) return KillObject(canopy);
  return 1;
}
