// "Continue Motion", the step after an attack pass: the unit keeps going
// for a while (an aircraft until it may turn for a new pass), then hands
// over to its behaviour program, which starts the attack again.
#include <cstdlib>

#include "platform/input.h"
#include "units/unit_classes.h"

#include "units/air/flight.h"
#include "heading_control.h"
#include "steering.h"
#include "units/unit_services.h"
#include "units/combat/weapons.h"
#include "units/combat/weapons_internal.h"
#include "world/behaviour_table.h"
#include "world/unit_motion.h"
#include "world/unit_services.h"

using namespace weapons;

namespace {

constexpr int32_t PASS_ALTITUDE = 11;
constexpr int32_t SPEECH_ATTACKING = 4;
constexpr int32_t ARMOR_JUMP_JET = 10;

// A selected plane (or jump jet) in the air starts a manoeuvre while F2, F3
// or F4 is held.
void DogfightKeys(int32_t unit) {
  if (gPlacements[unit].altitude == 0 || gObjects[unit].selectionMark != 1) return;
  const ResourceRecord* r = ClassRecordOfObject(unit);
  if (gObjects[unit].homeBehaviour != 1 && (r == nullptr || r->armor != ARMOR_JUMP_JET)) return;
  if (IsKeyDown(VK_F2) || IsKeyDown(VK_F3) || IsKeyDown(VK_F4)) ChooseDogfightManoeuvre(unit);
}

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
  if (p.altitude != o.cruiseAltitude) AdjustFlightAltitude(unit);
  TurnTowardDesiredHeading(unit);
  LevelOutBank(unit);
  // A unit that cannot move ends the step at once.
  int32_t T = o.maxSpeed > 0.0f ? FloatToInt(180.0f / o.maxSpeed) : 0;
  ++o.phaseCounter;
  int32_t target = o.target >= 1 ? LiveOrNone(o.target) : -1;
  if (target < 0 || (o.velocityX == 0.0f && o.velocityY == 0.0f)) {
    if (o.phaseCounter >= T || (o.phaseCounter > 39 && p.altitude < 2)) return EndStep(unit);
    DogfightKeys(unit);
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
  } else if (p.altitude < PASS_ALTITUDE) {
    if (!(d < r && o.phaseCounter < 80)) EndStep(unit);
  } else if (o.homeBehaviour == 2 ? d >= r / 3 : d >= r) {
    EndStep(unit);
  }
  DogfightKeys(unit);
  return 1;
}
