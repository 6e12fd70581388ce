// The animation sequencer: plays a type's ACTION row on a unit (a 3D model's
// frame counter or a directional sprite's frame), loops it, and drives the
// timed firing animation after which the weapon fires. A type keeps one
// ACTION row, row 0 (the idle row); every other row is missing and falls
// back to it. (units/animation_rows.cpp; StepFiringAnimation and
// StepAnimationToIdle are declared with the world's effects.)
#pragma once
#include <cstdint>

#include "world/effects.h"  // StepFiringAnimation, StepAnimationToIdle, answered here
#include "world/motion_neighbours.h"  // StepIdleAnimationRows, StepMovingAnimationRows, answered here

// Starts a row; the row's duration in ticks (0 for a type without rows or a
// missing row).
int32_t SelectAnimation(int32_t unit, int32_t row);
// Advances the row (selecting it first when it is not the current one);
// 0 when a cycle ended (or the row fell back), else 1.
int32_t StepAnimation(int32_t unit, int32_t row);
// Set by the frame loop: 1 when a world tick ran in this frame (rows faster
// than 2 ticks per frame advance only then). 1 until the loop sets it.
extern int32_t gTickRanThisFrame;

// The rows of ARMOR-37 infantry by the terrain under it: climbing on cliffs
// (the type's CLIMBEROBJECT rows), swimming in the ocean and rivers
// (SWIMMEROBJECT rows, with a wake behind an own unit), and the rows that
// take it out of either. The moving form steps the rows; the standing form
// only swaps the resource on cliffs and water.
void UpdateAmphibiousAnimation(int32_t unit);
void UpdateHoverAnimation(int32_t unit);
// The rows the motion step runs: for ARMOR-37 infantry the terrain rows
// above (moving, standing); other units' rows are driven by their behaviours.
// void StepMovingAnimationRows(int32_t obj);  (world/motion_neighbours.h)
// void StepIdleAnimationRows(int32_t obj);
