#include "units/unit_behaviours.h"

#include <cstdint>

#include "units/behaviour_program.h"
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
};

}  // namespace

void RegisterUnitBehaviours() {
  for (const UnitBehaviour& b : kUnitBehaviours) RegisterBehaviourHandler(b.slot, b.body);
  RegisterExtraBehaviourHandler(HANDLER_ADVANCE_PROGRAM, AdvanceBehaviourProgram);
}
