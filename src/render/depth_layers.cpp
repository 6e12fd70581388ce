#include "render/depth_layers.h"

#include "platform/memory.h"
#include "render/soft_target.h"

// Owned here, declared for the platform in platform/device3d.h.
float gDepthBase = HARDWARE_DEPTH_BASE;
float gDepthStep = HARDWARE_DEPTH_STEP;

int32_t gDepthBaseInt;
int32_t gZBufferEnabled;
int16_t* gSoftwareZBuffer;
int32_t gSoftwareZBufferWidth;
int32_t gSoftwareZBufferHeight;
int32_t gDepthLayersTaken;
int32_t gDepthLayersShared;

namespace {

// The buffer matches the software target, made anew when the target's size
// changed. One buffer with the target's row length serves the rasterizer and
// the frame set-up alike.
void EnsureSoftwareZBuffer() {
  int32_t w = gSoftTargetWidth > 0 ? gSoftTargetWidth : 0;
  int32_t h = gSoftTargetHeight > 0 ? gSoftTargetHeight : 0;
  if (gSoftwareZBuffer && (gSoftwareZBufferWidth != w || gSoftwareZBufferHeight != h)) FreeSoftwareZBuffer();
  if (gSoftwareZBuffer || w == 0 || h == 0) return;
  uint32_t saved = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  gSoftwareZBuffer = static_cast<int16_t*>(AllocateMemory(static_cast<uint32_t>(w) * static_cast<uint32_t>(h) * 2u));
  SetAllocTag(saved);
  gSoftwareZBufferWidth = w;
  gSoftwareZBufferHeight = h;
}

}  // namespace

void SetDepthBase(float base) {
  gDepthBase = base;
  gDepthBaseInt = static_cast<int32_t>(base);
}

void SetDepthStep(float step) { gDepthStep = step; }

void NextDepthLayer() {
  // A crowded frame shares the last layer instead of running past it: below
  // it the hardware stamp would fall behind the interface and the cursor,
  // and the software copy would go negative.
  if (gDepthLayersTaken >= DEPTH_LAYER_LIMIT) {
    ++gDepthLayersShared;
    return;
  }
  ++gDepthLayersTaken;
  gDepthBase = gDepthBase - gDepthStep;
  // Lowered from the integer copy itself, so each step drops the fraction.
  gDepthBaseInt = static_cast<int32_t>(static_cast<float>(gDepthBaseInt) - gDepthStep);
}

void ResetFrameDepth() {
  gDepthLayersTaken = 0;
  gDepthLayersShared = 0;
  if (gZBufferEnabled == 0) {
    FreeSoftwareZBuffer();
    return;
  }
  if (gHardware3D) {
    SetDepthBase(HARDWARE_DEPTH_BASE);
    SetDepthStep(HARDWARE_DEPTH_STEP);
    return;
  }
  EnsureSoftwareZBuffer();
  SetDepthStep(SOFTWARE_DEPTH_STEP);
  SetDepthBase(SOFTWARE_DEPTH_BASE);
  if (gSoftwareZBuffer) {
    FillWords(gSoftwareZBuffer, static_cast<uint16_t>(SOFTWARE_DEPTH_FAR), gSoftwareZBufferWidth * gSoftwareZBufferHeight);
  }
}

void FreeSoftwareZBuffer() {
  FreeMemory(gSoftwareZBuffer);
  gSoftwareZBuffer = nullptr;
  gSoftwareZBufferWidth = 0;
  gSoftwareZBufferHeight = 0;
}

void SetZBufferEnabled(int32_t on) { gZBufferEnabled = on; }
