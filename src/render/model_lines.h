// What the mission file's model lines hand the model store: the pending
// values the parser sets around one CreateResource (and puts back to 0), the
// per-slot setters, which write the slot's fields (a slot outside the table
// or free is ignored), and the key-frame load of 3DSFRAMES with the keyframe
// blocks it makes.
//
// State: the pending values are for one resource line. The keyframe blocks
// belong to the mission's resources: they are freed with the models
// (ReleaseAllModels).
#pragma once
#include <cstdint>

extern float gPendingShadowBelowGround;  // 3DFILE's fourth value
extern int32_t gPendingChildModel;       // 1 while a 3DCHILD model loads
// The eight 3DFILE values after the load parameter: light type, light colour
// (red, green, blue), light divisors (three) and the shadow image.
struct ModelLineValues {
  int32_t lightType;
  float lightColour[3];
  float lightDivisors[3];
  int32_t shadowImage;
};
void SetModelLineValues(int32_t slot, const ModelLineValues& values);
void SetModelShadowTolerance(int32_t slot, float tolerance);
// ACTION's sixth value.
void SetModelActionValue(int32_t slot, int32_t value);
void SetModelTweenSteps(int32_t slot, int32_t steps);
// The key frames of the model file's animation for the slot's mesh: read
// from the file's mesh animation blocks (ReadAseAnimation) when the slot has
// no keyframes of its own, else a copy of the slot's. A handle of the new
// block, 0 none (slot free or without a mesh, no frames, or the table full).
uint32_t LoadModelKeyframes(const char* file, int32_t slot, int32_t frameCount);

constexpr int32_t KEYFRAME_BLOCKS = 256;
// frames x vertexCount x (x, y, z), at the slot's scale; keys null = free.
struct KeyframeBlock {
  float* keys;
  int32_t frames;
  int32_t vertexCount;
};
extern KeyframeBlock gKeyframeBlocks[KEYFRAME_BLOCKS];
// The block of a live handle, else nullptr.
const KeyframeBlock* LookUpKeyframeBlock(uint32_t handle);
void ReleaseKeyframeBlocks();
