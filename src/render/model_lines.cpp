// The mission file's model lines, kept in the slot's own fields.
#include "render/model_lines.h"

#include "render/model_records.h"

float gPendingShadowBelowGround;
int32_t gPendingChildModel;

namespace {

// The slot a model line names, or nullptr for a slot outside the table or free.
ModelSlot* LineSlot(int32_t slot) {
  if (slot < 0 || slot >= MODEL_SLOTS || gModelSlots[slot].inUse == 0) return nullptr;
  return &gModelSlots[slot];
}

}  // namespace

void SetModelLineValues(int32_t slot, const ModelLineValues& values) {
  ModelSlot* m = LineSlot(slot);
  if (m == nullptr) return;
  m->lightType = values.lightType;
  for (int32_t i = 0; i < 3; ++i) {
    m->lightColour[i] = values.lightColour[i];
    m->lightDivisors[i] = values.lightDivisors[i];
  }
  m->shadowImage = values.shadowImage;
}

void SetModelShadowTolerance(int32_t slot, float tolerance) {
  if (ModelSlot* m = LineSlot(slot)) m->shadowTolerance = tolerance;
}

void SetModelActionValue(int32_t slot, int32_t value) {
  if (ModelSlot* m = LineSlot(slot)) m->actionValue = value;
}

void SetModelTweenSteps(int32_t slot, int32_t steps) {
  if (ModelSlot* m = LineSlot(slot)) m->tweenSteps = steps;
}
