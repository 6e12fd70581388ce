// What the 3D device stand-in records: how many texture and queue calls were
// made since the last reset, for tests.
#pragma once
#include <cstdint>

struct RenderRecorder {
  int32_t alphaPages, spriteSheets, screenQuads, spriteFrames, rotatedQuads, glowQuads;
};
extern RenderRecorder gRenderRecorder;
void ResetRenderRecorder();
