// The animated ocean behind the mission view: the tile set's picture with
// the next frame of its ocean animation drawn over it each frame, tiled over
// the whole render target, scrolled with the camera and shrunk when zoomed out.
//
// State: the pictures and the animation are loaded for one tile set and kept
// until the tile set changes or FreeOceanImages.
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"

constexpr int32_t OCEAN_TILE_SETS = 4;

// Reloads on a change of tile set and composes the next frame.
void UpdateOceanAnimation();
// 0 when the picture is not loaded, else 1; fills the render target from the
// composed copy (nothing while the copy is missing).
int32_t DrawOceanBackground();
// Frees the picture, its copy and the animation.
void FreeOceanImages();

// For tests: the composed copy, the frame counter and how often the
// pictures were loaded.
const ImageRecord* GetOceanCopy();
int32_t GetOceanFrameCounter();
int32_t GetOceanLoadCount();
