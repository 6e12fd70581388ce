// The trigger check: units report events (hit, destroyed, moved, morale
// broken, picked up, jammed, one tick passed) and the matching trigger records
// are evaluated at once; the mission loop calls it once per frame without an
// object, which re-polls the state conditions every eighth frame and decides
// the outcome (mission/mission_outcome.h).
#pragma once
#include <cstdint>

#include "mission/trigger_records.h"

enum TriggerEvent : int32_t {
  TRIGGER_EVENT_FRAME = 0,
  TRIGGER_EVENT_ATTACKED = 1,
  TRIGGER_EVENT_DESTROYED = 2,
  TRIGGER_EVENT_MOVED = 3,
  TRIGGER_EVENT_PSYOPS = 6,
  TRIGGER_EVENT_PICKED_UP = 13,
  TRIGGER_EVENT_TICK = 14,      // object 1, once per tick
  TRIGGER_EVENT_JAMMED = 15,
};
constexpr int32_t TRIGGER_POLL_INTERVAL = 8;

// object 0 is the per-frame call (single player only). Returns 0, or 1 won /
// 2 lost from the outcome of a per-frame call, or the answer to a phase-plan
// warning from either kind of call.
int32_t CheckMissionTriggers(int32_t object, int32_t event);
// 1 when the record is satisfied after the test. side is the side of the
// area conditions, and the objective index for objectives.
int32_t EvaluateTrigger(TriggerRecord* record, int32_t code, int32_t object, int32_t side);
// Once per unpaused frame: words 1..4 of every timer record count down to 0.
void TickTriggerTimers();
void ResolveCheckChildTriggers();
void CancelAlternateObjectives(int32_t objective);
