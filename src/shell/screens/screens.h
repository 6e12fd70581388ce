// The screens the main flow runs (page scripts, the mission loop, skirmish
// and network starts, the tools) and the mission loading road. The page
// engine is shell/page_*.cpp, the save and load screen
// shell/screens/save_load_screen.cpp; the loading road goes through
// shell/screens/screen_hooks.cpp, whose hook lets a test take a loader's place. The
// mission loop itself is shell/mission/mission_loop.h.
#pragma once
#include <cstdint>

#include "shell/pages/page_script.h"

// RunPageScript: shell/pages/page_script.h.
// The screens over a mission, at the front end's display.
void RunOptionsScreen();
// The save and load screen (shell/screens/save_load_screen.cpp): the save game chosen
// to load + 2, else 0. gLoadRequest -1 on entry: load only.
int32_t RunSaveLoadScreen();
// How the mission ended: 0 lost, 1 won, 2 stood down.
void RunDebriefing(int32_t result);
// Hosts (1) or joins a network game and runs its lobby (shell/screens/lobby.cpp): 1
// when the game starts, 0 when the player left or the connection failed.
int32_t StartNetworkGame(int32_t host);
// The model viewer and the editor-menu stub: shell/screens/model_viewer.cpp. The
// sound converter is platform/sound/vag_utility.h, the resource check tool
// shell/screens/resource_check_tool.cpp.
void RunModelViewer();
void RunEditorMenuStub();
void RunResourceCheckTool();
void RunPhasePlanScreen(int32_t mode);
// The mission loading road.
void ShellLoadMissionTriggersAndHeader(int32_t mission);
int32_t ShellLoadMission(int32_t mission);
void ShellLoadMissionHeaderAndClearMap(int32_t mission);
