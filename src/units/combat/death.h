// What damage leaves behind: the effects of each damage stage, the death
// object, the death handlers (burning, wrecks, the explosion itself), the
// mark a projectile leaves where it goes off, and the nuclear blast.
// (units/combat/death.cpp, units/combat/impact_effects.cpp)
#pragma once
#include <cstdint>

#include "world/motion_neighbours.h"  // SpawnGroundHitEffect, answered here

// The effects of the stage the object just completed; answers 0.
int32_t RunDamageStage(int32_t obj);

// Behaviour handlers.
int32_t BurnThenExplode(int32_t obj);   // 104
int32_t BurnWreck(int32_t obj);         // 105
int32_t ExplodeOnDeath(int32_t obj);    // 106
int32_t SpawnImpactEffect(int32_t projectile);  // 103
int32_t DetonateNuke(int32_t blast);    // 75

// The entry of gNuclearStrikes that counts the blasts of the object's side
// (network games: its owner player; single player 2 for side 1, else 3);
// -1 when the owner is out of range.
int32_t NuclearStrikeEntry(int32_t obj);

constexpr int32_t ARMOR_NUCLEAR_WARHEAD = 17;
constexpr int32_t ARMOR_PARTICLE_CLOUD_SHELL = 23;
constexpr int32_t ARMOR_SPLASH_LARGE = 22;
constexpr int32_t BURN_TICKS = 180;
constexpr int32_t NUKE_LAST_PHASE = 190;
constexpr int32_t NUKE_MAX_RADIUS = 1600;
