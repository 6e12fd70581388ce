// The mission file's model lines, kept in the slot's own fields.
#include "render/model_lines.h"

#include <cstring>

#include "platform/memory.h"
#include "render/model_records.h"
#include "render/model_sources.h"

float gPendingShadowBelowGround;
int32_t gPendingChildModel;
// Zeroed at program start, so every entry begins with null keys and counts as free.
KeyframeBlock gKeyframeBlocks[KEYFRAME_BLOCKS];

namespace {

// The slot a model line names, or nullptr for a slot outside the table or free.
ModelSlot* LineSlot(int32_t slot) {
  if (slot < 0 || slot >= MODEL_SLOTS || gModelSlots[slot].inUse == 0) return nullptr;
  return &gModelSlots[slot];
}

// No animation of this program's models comes near this many coordinates.
constexpr uint64_t kMaxKeyframeValues = uint64_t{1} << 24;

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

uint32_t LoadModelKeyframes(const char* file, int32_t slot, int32_t frameCount) {
  ModelSlot* m = LineSlot(slot);
  if (m == nullptr || file == nullptr || frameCount <= 0 || m->mesh.vertexCount <= 0) return 0;
  int32_t free = 0;
  while (free < KEYFRAME_BLOCKS && gKeyframeBlocks[free].keys != nullptr) ++free;
  if (free == KEYFRAME_BLOCKS) return 0;
  // A slot with its own keyframes overrides the caller's count, because the copy below must match
  // the length of the slot's array.
  const int32_t frames = m->frameCount > 0 && m->keyframes != nullptr ? m->frameCount : frameCount;
  // Multiplied in 64 bits so that large counts cannot wrap and slip under the limit. 100 frames of
  // 500 vertices make 150000 floats, 600000 bytes.
  const uint64_t values = uint64_t{static_cast<uint32_t>(frames)} * static_cast<uint32_t>(m->mesh.vertexCount) * 3;
  if (values > kMaxKeyframeValues) return 0;
  // The block lives until the models go, whatever group the mission's blocks belong to.
  const uint32_t tag = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  float* keys = static_cast<float*>(AllocateMemory(static_cast<uint32_t>(values * 4)));
  // The tag is global state: left unrestored, the caller's later allocations would be marked
  // permanent too.
  SetAllocTag(tag);
  if (m->frameCount > 0 && m->keyframes != nullptr) {
    std::memcpy(keys, m->keyframes, values * 4);
  } else {
    // Coordinates the reader does not write stay 0 instead of holding leftover memory.
    std::memset(keys, 0, values * 4);
    ReadAseAnimation(file, keys, m->mesh.vertexCount, m->scale, frames, m->mesh.polygonCount, &m->mesh.animatedUvs,
                     slot);
  }
  // The frame count stored is the one actually used, which can differ from the argument. The
  // handle is the index plus 1, so entry 0 becomes handle 1 and 0 can mean none.
  gKeyframeBlocks[free] = KeyframeBlock{keys, frames, m->mesh.vertexCount};
  return static_cast<uint32_t>(free + 1);
}

const KeyframeBlock* LookUpKeyframeBlock(uint32_t handle) {
  // Handles run from 1 to 256, and 256 names the last entry, index 255.
  if (handle == 0 || handle > static_cast<uint32_t>(KEYFRAME_BLOCKS)) return nullptr;
  const KeyframeBlock& b = gKeyframeBlocks[handle - 1];
  return b.keys != nullptr ? &b : nullptr;
}

void ReleaseKeyframeBlocks() {
  for (KeyframeBlock& b : gKeyframeBlocks) {
    FreeMemory(b.keys);
    // Clearing the entry makes its old handle look up as nullptr and lets a later load take the
    // place.
    b = KeyframeBlock{};
  }
}
