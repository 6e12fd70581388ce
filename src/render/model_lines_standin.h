// What the model-line stand-in records: the last call of each setter, for tests.
#pragma once
#include <cstdint>

#include "render/model_lines.h"

struct ModelLineRecorder {
  int32_t lineValuesSlot, toleranceSlot, actionSlot, tweenSlot, keyframeCalls;
  ModelLineValues lineValues;
  float tolerance;
  int32_t actionValue, tweenSteps;
};
extern ModelLineRecorder gModelLineRecorder;
