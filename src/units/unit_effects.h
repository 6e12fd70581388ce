// Kill statistics, impact effects and animation rows as the motion step uses
// them. Stand-ins until their owners land (units/unit_effects_standin.cpp):
// they do nothing.
#pragma once
#include <cstdint>

void CountUnitDestroyed(int32_t obj);
void SpawnGroundHitEffect(int32_t obj);
void StepIdleAnimationRows(int32_t obj);
void StepMovingAnimationRows(int32_t obj);
