// Animation steps and effects of objects: firing and idle animations, jam
// devices, damage smoke and area damage.
// The firing animation, damage smoke and area damage are the units'
// (units/animation_rows.cpp, units/combat/effect_objects.cpp, units/combat/area_damage.cpp);
// the jam device is the jamming's (units/air/jamming.cpp); the particle scripts
// and the two switches are units/combat/particle_scripts.cpp's and units/combat/particle_run.cpp's.
#pragma once
#include <cstdint>

int32_t StepFiringAnimation(int32_t obj);
int32_t StepAnimationToIdle(int32_t obj);
// The "JamDevice" effect on a unit that was just jammed.
void SpawnJamDevice(int32_t obj);
// The "SmokePuf" effect of a damaged object.
void SpawnDamageSmoke(int32_t obj);
void ApplyAreaDamage(int32_t obj, int32_t radius, int32_t damage);
// Trails behind a moving unit (units/motion/motion_trails.cpp), only for units in
// view while the trail option is on. After a passable ground move: dust, wake
// and snow marks by the terrain under the unit (newX, newY: where the move
// goes). Before an airborne move by (vx, vy): puffs spaced along the move.
void MakeGroundTrails(int32_t obj, int32_t terrainUnder, float newX, float newY);
void MakeAirTrails(int32_t obj, float vx, float vy);
// Live switch the settings feed: smoke trails drawn.
extern int32_t gTrailsEnabled;

// Damage from the source object's place (a projectile, charge or blast) to
// every object within the radius and the height window.
// (ApplyAreaDamage above.) Damage to whatever stands on or near the ground
// within the radius of the point.
void ApplyAreaDamageAtPoint(int32_t x, int32_t y, int32_t radius, int32_t damage);

// Particle scripts.
// Reloads data\maps\Particle.sct (a missing file leaves no scripts).
void LoadParticleScripts();
// The slot of the script of exactly that name; 0 none.
int32_t FindParticleScript(const char* name);
