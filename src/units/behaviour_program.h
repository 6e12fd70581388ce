// Behaviour programs: up to ten steps in each object record, run one after
// another as each handler hands over. A step is a behaviour index or a marker.
#pragma once
#include <cstdint>

#include "world/behaviour_table.h"  // the step markers, AdvanceBehaviourProgram, IsInFlightManoeuvre
#include "world/unit_queries.h"     // WholeUnitDistance


// Loads the step at the cursor (behaviour 98); answers 1.
int32_t LoadNextBehaviourStep(int32_t obj);
// Behaviour 40: target and destination become the home point, then hands over.
void SetOldBase(int32_t obj);
int32_t SetOldBaseHandler(int32_t obj);
// Target point and destination become the home point; nothing else changes.
void SetTargetToHome(int32_t obj);
