// "Continue Motion", the step after an attack pass: the unit keeps going
// for a while (an aircraft until it may turn for a new pass), then hands
// over to its behaviour program, which starts the attack again.
#include <cstdlib>

#include "units/flight.h"
#include "units/heading_control.h"
#include "units/steering.h"
#include "units/unit_services.h"
#include "units/weapons.h"
#include "units/weapons_internal.h"
#include "world/behaviour_table.h"
#include "world/unit_motion.h"
#include "world/unit_services.h"

using namespace weapons;

namespace {

constexpr int32_t PASS_ALTITUDE = 11;
constexpr int32_t SPEECH_ATTACKING = 4;

void Stop(ObjectRecord& o) { o.velocityX = o.velocityY = 0.0f; }

int32_t EndStep(int32_t unit) {
  ObjectRecord& o = gObjects[unit];
  o.phaseCounter = 0;
  if (gPlacements[unit].altitude < 2) Stop(o);
  InstallBehaviourHandler(unit, HANDLER_ADVANCE_PROGRAM);
  return 1;
}

}  // namespace

int32_t ContinueMotion(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  const PlacementRecord& p = gPlacements[unit];
  TurnTowardDesiredHeading(unit);
  LevelOutBank(unit);
  // A unit that cannot move ends the step at once.
  int32_t T = o.maxSpeed > 0.0f ? FloatToInt(180.0f / o.maxSpeed) : 0;
  ++o.phaseCounter;
  int32_t target = o.target >= 1 ? LiveOrNone(o.target) : -1;
  if (target < 0 || (o.velocityX == 0.0f && o.velocityY == 0.0f)) {
    if (o.phaseCounter >= T || (o.phaseCounter > 39 && p.altitude < 2)) return EndStep(unit);
    return 1;
  }
  int32_t d = WholeUnitDistance(unit, gPlacements[target].x, gPlacements[target].y);
  int32_t a = AngleDifference4096(p.heading, gPlacements[target].heading);
  if (a < 0) a = 0;
  int32_t cursor = o.programCursor;
  if (cursor < 10 && o.behaviourProgram[cursor] == MOVE_TO_TARGET) PlayUnitSpeech(unit, SPEECH_ATTACKING);
  bool threat = gPlacements[target].altitude >= 10 || GetAttackRange(target, unit) > 0;
  int32_t r = o.weaponRange;
  if (o.phaseCounter >= 20 && p.altitude >= PASS_ALTITUDE && threat && d <= r + r / 4 &&
      (a <= 512 || static_cast<float>(o.phaseCounter) >= 1.2f * static_cast<float>(T))) {
    InstallBehaviourHandler(unit, HANDLER_ADVANCE_PROGRAM);
    o.savedHandler = HANDLER_ADVANCE_PROGRAM;
    o.phaseCounter = o.homeBehaviour == 2 ? -1 : 0;
    o.phaseCounter2 = 1365;
    ChooseBreakAwayTurn(unit);
    return 1;
  }
  if (p.altitude < PASS_ALTITUDE) {
    if (d < r && o.phaseCounter < 80) return 1;
    return EndStep(unit);
  }
  if (o.homeBehaviour == 2 ? d >= r / 3 : d >= r) return EndStep(unit);
  return 1;
}
