#include "units/unit_behaviours.h"

#include <cstdint>

#include "units/behaviour_program.h"
#include "units/effect_objects.h"
#include "units/travel_moves.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"

namespace {

// A handler that gets its body adds one line here (its canonical slot).
struct UnitBehaviour {
  int32_t slot;
  BehaviourHandler body;
};

constexpr UnitBehaviour kUnitBehaviours[] = {
    {SET_OLD_BASE, SetOldBaseHandler},
    {LOAD_NEXT_BEHAVIOUR_STEP, LoadNextBehaviourStep},
    {DO_NO_PROC, DoNoProc},
    {TRAVEL_TO_DESTINATION, TravelToDestination},
    {TO_BASE_2, ToBase2},
    {TO_BASE, ToBase},
    {GO_TO_LOCATION, GoToLocation},
    {STAGE_TO_LOCATION, StageToLocation},
    {MOVE_TO_TARGET, MoveToTarget},
};

}  // namespace

void RegisterUnitBehaviours() {
  for (const UnitBehaviour& b : kUnitBehaviours) RegisterBehaviourHandler(b.slot, b.body);
  RegisterExtraBehaviourHandler(HANDLER_ADVANCE_PROGRAM, AdvanceBehaviourProgram);
  RegisterEffectBehaviours();
}
