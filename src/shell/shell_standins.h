// Stand-ins for the screens and services of modules that are not built yet.
// Each owner replaces its names here wholesale when it lands.
//
// The screens (page scripts, the mission loop, skirmish and network starts,
// the tools) and the mission loading road each have one stand-in, listed in
// kScreenStandIns. Run for real, a page stand-in shows moving bands that
// Escape leaves "with Escape" and Enter leaves by starting a mission; the
// mission stand-in runs the world tick headless until the program quits.
// Tests set gStandInHook instead, which every screen stand-in calls in place
// of its loop.
#pragma once
#include <cstdint>

#include "platform/image.h"

extern const char* const kScreenStandIns[];
extern const int32_t kScreenStandInCount;

// screen is a name of kScreenStandIns; argument the page name or the mission
// number as text. RunMission returns what the hook left in gStandInMissionOutcome.
using StandInHook = void (*)(const char* screen, const char* argument);
extern StandInHook gStandInHook;
extern int32_t gStandInMissionOutcome;

// Screens.
void RunPageScript(const char* name);
int32_t RunMission();
int32_t StartNetworkGame(int32_t host);  // 1 on success
void RunModelViewer();
void RunVagUtility();
void RunEditorMenuStub();
void RunResourceCheckTool();
void RunPhasePlanScreen(int32_t mode);
// The mission loading road.
void ShellLoadMissionTriggersAndHeader(int32_t mission);
int32_t ShellLoadMission(int32_t mission);
void ShellLoadMissionHeaderAndClearMap(int32_t mission);

// Services that only free, reset or load what their owners keep: no-ops here.
void BuildCampaignMissionNames();
void LoadHudButtonImages();
void FreeMissionArt();
void FreeMiniMap();
void ResetMiniMapZoom(float zoom);
void FreeHintLines();
void FreeObjectiveLines();
void FreeHintText();
void ShowPauseScreen(int32_t mode);
void SetZBufferEnabled(int32_t on);
void ClearDeferredGameMessages();
void ClearResendList();
void ClearOwnAssetCounters();
void ClearMissionCombatState();
void ResetMissionFileCounters();
void SendAnnouncement(const char* text);
void AddUiHotRect(int32_t x, int32_t y, int32_t w, int32_t h);
void PlaySelectionSound();
// The z-masked keyed blit of hardware 3D; without it the plain keyed blit.
void BlitImageKeyedWithZMask(ImageRecord* image, int32_t x, int32_t y);
// Key pairs of the options screen: both keys of the action held and no other.
int32_t IsActionKeyDown(int32_t action);

// The pause screen's hints.
extern int32_t gHintCount;
extern int32_t gHintIndex;
extern int32_t gPauseFrameCounter;

// Live switches the settings feed, owned by the drawing and world modules
// (the light switch gLightsEnabled is render/lights.h's, the fog mode
// gFogMode world/fog.h's).
extern int32_t gTrailsEnabled;
extern int32_t gWreckEffectsEnabled;
extern int32_t gMapWaterFlag;
