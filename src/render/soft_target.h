// The surface the software rasterizer writes into; its size also sets the
// projection centre of model drawing. Set again after every change of screen
// mode or back buffer; nothing else resets it.
#pragma once
#include <cstdint>

extern uint16_t* gSoftTarget;  // X1R5G5B5 pixels
extern int32_t gSoftTargetWidth;
extern int32_t gSoftTargetHeight;
extern int32_t gSoftTargetPitch;  // bytes per row, always width x 2
extern int32_t gSoftShadeBase;    // brightness offset before a polygon's own step; 0

void SetSoftwareRenderTarget(uint16_t* pixels, int32_t width, int32_t height);
