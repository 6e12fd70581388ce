// The mission loop: RunMission plays one loaded mission from its set-up to
// its teardown. Each pass of the loop, in this order: the frame start
// (mission_frame.h), the timing step (one 50 ms world tick at most), the
// frame body (camera, input, drawing, interface, present, pending popup), the
// ambient sounds, the end-of-mission step, the music, the one full message
// pump, then at most one request (options, exit, stand-down, help,
// save/load), served by leaving the mission screen for a front-end screen and
// coming back.
//
// State: the requests and the timing words below are for the program and set
// at every mission start (SetUpMission), as is every per-mission word of the
// other modules, through kMissionResets.
#pragma once
#include <cstdint>

#include "mission_frame.h"

constexpr uint32_t SLOW_FRAME_MS = 125;
constexpr uint32_t SLOW_FRAME_COUNT = 10;
constexpr int32_t MISSION_RESULT_POPUP_OTHER_MISSION = 12;  // its win shows the other picture

// gExitRequest values.
constexpr uint8_t EXIT_BY_MENU = 1;
constexpr uint8_t EXIT_BY_ESCAPE = 2;
extern uint8_t gExitRequest;
extern uint8_t gStandDownRequest;
extern uint8_t gHelpRequest;
extern uint8_t gSaveLoadRequest;
extern uint8_t gOptionsRequest;
// The time of the last tick, against which the network interval is measured,
// and the time the start barrier of a network mission was passed.
extern uint32_t gLastNetTick;
extern uint32_t gNetStartTime;

// Plays the mission; always -2 (the main flow shows the front end again).
int32_t RunMission();
// Test hook: when set, RunMission only calls it and returns its answer (tests
// of the main flow around the mission).
using MissionLoopHook = int32_t (*)();
extern MissionLoopHook gMissionLoopHook;

// The parts of RunMission, in its order.
void SetUpMission(MissionLoopState* s);
// The timing step at the clock's now: the slow-frame counter, then at most one
// tick; true when a tick ran.
bool RunMissionTiming(MissionLoopState* s, uint32_t now);
// The end-of-mission step: when the mission has ended, its result (popup,
// debriefing, settings counters) and the teardown; true then.
bool EndMissionIfOver(MissionLoopState* s);
// The result of an ended mission: t 1 won or 2 lost by the triggers (0 none),
// else gMissionOutcome.
void DispatchMissionOutcome(int32_t t);
void TearDownMission();
// Serves at most one request; true when the mission ended (a game to load).
bool ServeMissionRequests(MissionLoopState* s);

// Every per-mission word of the other modules goes back to its start value
// through one of these, called by SetUpMission in this order.
struct MissionReset {
  const char* name;
  void (*reset)();
};
extern const MissionReset kMissionResets[];
extern const int32_t kMissionResetCount;
