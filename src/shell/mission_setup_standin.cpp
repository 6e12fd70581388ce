// Stand-ins until the shell's skirmish set-up and save games land.
#include "shell/mission_setup.h"
#include "shell/mission_setup_standin.h"

int32_t gStandInPlayerSides[2] = {1, 0};
MissionSetupStandInCalls gMissionSetupStandInCalls;

// A slot outside 0 and 1 answers 0, the U.S. side, instead of indexing past the array.
int32_t GetPlayerSide(int32_t slot) { return slot >= 0 && slot < 2 ? gStandInPlayerSides[slot] : 0; }

void ChooseSkirmishScriptSet(int32_t x, int32_t y) {
  ++gMissionSetupStandInCalls.scriptSetChoices;
  // Only the last call's position is kept.
  gMissionSetupStandInCalls.scriptSetX = x;
  gMissionSetupStandInCalls.scriptSetY = y;
}

void ReadPendingSaveGame() { ++gMissionSetupStandInCalls.saveGameReads; }
void LoadSkirmishSides() { ++gMissionSetupStandInCalls.skirmishSideLoads; }

int32_t gChosenSaveMission = 0;
// Shares its counter with ReadPendingSaveGame, so the total does not tell the two apart.
void ReadSaveGame(int32_t) { ++gMissionSetupStandInCalls.saveGameReads; }
