// Stand-in until the keyframe readers exist: the key-frame load counts its
// calls and loads nothing.
#include "render/model_lines.h"
#include "render/model_lines_standin.h"

int32_t gKeyframeLoadCalls;

uint32_t LoadModelKeyframes(const char*, int32_t, int32_t) {
  ++gKeyframeLoadCalls;
  return 0;
}
