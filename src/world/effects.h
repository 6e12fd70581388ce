// Animation steps and effects of objects: firing and idle animations, jam
// devices, damage smoke and area damage.
// Stand-ins until the owner lands (world/effects_standin.cpp); the counters
// they keep for tests are in world/world_links_standin.h.
#pragma once
#include <cstdint>

int32_t StepFiringAnimation(int32_t obj);
int32_t StepAnimationToIdle(int32_t obj);
void SpawnJamDevice(int32_t obj);
// The "SmokePuf" effect of a damaged object. Placeholder: counts.
void SpawnDamageSmoke(int32_t obj);
void ApplyAreaDamage(int32_t obj, int32_t radius, int32_t damage);
