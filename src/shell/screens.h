// The screens the main flow runs (page scripts, the mission loop, skirmish
// and network starts, the tools) and the mission loading road. The page
// engine is shell/page_*.cpp; the others are stand-ins until their owners
// land (shell/screens_standin.cpp): the mission runs the world tick and draws the mission view until the
// program quits. The test hook is in shell/screens_standin.h.
#pragma once
#include <cstdint>

#include "shell/page_script.h"

// RunPageScript: shell/page_script.h.
// The screens over a mission, at the front end's display.
void RunOptionsScreen();
// The save and load screen: the save game chosen to load + 2, else 0 or 1.
int32_t RunSaveLoadScreen();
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
