// The mission's art and the teardown of the game's data.
//
// LoadMissionArt loads the mission's art through its owners' loaders, in the
// set-up's order: the view art (the side marks, the light filters and the
// edge arrows, view/view_art.h), the formation icons (units/
// interface_services.h), the popup images (shell/screens/popups.h), LoadClockImages
// (view/clock_gauges.h), the interface images (LoadInterfaceImages,
// shell/mission/mission_interface.h, and LoadRecordButtons, shell/mission/camera_keys.h), the
// command icons and the mission's built-in picture. A loader added there is
// freed in FreeMissionArt, which frees all of it after each mission;
// FreeAllGameData frees everything the game holds when the program ends.
// Both frees may run at any time, before the first mission, and twice: every
// free they call is safe on empty state.
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"

// A small picture held in the program's own data (no file), decoded from an
// in-memory Targa with the rest of the mission art: a 16 x 16 ring on the key
// colour. Freed by FreeMissionArt.
constexpr int32_t MISSION_BUILT_IN_SIZE = 16;
extern ImageRecord gMissionBuiltInImage;
void LoadMissionBuiltInImage();
void FreeMissionBuiltInImage();

// Called by the mission set-up (step "Loading Art Data...").
void LoadMissionArt();
// Called by the mission teardown, the main flow (back out to the main menu),
// FreeAllGameData and the resource check tool.
void FreeMissionArt();
// Called by the quit path (a quit step registered at start-up).
void FreeAllGameData();
