// Damage: what a blast does to the objects around it, and what a hit does to
// one object (points, damage stages, the stage effects and the death steps).
// The area walks are declared with the world's effects (world/effects.h) and
// answered here (units/combat/area_damage.cpp, units/combat/apply_damage.cpp).
//
// State: the two switches below are for the program; the blasts that set
// gDamageIgnoresHeight and gDisablingBlast clear them again after their own
// call, and a game start clears them (ResetDamageState).
#pragma once
#include <cstdint>

#include "world/battle_activity.h"  // the explosions and deaths seen in the view count there
#include "world/effects.h"  // ApplyAreaDamage, ApplyAreaDamageAtPoint, answered here

// Set around the area damage of the nuclear blast and the particle cloud: no
// height window, 10000 points to every victim, every hit of strength 60.
extern int32_t gDamageIgnoresHeight;
// Set while the blast of a backward-thrown sinking shell is applied: stealthy
// objects and detectors are left 4 points short of the stage instead of dying.
extern int32_t gDisablingBlast;

void ResetDamageState();

// Damage to one object; attacker is a slot or 0, (x, y) the blast point.
void ApplyDamage(int32_t victim, int32_t damage, int32_t attacker, int32_t x, int32_t y);

// The ARMOR classes the damage rules name.
constexpr int32_t ARMOR_SURFACE_RUNNER = 14;   // hits one object, then stops
constexpr int32_t ARMOR_SINKING_SHELL = 46;    // its blast disables instead of killing
constexpr int32_t ARMOR_IMMUNE_70 = 70;
constexpr int32_t ARMOR_AIRFIELD_PART = 35;
constexpr int32_t ARMOR_SUPPLY_STATION = 21;
constexpr int32_t ARMOR_STRIKE_AIRCRAFT = 10;

// Points a hit of damage 0 still counts, and the points of a blast that
// ignores height (every object it reaches dies).
constexpr int32_t DAMAGE_POINTS_OF_TOTAL_BLAST = 10000;
