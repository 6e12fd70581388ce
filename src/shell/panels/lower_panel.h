// The sliding lower HUD panel: the player opens and shuts it (the right button
// in the bottom 10 pixels, Ctrl+M, the HUD buttons) and it makes room by itself
// while a builder is selected. The mission frame adds the step to the slide
// while the slide is nonzero, stopping at 0 and LOWER_PANEL_OUT; the top menu
// bar places the panels by the slide.
//
// State: for the program; each mission starts as the set-up leaves it.
#pragma once
#include <cstdint>

constexpr int32_t LOWER_PANEL_OUT = 260;
constexpr int32_t LOWER_PANEL_SPEED = 32;

extern int32_t gLowerPanelSlide;  // 0 shut .. LOWER_PANEL_OUT out
extern int32_t gLowerPanelStep;   // +32 or -32 (1 at program start)
extern int32_t gLowerPanelOpen;   // 1 while the player wants it open

// Moving or open: reversed at once (cue 53 when it turns to close); shut: the
// slide starts out (cue 54).
void ToggleLowerPanel();
// While the player wants it open: slides it in for a selected builder (role
// BUILD or a BUILDING_LIST; cue 53 only when it was nearly out, above 227) and
// returns 1; otherwise slides it out again (cue 54 when it was shut) and
// returns 0. Returns 0 while the player keeps it shut.
int32_t AutoSlideLowerPanel();
// 1 while AutoSlideLowerPanel holds the panel for a selected builder.
int32_t LowerPanelHeldForSelection();
