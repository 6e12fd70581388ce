// What the mission file's model lines hand the model store: the pending
// values the parser sets around one CreateResource (and puts back to 0), the
// per-slot setters, which write the slot's fields (a slot outside the table
// or free is ignored), and the key-frame load (render/model_lines_standin.cpp
// until the keyframe readers exist).
//
// State: the pending values are for one resource line.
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
// The key frames of the model file's animation for the slot's mesh (read, or
// copied when the slot holds its own); a handle, 0 none.
uint32_t LoadModelKeyframes(const char* file, int32_t slot, int32_t frameCount);
