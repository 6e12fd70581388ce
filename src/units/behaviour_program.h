// Behaviour programs: up to ten steps in each object record, run one after
// another as each handler hands over. A step is a behaviour index or a marker.
#pragma once
#include <cstdint>

constexpr int32_t PROGRAM_END = 0;
constexpr int32_t PROGRAM_RESTART = -1;
constexpr int32_t PROGRAM_SKIP = -2;

// Loads the step at the cursor (behaviour 98); answers 1.
int32_t LoadNextBehaviourStep(int32_t obj);
// The usual hand-over, called or installed as the handler; answers 1. During
// a flight manoeuvre it only empties savedHandler.
int32_t AdvanceBehaviourProgram(int32_t obj);
// Behaviour 40: target and destination become the home point, then hands over.
void SetOldBase(int32_t obj);
int32_t SetOldBaseHandler(int32_t obj);
// Target point and destination become the home point; nothing else changes.
void SetTargetToHome(int32_t obj);
// "looping", "loop and foll" or "roll and fire" is the object's handler.
bool IsInFlightManoeuvre(int32_t obj);

// Whole-unit distance: dx and dy truncated toward zero, the root truncated.
int32_t WholeUnitDistance(int32_t obj, float x, float y);
