/*
 * Turns headings and distances into steering and speed for one unit and one tick. The angle
 * helpers reduce differences to the short way round a 4096-unit circle, the turning function
 * spends more steps the closer the goal is, and the speed functions write the object's speed. They
 * share the object and placement records, so order matters: SetVelocityFromHeading uses the
 * heading and speed stored when it is called, and belongs after both have been settled for the
 * tick.
 */
#include "steering.h"

#include <cmath>

#include "platform/angles.h"
#include "world/behaviour_table.h"
#include "heading_control.h"
#include "units/unit_classes.h"
#include "world/objects/objects.h"
#include "world/orders/queued_commands.h"

namespace {

constexpr uint8_t HOME_PLANE = 1;
constexpr uint8_t HOME_HELICOPTER = 2;
constexpr uint8_t MEDIUM_SEA = 2;
constexpr int32_t ANIMATION_ROW_SLOWING = 2;
constexpr float MIN_SPEED = 0.001f;
// Slowing factors per unit of distance: about 1/95.5 at sea, 1/62 on the
// ground, 1/50 for a helicopter (1/40 while a queued command waits).
constexpr float SEA_SLOWING = 0.010471204f;
constexpr float GROUND_SLOWING = 0.016129032f;
constexpr float HELI_SLOWING = 0.02f;
constexpr float HELI_QUEUED_SLOWING = 0.025f;
constexpr float ACCELERATION = 1.15f;

float AtMost(float v, float limit) { return v > limit ? limit : v; }

}  // namespace

int32_t AngleIntoRange(int32_t angle) {
  if (angle >= 4096) return angle % 4096;
  // Widening to 64 bits before the negation keeps the lowest int32 value from overflowing. -1
  // gives 4095.
  if (angle < 0) return 4096 - static_cast<int32_t>((-static_cast<int64_t>(angle)) % 4096);
  return angle;
}

int32_t AngleDifference4096(int32_t a, int32_t b) {
  a = AngleIntoRange(a);
  b = AngleIntoRange(b);
  int32_t d = b - a;
  // From 4000 to 100 the plain difference is -3900, so b becomes 4196 and the answer is 196, a
  // short turn across zero. A difference of exactly 2048 either way is left as it is.
  if (d > 2048) b -= 4096;
  if (d < -2048) b += 4096;
  return b - a;
}

int32_t AlignAngleToTarget(int32_t* angle, int32_t target) {
  int32_t a = AngleIntoRange(*angle);
  target = AngleIntoRange(target);
  // The angle moves here and not the target, so the stored value may leave the usual range: 4000
  // against a target of 100 is stored as -96 and answers 196.
  if (a - target > 2048) a -= 4096;
  if (a - target < -2048) a += 4096;
  *angle = a;
  return target - a;
}

int32_t TurnStepsForDistance(int32_t unit, int32_t d) {
  if (!IsValidSlot(unit)) return 0;
  PlacementRecord& p = gPlacements[unit];
  const ObjectRecord& o = gObjects[unit];
  float s = o.speed;
  float distance = static_cast<float>(d);
  int32_t steps = 1;
  if (p.altitude < 10) {
    if (p.altitude < 1 && distance <= 2.0f * s) {
      // Turn until aligned. A type that never turns (ARMOR class 67), or one
      // whose rate is 0 and cannot grow (no turn boost in a network game),
      // would loop for ever: stop when a step changes nothing and no boost
      // grows, and never take more steps than a whole turn needs.
      int32_t bankStep = 0;
      int32_t rate = GetTurnRate(unit, &bankStep);
      // A rate of 64 allows 65 steps. Rates of 1 or less are taken as 1, which also avoids
      // dividing by zero.
      int32_t limit = 4096 / (rate > 1 ? rate : 1) + 1;
      int32_t taken = 0;
      GetHeadingError(unit);
      while (taken < limit && p.heading != p.desiredHeading) {
        int16_t before = p.heading;
        TurnTowardDesiredHeading(unit);
        ++taken;
        if (p.heading == before && o.turnBoost == 0.0f) break;
      }
      return taken;
    }
    // At speed 4 a distance up to 20 takes 6 steps, up to 24 takes 4, up to 28 takes 3, up to 32
    // takes 2, and beyond that 1. Altitudes 1 to 9 use this ladder even within twice the speed.
    if (distance <= 5.0f * s) steps = 6;
    else if (distance <= 6.0f * s) steps = 4;
    else if (distance <= 7.0f * s) steps = 3;
    else if (distance <= 8.0f * s) steps = 2;
  }
  for (int32_t k = 0; k < steps; ++k) TurnTowardDesiredHeading(unit);
  return steps;
}

