// The phase plan's handling of an objective after each evaluation. Stand-ins
// until the phase plan and its popups are built: no objective is ever
// presented, so the trigger check goes on as if each answered nothing.
//
// Tables: gPhaseViolationPending and gPhaseCompletePending are cleared at
// every CheckPhaseObjective.
#pragma once
#include <cstdint>

extern int32_t gPhaseViolationPending;
extern int32_t gPhaseCompletePending;

// 1 when the objective is to be presented now. Stand-in: 0, and counts calls
// (mission/phase_plan_standin.h).
int32_t CheckPhaseObjective(int32_t objective);
// Stand-in: 0.
int32_t ShowPhaseObjectivePopup(int32_t objective);
// 1 or 2, the answer to the phase-plan warning. Stand-in: 1.
int32_t WarnPhasePlanViolation();
