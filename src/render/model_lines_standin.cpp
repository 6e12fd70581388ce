// Stand-in until the model store keeps the mission file's model values: each
// setter records its last call.
#include "render/model_lines.h"
#include "render/model_lines_standin.h"

float gPendingShadowBelowGround;
int32_t gPendingChildModel;
ModelLineRecorder gModelLineRecorder;

void SetModelLineValues(int32_t slot, const ModelLineValues& values) {
  gModelLineRecorder.lineValuesSlot = slot;
  gModelLineRecorder.lineValues = values;
}

void SetModelShadowTolerance(int32_t slot, float tolerance) {
  gModelLineRecorder.toleranceSlot = slot;
  gModelLineRecorder.tolerance = tolerance;
}

void SetModelActionValue(int32_t slot, int32_t value) {
  gModelLineRecorder.actionSlot = slot;
  gModelLineRecorder.actionValue = value;
}

void SetModelTweenSteps(int32_t slot, int32_t steps) {
  gModelLineRecorder.tweenSlot = slot;
  gModelLineRecorder.tweenSteps = steps;
}

uint32_t LoadModelKeyframes(const char*, int32_t, int32_t) {
  ++gModelLineRecorder.keyframeCalls;
  return 0;
}
