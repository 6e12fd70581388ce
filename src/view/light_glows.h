// Light glows: the once-a-frame animation of the light table (render/lights.h)
// and the drawing of each light's glow, at most three to a 64 x 64 cell of the
// screen; and the table that turns a heading into one of eight direction
// frames of a directional sprite.
//
// State: the cell grid lives from the first UpdateLights of a mission to
// FreeLightGrid (the mission teardown); its counters are cleared at the end of
// every UpdateLights. The glow clip rectangle is set by the mission view each
// frame.
#pragma once
#include <cstdint>

constexpr int32_t LIGHT_CELL_SIZE = 64;
constexpr int32_t GLOWS_PER_CELL = 3;

extern uint8_t* gLightCells;
extern int32_t gLightCellsAcross, gLightCellsDown;
// The map view the glows are clipped to (the view less its bottom strip).
extern int32_t gGlowClipLeft, gGlowClipTop, gGlowClipWidth, gGlowClipHeight;
// The state of the flicker's own stream of the random generator.
extern uint32_t gLightFlickerRandom;

// Keeps the cell grid at the render target's size, animates every light and,
// when drawFlag is set, draws the free-standing ones.
void UpdateLights(int32_t drawFlag);
// Draws the light's glow at its place; scale is the object's for attached
// lights, 1.0 for free-standing ones.
void DrawLightGlow(int32_t slot, float scale);
void FreeLightGrid();
void SetGlowClip(int32_t left, int32_t top, int32_t width, int32_t height);

// The direction frame 0..7 of a heading, by uneven bands; 0 outside 0..4096.
int32_t HeadingToDirectionFrame(int32_t heading);
