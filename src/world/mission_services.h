// What the world asks of the mission layer above it: whether the game is a
// skirmish, and the trigger check that units and the tick report events to.
// The mission answers (mission/skirmish_setup.cpp, mission/triggers/trigger_check.cpp);
// its own headers include this one, so each is declared once.
#pragma once
#include <cstdint>

// True while the game is a skirmish (gSkirmishGame nonzero).
bool IsSkirmishGame();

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

// object 0 is the per-frame call (single player only). Returns 0, or 1 won /
// 2 lost from the outcome of a per-frame call, or the answer to a phase-plan
// warning from either kind of call.
int32_t CheckMissionTriggers(int32_t object, int32_t event);
