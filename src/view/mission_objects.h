// The world-object share of the mission view, in the frame's order: the
// ground layers of 2D objects, the objects themselves, the side marks over
// them, then the lights' frame (free-standing glows drawn). The mission view
// calls it after the tile map with the same view arguments; the glows are
// clipped to the map view less its bottom strip.
#pragma once
#include <cstdint>

// The strip at the bottom of the map view that glows leave alone.
constexpr int32_t GLOW_CLIP_BOTTOM_STRIP = 18;

void DrawMissionObjects(int32_t screenX, int32_t screenY, int32_t viewWidth, int32_t viewHeight, int32_t scrollX,
                        int32_t scrollY, float zoom);
