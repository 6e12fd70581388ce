// The night and weather tint of the map art, applied once per map load:
// resource pictures, model textures, overlays and tiles have their 5-bit red,
// green and blue moved by the given steps and clamped to 0..31 (bit 15 kept).
#pragma once
#include <cstdint>

void TintMapArt(int32_t dr, int32_t dg, int32_t db);
// One pixel moved by the steps.
uint16_t TintPixel(uint16_t pixel, int32_t dr, int32_t dg, int32_t db);
