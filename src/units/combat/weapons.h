// Weapons: choosing the weapon slot for a target, firing it (one projectile or
// a salvo at the muzzle, with a flight plan toward the aim point), the small
// firing behaviours around it, the flight of shells and missiles, and the
// munitions that land and wait (mines, leaflets, sensors, charges).
//
// Five weapon slots per unit, indexed by the attack case (AttackCase 0..3,
// units/unit_services.h) and slot 4 against infantry; the choice copies one
// slot into the current weapon fields (weaponType, weaponRange, ...).
//
// State: gPendingProjectileId is one-shot (taken by the next crewed launch);
// cleared with the unit services at mission start.
#pragma once
#include <cstdint>

#include "units/air/flight.h"  // ChooseBreakAwayTurn, answered here
#include "world/combat.h"  // ChooseWeaponForGivenTarget, FireWeaponAtTarget, answered here
#include "world/unit_queries.h"  // MarkLinkedObjects, answered here

// Capability bits of weaponFlags and slotFlags.
constexpr uint32_t WEAPON_GROUND = 0x1;
constexpr uint32_t WEAPON_AIR = 0x2;
constexpr uint32_t WEAPON_ALONG_DESIRED_HEADING = 0x4;
constexpr uint32_t WEAPON_AIR_DROP = 0x80;
constexpr uint32_t WEAPON_VERTICAL_LAUNCH = 0x100;
// weaponType bit: a passenger (ARMOR class 12) fires for this unit.
constexpr int32_t WEAPON_TYPE_PASSENGER_FIRES = 0x8000;
constexpr uint32_t WEAPON_PASSENGER_MARK = 0x80000000u;
constexpr int32_t FIRE_ORDINANCE_RELOAD_TICKS = 8;
constexpr int32_t MISSILE_CUE = 37;
constexpr int32_t SPLASH_CUE = 39;
constexpr int32_t RELEASE_PHASE_TICKS = 15;

// The UniqueId the next crewed-launch projectile takes (0 none).
extern uint32_t gPendingProjectileId;

// A ship can reach open water near the target within range (others always
// can). No open water near the target: out of reach.
bool IsWithinSeaReach(int32_t attacker, int32_t target, int32_t range);
// Chooses the weapon slot for the unit's current target; 1 when one was chosen.
int32_t ChooseWeaponForTarget(int32_t unit);

// Fires the current weapon (handlers 22 "Init Fire" and 102); answers 1.
int32_t FireWeapon(int32_t unit);
// The muzzle flash (the resource's fireEffect) at world point (x, y); answers 0.
int32_t SpawnFireEffect(int32_t unit, int32_t x, int32_t y);

// Behaviour handlers, each answers 1 (or KillObject's answer when it ends).
int32_t FireOrdinance(int32_t unit);      // 12: fire every 8 ticks while aimed and in reach
int32_t FireAfterDelay(int32_t unit);     // 100: the shot follows after 10 ticks
int32_t CoastToStop(int32_t unit);        // 99: a recoiling turret slides back to rest
int32_t SpawnFireEffectHandler(int32_t unit);  // 101: the flash at the unit itself
int32_t FlyShell(int32_t shell);          // 82
int32_t FlyMissile(int32_t missile);      // 83
int32_t DropMunition(int32_t munition);   // 5
int32_t DelayTrigger(int32_t charge);     // 20
int32_t WaitTrigger(int32_t charge);      // 21
int32_t FadeAfterDelay(int32_t obj);      // 97
// 11: after an attack pass, keep going, then start the next pass
// (units/motion/continue_motion.cpp).
int32_t ContinueMotion(int32_t unit);

