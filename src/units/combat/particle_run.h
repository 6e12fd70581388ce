// The particle interpreter, behaviour handler 131 (units/combat/particle_run.cpp).
// Its scripts are units/combat/particle_scripts.h's.
#pragma once
#include <cstdint>

// Runs the particle's script and moves it for one tick; answers 1.
int32_t RunParticleScript(int32_t obj);
// Makes the object a particle running the script from its start: motion
// cleared, counter and wait 0, handler 131.
void StartParticleMotion(int32_t obj, int32_t script);
