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
// Damage to one object; attacker a slot or 0, (x, y) the blast point.
// Placeholder: nothing.
void ApplyDamage(int32_t victim, int32_t damage, int32_t attacker, int32_t x, int32_t y);
// Passes damage on to the objects that depend on the victim. Placeholder: nothing.
void DamageDependentObjects(int32_t victim, int32_t damage, int32_t attacker, int32_t x, int32_t y);
// Set only while the blast of a sinking (ARMOR-46) shell is applied.
extern int32_t gDisablingBlast;
// The animation time of the unit's ACTION row (0: no animation to wait
// for). Placeholder: 0.
int32_t SelectAnimation(int32_t obj, int32_t row);

// Live switches the settings feed: smoke trails and wreck effects drawn.
extern int32_t gTrailsEnabled;
extern int32_t gWreckEffectsEnabled;

// Damage to whatever stands within the radius of the point. Placeholder:
// counts (gAreaDamageCalls).
void ApplyAreaDamageAtPoint(int32_t x, int32_t y, int32_t radius, int32_t damage);

// Particle scripts. Placeholders: no scripts.
// Reloads data\maps\Particle.sct.
void LoadParticleScripts();
// The slot of the script of exactly that name; 0 none.
int32_t FindParticleScript(const char* name);
