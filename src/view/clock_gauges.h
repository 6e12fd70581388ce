// The progress clock: a dial of 17 frames that fills as a building goes up,
// drawn over pending sites, buildings under construction and in the deploy
// panel, and its cover over a loaded carrier.
//
// State: for one mission. The mission set-up loads the 20 images
// (LoadClockImages); the mission teardown and the program's end free them
// (FreeClockImages, safe on empty records and twice).
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"

constexpr int32_t CLOCK_FRAMES = 17;  // frames 0..16
constexpr int32_t CLOCK_MASK = 0;     // data\clock\clocka.tga
constexpr int32_t CLOCK_FIRST_FRAME = 1;  // clock1.tga .. clock17.tga
constexpr int32_t CLOCK_ALT_MASK = 18;    // clocka1.tga
constexpr int32_t CLOCK_COVER = 19;       // clocka2.tga
constexpr int32_t CLOCK_IMAGES = 20;
extern ImageRecord gClockImages[CLOCK_IMAGES];

// Loads all 20 (a missing file is fatal). Unlike the other mission art it does
// not free first: the teardown frees it.
void LoadClockImages();
void FreeClockImages();

// Clock frame `frame` (above 16 draws 16; negative, or an image not loaded,
// draws nothing) centred on (x, y) at its size times scale (each side
// truncated), blended through the clocka mask.
void DrawClockFrame(int32_t frame, int32_t x, int32_t y, float scale);
// The same through the clocka1 mask: the build clock over a building going up.
void DrawClockFrameAlt(int32_t frame, int32_t x, int32_t y, float scale);
// The clocka2 cover, key-coloured, at the size frame `frame` would have,
// centred on (x, y): over a loaded carrier.
void DrawClockCover(int32_t frame, int32_t x, int32_t y, float scale);