void SetVelocityFromHeading(int32_t unit) {
  if (!IsValidSlot(unit)) return;
  ObjectRecord& o = gObjects[unit];
  float radians = AngleToRadians(WrapAngle(gPlacements[unit].heading));
  o.velocityX = std::cos(radians) * o.speed;
  // The sine is negated because y falls as the heading grows from 0: heading 1024 at speed 2 gives
  // a velocity of about (0, -2).
  o.velocityY = -std::sin(radians) * o.speed;
}

void SlowDownOnArrival(int32_t unit, float d) {
  if (!ClassRecordOfObject(unit)) return;
  ObjectRecord& o = gObjects[unit];
  const PlacementRecord& p = gPlacements[unit];
  bool ground = p.altitude < 1;
  // Ground units with an id are stopped by their travel step at the goal,
  // not slowed here: intended.
  if (ground && o.uniqueId != 0) {
    o.speed = o.maxSpeed;
    return;
  }
  if (IsInfantry(unit) || o.homeBehaviour == HOME_PLANE || RunsBehaviour(unit, LAND_AT_BASE)) return;
  if ((o.controlFlags & CONTROL_VERTICAL_MANOEUVRE) && o.speed <= 1.5f) return;
  // A negative distance means a gradual decay of 5% per call instead of a speed derived from d;
  // the floor keeps a movable unit from fading to zero.
  if (d < 0.0f) {
    o.speed = AtMost(0.95f * o.speed, o.maxSpeed);
    if (o.speed <= MIN_SPEED && o.maxSpeed > 0.0f) o.speed = MIN_SPEED;
    return;
  }
  if (ground && o.medium == MEDIUM_SEA && d < 96.0f) {
    // The d + 1 keeps some speed at distance 0. At d = 47 the factor is about 0.5, and from d = 95
    // the cap at maxSpeed takes over.
    o.speed = AtMost((d + 1.0f) * SEA_SLOWING * o.maxSpeed, o.maxSpeed);
    if (o.speed < MIN_SPEED) o.speed = MIN_SPEED;
    o.animationRow = ANIMATION_ROW_SLOWING;
    return;
  }
  if (d >= 64.0f) return;
  if (ground) {
    o.speed = AtMost((d + 1.0f) * GROUND_SLOWING * o.maxSpeed, o.maxSpeed);
  } else if (o.homeBehaviour == HOME_HELICOPTER) {
    // The larger factor makes a helicopter with a queued command brake later: it is below full
    // speed under d = 39 instead of under d = 49.
    float factor = HasQueuedCommand(unit) ? HELI_QUEUED_SLOWING : HELI_SLOWING;
    o.speed = AtMost((d + 1.0f) * factor * o.maxSpeed, o.maxSpeed);
  }
}

void AccelerateToMaxSpeed(int32_t unit, float* vx, float* vy) {
  if (!ClassRecordOfObject(unit)) return;
  ObjectRecord& o = gObjects[unit];
  const PlacementRecord& p = gPlacements[unit];
  if (p.altitude < 1 && o.uniqueId != 0) {
    o.speed = o.maxSpeed;
    return;
  }
  if (o.homeBehaviour == HOME_PLANE) return;
  if (IsInfantry(unit)) {
    o.speed = o.maxSpeed;
    return;
  }
  // The zero test also protects the divisions by maxSpeed below.
  if (o.maxSpeed == 0.0f || p.state != 0 || p.side == SIDE_NEUTRAL) return;
  // Already moving: the real velocity is the base, so (3, 4) with a maximum of 8 gives 5, then
  // 5.75 after the factor. Within 0.1 of the maximum the stored speed is kept as the base.
  if (o.lastSpeed > 1.0f) {
    float length = std::sqrt(*vx * *vx + *vy * *vy);
    if (length < o.maxSpeed - 0.1f) o.speed = o.lastSpeed = length;
  } else {
    // From standstill the speed restarts at 1 and leaves here as 1.15 if the maximum allows it; a
    // velocity as long as maxSpeed is scaled to length 1 to match.
    o.speed = 1.0f;
    *vx /= o.maxSpeed;
    *vy /= o.maxSpeed;
  }
  if (o.speed < o.maxSpeed) o.speed *= ACCELERATION;
  if (o.speed > o.maxSpeed) o.speed = o.maxSpeed;
}
