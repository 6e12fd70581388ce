// Built when the EGL and GL development files are missing: no llvmpipe
// baseline, and the rasterizer benchmark says so and skips.
#include "bench/baselines/baselines.h"

bool BaselineGlOpen(int32_t, int32_t, const uint16_t*, int32_t, int32_t) { return false; }
const char* BaselineGlRenderer() { return ""; }
void BaselineGlDraw(const float*, int32_t) {}
int64_t BaselineGlCoveredPixels() { return 0; }
void BaselineGlClose() {}
