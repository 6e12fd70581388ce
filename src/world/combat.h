// Combat as the order paths and the tick call it: weapons and targets,
// long-range launches, spotters and the attack music.
// The unit rules answer them (units/combat/auto_engagement.cpp, unit_states.cpp,
// weapon_choice.cpp, unit_services.cpp, effect_spawners.cpp).
#pragma once
#include <cstdint>

void UpdateTargetDistance(int32_t obj);
// Arms a long-range launch at the target of that id (units/unit_states.cpp);
// 1 when armed. Arming lasts while IsLongRangeLaunchArming.
int32_t ArmLongRangeLaunch(int32_t obj, uint32_t targetId);
bool IsLongRangeLaunchArming(int32_t obj);
// Chooses the weapon for that target (it becomes the unit's target), and
// chooses and fires at once (units/combat/weapon_choice.cpp, units/combat/fire_weapon.cpp).
void ChooseWeaponForGivenTarget(int32_t obj, int32_t target);
void FireWeaponAtTarget(int32_t obj, int32_t target);
// True when the unit is paired with an ARMOR-47 spotter (units/unit_services.cpp).
bool HasSpotterPartner(int32_t obj);
// True when the unit's weapons can reach that target at all (units/unit_services.cpp).
bool CanAttackTarget(int32_t obj, int32_t target);
// Asks for the attack music and holds it (units/unit_services.cpp).
void RequestAttackMusic();
// Counts the attack music's hold down and asks for the calm music again once
// it has run out (units/unit_services.cpp).
void UpdateCalmMusicHold();

// Arms an ARMOR-68 launcher again (units/combat/effect_spawners.cpp).
void ReloadScudLauncher(int32_t launcher);

// Looks up a resource in the ring of recent kills, consuming the entry found;
// true when it was there (units/build/build_site_search.cpp).
bool VadaTakeKilledResource(int32_t resource);
