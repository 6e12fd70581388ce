// The screens the main flow runs (page scripts, the mission loop, skirmish
// and network starts, the tools) and the mission loading road. Stand-ins
// until their owners land (shell/screens_standin.cpp): run for real, a page
// shows moving bands that Escape leaves "with Escape" and Enter leaves by
// starting a mission; the mission runs the world tick and draws the mission view until the
// program quits. The test hook is in shell/screens_standin.h.
#pragma once
#include <cstdint>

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
