// Stand-ins for the phase plan until it is built.
#include "mission/phase_plan.h"
#include "mission/phase_plan_standin.h"

int32_t gPhaseViolationPending = 0;
int32_t gPhaseCompletePending = 0;
int32_t gPhasePlanChecks = 0;

int32_t CheckPhaseObjective(int32_t) {
  gPhaseViolationPending = 0;
  gPhaseCompletePending = 0;
  ++gPhasePlanChecks;
  return 0;
}

int32_t ShowPhaseObjectivePopup(int32_t) { return 0; }

int32_t WarnPhasePlanViolation() { return 1; }
