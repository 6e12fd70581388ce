// The outcome of a mission by its triggers: a win or lose group whose
// triggers are all satisfied ends the mission after a countdown, or, in a
// mission ended by scripts (END_BY_VADA), tells the scripts instead.
//
// Tables: reset by ResetMissionOutcome, which ClearMissionTriggerTables calls
// before each trigger file; the mission loop sets gMissionEndCountdown to
// MISSION_END_COUNTDOWN when a mission starts.
#pragma once
#include <cstdint>

constexpr int32_t MISSION_END_COUNTDOWN = 260;  // per-frame checks
constexpr int32_t PSYOPS_SIDES = 4;

extern int32_t gMissionEndCountdown;
// The highest complete group of the last per-frame check, -1 none.
extern int32_t gWinGroupDone;
extern int32_t gLoseGroupDone;
// 0 none, 1 won, 2 lost: the result the scripts' WON_BY and LOSE_BY read.
extern int32_t gScriptOutcome;
extern int32_t gPsyopsCounts[PSYOPS_SIDES];
extern int32_t gPsyopsSide;  // side of the unit whose morale just broke, -1 none
extern int32_t gTriggerPollCounter;

void ResetMissionOutcome();
// The outcome step of a per-frame check: 0 while the mission goes on, 1 won,
// 2 lost (always 0 under END_BY_VADA, which sets gScriptOutcome instead).
int32_t DecideMissionOutcome();
// True when the last check completed the win (lose) group; the result is
// consumed.
bool TakeScriptOutcome(bool win, int32_t group);
// Clears satisfied of every win (lose) trigger of the group; with disable its
// condition also becomes NOOP.
void ResetTriggerGroup(bool win, int32_t group, bool disable);

// How the running mission ended: 0 running, else one of MISSION_* below. The
// scripts' EXIT_SCENERIO sets it, and so do the mission loop's elimination
// test, the stand-down question and the save/load screen; any other value a
// script leaves ends the mission without a result. Reset by the mission loop
// at each mission start.
constexpr int32_t MISSION_RUNNING = 0;
constexpr int32_t MISSION_WON = 1;
constexpr int32_t MISSION_LOST = 2;
constexpr int32_t MISSION_STOOD_DOWN = 3;
constexpr int32_t MISSION_WON_BY_ELIMINATION = 4;
constexpr int32_t MISSION_LOST_BY_ELIMINATION = 5;
constexpr int32_t MISSION_LOAD_GAME = 6;
extern int32_t gMissionOutcome;

// What the scripts ask of the outcome and the trigger tables.
// The phase plan's current phase (gCurrentPhase).
int32_t VadaCurrentPhase();
// WON_BY / LOSE_BY: true when the last trigger check ended a win (lose) group
// numbered group; the outcome is then consumed.
bool VadaTakeTriggerOutcome(bool win, int32_t group);
// CLEAR_WINSET and friends: for every win (lose) trigger of the group, clear
// satisfied, and with disable also set its condition to NOOP.
void VadaResetTriggerGroup(bool win, int32_t group, bool disable);
void VadaSetTriggerCheck(int32_t enabled);
