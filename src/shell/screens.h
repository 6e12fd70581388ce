// The screens the main flow runs (page scripts, the mission loop, skirmish
// and network starts, the tools) and the mission loading road. The page
// engine is shell/page_*.cpp; the others are stand-ins until their owners
// land (shell/screens_standin.cpp): the screens over a mission (options, save
// and load, the debriefing) return at once. The test hook is in
// shell/screens_standin.h. The mission loop itself is shell/mission_loop.h.
#pragma once
#include <cstdint>

#include "shell/page_script.h"

// RunPageScript: shell/page_script.h.
// The screens over a mission, at the front end's display.
void RunOptionsScreen();
// The save and load screen: the save game chosen to load + 2, else 0 or 1.
int32_t RunSaveLoadScreen();
// How the mission ended: 0 lost, 1 won, 2 stood down.
void RunDebriefing(int32_t result);
int32_t StartNetworkGame(int32_t host);  // 1 on success
// The model viewer and the editor-menu stub: shell/model_viewer.cpp.
void RunModelViewer();
void RunVagUtility();
void RunEditorMenuStub();
void RunResourceCheckTool();
void RunPhasePlanScreen(int32_t mode);
// The mission loading road.
void ShellLoadMissionTriggersAndHeader(int32_t mission);
int32_t ShellLoadMission(int32_t mission);
void ShellLoadMissionHeaderAndClearMap(int32_t mission);
