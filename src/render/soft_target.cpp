/*
 * Records the caller's pixel buffer without copying it, so the buffer must outlive drawing.
 */
#include "render/soft_target.h"

uint16_t* gSoftTarget = nullptr;
int32_t gSoftTargetWidth = 0;
int32_t gSoftTargetHeight = 0;
int32_t gSoftTargetPitch = 0;
int32_t gSoftShadeBase = 0;

void SetSoftwareRenderTarget(uint16_t* pixels, int32_t width, int32_t height) {
  gSoftTarget = pixels;
  gSoftTargetWidth = width;
  gSoftTargetHeight = height;
  // Rows are packed: width 640 gives 1280 bytes.
  gSoftTargetPitch = width * 2;
  gSoftShadeBase = 0;
}
