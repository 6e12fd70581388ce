// The main flow of the game, run once by WinMain: start-up of everything that
// lives for the whole run, then an endless outer loop in which the front-end
// pages choose a mission, the mission is loaded and played and its data freed.
// The program ends only through QuitProgram.
#pragma once
#include <cstdint>

// The shell's shared state (view centre and music state for the sound code).
#include "shell/popups.h"
#include "shell/shell_globals.h"

// Returns 1 after a tool mode; a game never returns.
int32_t RunGame();
void FreeAllGameData();

// The parts of RunGame, in its order. RunStartUp returns 1 when a tool ran.
int32_t RunStartUp();
void RunOuterLoopPass();
// The front-end display: 800 x 600 x 16 full screen, or in the window with
// -G or when full screen fails (which then sets the windowed option).
void SetFrontEndDisplayMode();
// That display, with the back buffer as the 2D and software render target and
// the z-buffer off.
void FrontEndDisplayStep();
void TakeBackBufferAsTargets();
// Mission 110 and 130 stand for the next U.S. and I.L.A. campaign missions
// (10 and 30 when none is stored); other values above 100 lose 100. Anything
// that cannot index the per-mission tables becomes 0.
int32_t ResolveCampaignPlaceholder(int32_t mission);

// The benchmark score and the menu music's stop, as the loading screens use them.
#include "shell/cpu_speed.h"
void StopMenuMusic();

// ---- Shell state that missions and scripts read and write. Stand-ins until
// the shell is built: plain globals, cleared at program start; the mission
// loop resets the mission clocks when a mission starts.

extern int32_t gSkirmishScriptSet;   // indexes the skirmish script folder names
extern int32_t gSkirmishDifficulty;
extern int32_t gMissionEndRequest;   // 1 won, 2 lost, other values other endings

// The interface state that script commands write.
struct ScriptInterfaceState {
  int32_t panelInactive[2];
  int32_t selectionDragLatch;
  int32_t filterPanelOpen, filterPanelSlideStep, filterPanelPosition;
  int32_t markerKind, arrowMarkerX, arrowMarkerY, selectMarkerX, selectMarkerY;
  int32_t navigationMap, targetBoard, unitMenuClass, currentCog;
};
extern ScriptInterfaceState gScriptInterface;
extern int32_t gCameraFollowMode;
extern int32_t gCameraFollowObject;

// Clears the selection mark mark (and mark + 100) of every used slot except
// the single selected object. Stand-in: the group selection is not kept yet.
void ClearSelectionMarks(int32_t mark);

// Selection and camera state that object removal resets. Stand-ins until the
// interface is built; cleared at program start.
extern int32_t gPreviousSelection;  // -1 none
extern int32_t gDeployChoice;       // -1 none
extern int32_t gPanelMode;
extern int32_t gTargetPickMode;
extern int32_t gCameraMode;
extern int32_t gCameraTargetObject;  // the object camera mode 3 looks at, -1 none

// Game-option rows the mission file adds (single player). Stand-ins until the
// options screen lands: they count their calls.
void SetGameOption(const char* setting, const char* type, int32_t value);
void ResetGameOptions();
extern int32_t gGameOptionSetCalls;
extern int32_t gGameOptionResetCalls;

// Skirmish and save-game services the mission loaders call. Stand-ins until
// the shell builds them (shell/mission_setup_standin.cpp): player slot 0 is
// I.L.A. and slot 1 U.S. unless a test sets gStandInPlayerSides; the rest
// count their calls.
int32_t GetPlayerSide(int32_t slot);  // 0 U.S., 1 I.L.A.
void ChooseSkirmishScriptSet(int32_t x, int32_t y);
// Reads the save game the front end left pending, if any.
void ReadPendingSaveGame();
// Skirmish players 0 and 1: their camouflage and their definitions passes.
void LoadSkirmishSides();
extern int32_t gStandInPlayerSides[2];
struct MissionSetupStandInCalls {
  int32_t scriptSetChoices, saveGameReads, skirmishSideLoads;
  int32_t scriptSetX, scriptSetY;
};
extern MissionSetupStandInCalls gMissionSetupStandInCalls;
