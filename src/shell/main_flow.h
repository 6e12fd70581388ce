// The main flow of the game, run once by WinMain.
#pragma once
#include <cstdint>

void RunGame();
void FreeAllGameData();
// The front-end display: 800 x 600 x 16 full screen, or in the window with
// -G or when full screen fails (which then sets the windowed option).
void SetFrontEndDisplayMode();

// ---- Shell state that missions and scripts read and write. Stand-ins until
// the shell is built: plain globals, cleared at program start; the mission
// loop resets the mission clocks when a mission starts.
#include <cstdint>

extern int32_t gCurrentMission;      // names miss%02d and the LEVEL%02d script folder
extern int32_t gSkirmishScriptSet;   // indexes the skirmish script folder names
extern uint32_t gSkirmishGame;       // nonzero while the game is a skirmish
extern int32_t gSkirmishDifficulty;
extern int32_t gMissionTickCounter;  // +1 per unpaused world tick
extern int32_t gStartClock;          // counts down per unpaused tick while above 0
extern int32_t gMissionEndRequest;   // 1 won, 2 lost, other values other endings
extern int32_t gMissionMessagePending;

// The interface state that script commands write.
struct ScriptInterfaceState {
  int32_t cameraX, cameraY;
  int32_t popupX, popupY;
  int32_t popupFrameCountdown, popupZoomAnimation;
  int32_t panelState, panelOwnerSlot, panelTrigger, panelTriggerValues[4];
  int32_t panelInactive[2];
  int32_t selectionDragLatch;
  int32_t filterPanelOpen, filterPanelSlideStep, filterPanelPosition;
  int32_t markerKind, arrowMarkerX, arrowMarkerY, selectMarkerX, selectMarkerY;
  int32_t navigationMap, targetBoard, unitMenuClass, currentCog;
};
extern ScriptInterfaceState gScriptInterface;
extern int32_t gCameraFollowMode;
extern int32_t gCameraFollowObject;
extern int32_t gPopupMode;
extern char gPopupPageName[256];
extern char gPopupSoundName[256];
extern int32_t gPopupSoundPending;
extern int32_t gPopupZoom;
extern int32_t gSelectedObject;   // -1 none
extern int32_t gMultiSelection;
// Stand-in: the number of modal popups shown so far.
extern int32_t gPopupsShown;

// Modal popup in the popup frame at the popup position; Stand-in: traces the text.
void ShowPopupMessage(const char* text);
// Non-modal message panel: a text of 3 or more characters opens it. Stand-in:
// traces the text and marks the panel showing.
void ShowMessagePanel(const char* text, int32_t draw);
// Modal question box of QABOX; returns once the expected option is chosen.
// Stand-in: traces the texts and returns at once.
void ChooseActionBox(const char* textA, const char* textB, int32_t answer);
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

// Mission-view and music state the sound code reads. Stand-ins until the
// mission loop lands: the view centre (world units), the music state (1 calm,
// 2 attack) and the two cross-fade counters (both 0 while no fade runs).
extern float gViewCentreX;
extern float gViewCentreY;
extern int32_t gMusicState;
extern int32_t gMusicFadeIn;
extern int32_t gMusicFadeOut;

// The processor score of the start-up benchmark (text shading needs 266) and
// the camera position of the mission view (world units, the ocean's scroll).
// Stand-ins until the shell measures and moves them: 0 until then.
extern float gCpuScore;
extern int32_t gCameraX;
extern int32_t gCameraY;
// Stops the front-end menu music when it plays (the loading screens).
void StopMenuMusic();

// Game-option rows the mission file adds (single player). Stand-ins until the
// options screen lands: they count their calls.
void SetGameOption(const char* setting, const char* type, int32_t value);
void ResetGameOptions();
extern int32_t gGameOptionSetCalls;
extern int32_t gGameOptionResetCalls;
