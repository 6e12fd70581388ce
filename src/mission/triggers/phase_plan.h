// The phase plan: a mission's work in phases, its doctrine tasks (objectives
// without a win text, each due in a phase) and its messages (objectives with
// a win text, shown as popups that may ask Yes or No). The trigger check runs
// CheckPhaseObjective after each evaluation of an objective, then, when it
// answers 1, WarnPhasePlanViolation (gPhaseViolationPending set) or
// ShowPhaseObjectivePopup.
//
// Tables: the two pending flags are cleared at every CheckPhaseObjective; the
// repetition filter is cleared with the trigger tables (ClearPhasePlanFilter,
// called by ClearMissionTriggerTables). The phase state itself
// (gCurrentPhase, gLastPhase, the names and texts) is in trigger_records.h.
#pragma once
#include <cstdint>

extern int32_t gPhaseViolationPending;
extern int32_t gPhaseCompletePending;

// The repetition filter: the conditions of objectives that came to a popup in
// the current window of OBJECTIVE_FILTER_TICKS mission ticks. The window is
// measured from gObjectiveFilterStart, a value of gMissionTicks; the
// filter never resets that clock, which the scripts' waits and clock
// conditions read.
constexpr int32_t OBJECTIVE_FILTER_LIMIT = 10;
constexpr int32_t OBJECTIVE_FILTER_TICKS = 10;
extern int32_t gRecentObjectiveConditions[OBJECTIVE_FILTER_LIMIT];
extern int32_t gRecentObjectiveConditionCount;
extern int32_t gObjectiveFilterStart;
void ClearPhasePlanFilter();

// 1 when the objective is to be presented now, else 0; sets the pending flags.
int32_t CheckPhaseObjective(int32_t objective);
// The number of open tasks of a phase.
int32_t CountOpenPhaseObjectives(int32_t phase);
// The objective's popup (or the phase-complete message); 0.
int32_t ShowPhaseObjectivePopup(int32_t objective);
// PSYOPS and PSYOPS_COUNT may be met again; every other objective is done.
int32_t ApplyObjectiveAnswer(int32_t objective, int32_t yes);
// The phase-plan warning: 2 when the player kept the warning's question open
// (Yes, or the phase-plan button), 1 for No. In a network game nothing is
// shown and the answer is 1.
int32_t WarnPhasePlanViolation();
// The phase-complete message (only with the phase-message option on); the
// phase advances either way, except past the last.
int32_t ShowPhaseCompleteMessage(int32_t objective);
// The text the phase-complete message shows for phase c (c + 1 next).
void FormatPhaseCompleteText(int32_t phase, char* out, int32_t size);
// The PSYOPS popup's text of an objective, bounded by size.
void FormatPsyopsText(int32_t objective, char* out, int32_t size);
