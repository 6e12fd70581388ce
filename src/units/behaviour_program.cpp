#include "units/behaviour_program.h"

#include <cmath>

#include "world/behaviour_table.h"
#include "world/objects/object_checks.h"
#include "world/objects/objects.h"

namespace {

void InstallStep(ObjectRecord& o, int32_t cursor, int32_t step) {
  o.behaviourHandler = GetHandler(step);
  // A one-shot step (the take-offs) runs once: a repeating program skips it.
  if (IsOneShotBehaviour(step)) o.behaviourProgram[cursor] = PROGRAM_SKIP;
  o.programCursor = static_cast<uint8_t>(cursor + 1);
}

}  // namespace

int32_t LoadNextBehaviourStep(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  o.phaseCounter = 0;
  int32_t cursor = o.programCursor;
  // A program filled to its end, or a bad cursor from a save, would read past
  // the ten steps: a cursor of 10 or more acts as an end step.
  int32_t step = cursor < BEHAVIOUR_PROGRAM_LENGTH ? o.behaviourProgram[cursor] : PROGRAM_END;
  if (step == PROGRAM_SKIP) {
    o.programCursor = static_cast<uint8_t>(cursor + 1);
    return 1;
  }
  if (step == PROGRAM_RESTART) {
    int32_t first = o.behaviourProgram[0];
    if (first == PROGRAM_SKIP) {
      o.programCursor = 1;
      return 1;
    }
    // Intended: a 0 in step 0 installs behaviour 0 here, not the default.
    InstallStep(o, 0, first);
    return 1;
  }
  if (step == PROGRAM_END) {
    o.behaviourHandler = GetHandler(gPlacements[obj].defaultBehaviour);
    o.programCursor = 0;
    return 1;
  }
  InstallStep(o, cursor, step);
  return 1;
}

bool IsInFlightManoeuvre(int32_t obj) {
  BehaviourHandlerId h = gObjects[obj].behaviourHandler;
  return h == HandlerIdOf(LOOPING) || h == HandlerIdOf(LOOP_AND_FOLLOW) || h == HandlerIdOf(ROLL_AND_FIRE);
}

int32_t AdvanceBehaviourProgram(int32_t obj) {
  if (IsInFlightManoeuvre(obj)) {
    gObjects[obj].savedHandler = HANDLER_NONE;
    return 1;
  }
  return LoadNextBehaviourStep(obj);
}

void SetTargetToHome(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  o.targetX = o.homeX;
  o.targetY = o.homeY;
  o.destinationX = o.homeX;
  o.destinationY = o.homeY;
}

void SetOldBase(int32_t obj) {
  SetTargetToHome(obj);
  gObjects[obj].phaseCounter = 0;
  gObjects[obj].behaviourHandler = HANDLER_ADVANCE_PROGRAM;
}

int32_t SetOldBaseHandler(int32_t obj) {
  SetOldBase(obj);
  return 1;
}

int32_t WholeUnitDistance(int32_t obj, float x, float y) {
  int32_t dx = static_cast<int32_t>(gPlacements[obj].x - x);
  int32_t dy = static_cast<int32_t>(gPlacements[obj].y - y);
  double sum = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
  return static_cast<int32_t>(std::sqrt(sum));
}
