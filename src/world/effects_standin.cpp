// Stand-ins until the owners of world/effects.h land: plain answers.
#include "world/effects.h"

int32_t gTrailsEnabled = 1;
int32_t gWreckEffectsEnabled;

void LoadParticleScripts() {}
int32_t FindParticleScript(const char*) { return 0; }
