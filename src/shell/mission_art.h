// The mission's art and the teardown of the game's data.
//
// The mission set-up loads the art through its owners' loaders, in this
// order: LoadSideMarks and LoadLightFilters (view/view_art.h), the popup
// images (shell/popups.h), LoadClockImages (view/clock_gauges.h) and the
// interface images (LoadRecordButtons, shell/camera_keys.h). FreeMissionArt
// frees all of it after each mission; FreeAllGameData frees everything the
// game holds when the program ends. Both may run at any time, before the
// first mission, and twice: every free they call is safe on empty state.
#pragma once
#include <cstdint>

// Called by the mission teardown, the main flow (back out to the main menu),
// FreeAllGameData and the resource check tool.
void FreeMissionArt();
// Called by the quit path (a quit step registered at start-up).
void FreeAllGameData();
