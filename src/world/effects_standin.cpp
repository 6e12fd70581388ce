// Stand-ins until the owner of world/effects.h lands: plain answers.
#include "world/effects.h"
#include "world/world_links_standin.h"

int32_t gTrailsEnabled = 1;
int32_t gWreckEffectsEnabled;

int32_t StepFiringAnimation(int32_t) { return 1; }

int32_t StepAnimationToIdle(int32_t) { return 1; }

void SpawnJamDevice(int32_t) {}

void SpawnDamageSmoke(int32_t) { ++gWorldLinks.smokePuffs; }

void ApplyAreaDamage(int32_t, int32_t, int32_t) {}

void ApplyDamage(int32_t, int32_t, int32_t, int32_t, int32_t) {}

void DamageDependentObjects(int32_t, int32_t, int32_t, int32_t, int32_t) {}

int32_t gDisablingBlast;

int32_t SelectAnimation(int32_t, int32_t) { return 0; }

void ApplyAreaDamageAtPoint(int32_t, int32_t, int32_t, int32_t) { ++gAreaDamageCalls; }

void LoadParticleScripts() {}
int32_t FindParticleScript(const char*) { return 0; }
