// The mission set-up stand-in's switches and counters, for tests: player
// slot 0 is I.L.A. and slot 1 U.S. unless a test sets gStandInPlayerSides;
// the other services count their calls.
#pragma once
#include <cstdint>

extern int32_t gStandInPlayerSides[2];
struct MissionSetupStandInCalls {
  int32_t scriptSetChoices, saveGameReads, skirmishSideLoads;
  int32_t scriptSetX, scriptSetY;
};
extern MissionSetupStandInCalls gMissionSetupStandInCalls;
