// The trigger check: units report events (hit, destroyed, moved, morale
// broken, picked up, jammed, one tick passed) and the matching trigger records
// are evaluated at once; the mission loop calls it once per frame without an
// object, which re-polls the state conditions every eighth frame and decides
// the outcome (mission/triggers/mission_outcome.h).
#pragma once
#include <cstdint>

#include "trigger_records.h"
#include "world/mission_services.h"  // TriggerEvent, CheckMissionTriggers

constexpr int32_t TRIGGER_POLL_INTERVAL = 8;

// 1 when the record is satisfied after the test. side is the side of the
// area conditions, and the objective index for objectives.
int32_t EvaluateTrigger(TriggerRecord* record, int32_t code, int32_t object, int32_t side);
// Once per unpaused frame: words 1..4 of every timer record count down to 0.
void TickTriggerTimers();
void ResolveCheckChildTriggers();
void CancelAlternateObjectives(int32_t objective);
