// The world's angle scratch pad: one value shared by every caller of WrapAngle
// and SetCurrentAngle (callers take cos and sin of gCurrentAngleRadians).
// Never cleared; each call overwrites it.
#pragma once
#include <cstdint>

extern int32_t gCurrentAngle;
extern float gCurrentAngleRadians;

// angle & 4095 in two's complement (-1 gives 4095, -4096 gives 0); also
// stored in gCurrentAngle.
int32_t WrapAngle(int32_t angle);
// WrapAngle, and the wrapped angle in radians (rounded to f32) in
// gCurrentAngleRadians.
void SetCurrentAngle(int32_t angle);
