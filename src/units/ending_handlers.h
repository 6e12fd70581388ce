// Behaviour handlers of objects on their way out: the unit that drives or
// dives into its target and blows up with it, the wreck tumbling away on a
// particle script, and the parachute canopy above a dropped unit.
// (units/ending_handlers.cpp; the ground-hit effect they leave is
// SpawnGroundHitEffect, units/combat/impact_effects.cpp.)
#pragma once
#include <cstdint>

// 60 and 129: travels at its target and explodes there (area damage 400
// within both lengths); a target gone or neutral, a blocked straight line
// without a path, a stall (blockedTicks above 20) or a dive that reaches the
// ground set it off where it is. Answers 1, or the removal's result.
int32_t TravelAtTarget(int32_t unit);
// 127: the first tick picks "BlowOut", or "FlipLeft"/"FlipRight" for a type
// with FRAGFLAGS 0x200, and starts it (no script: the wreck is killed);
// later ticks run the script, with a "BigBillow" every 8th tick in view
// while smoke is on. Answers 1.
int32_t AnimateDestroyedWreck(int32_t wreck);
// 134: the canopy stays 20 above its owner (creationTag) while the owner is
// airborne, playing row 0; once the owner has landed it slides down playing
// row 1 and is killed when that row ends, or at once without an owner.
int32_t DescendByParachute(int32_t canopy);

// The blast radius of the suicide run: int(length) + int(the target's length).
int32_t TravelAtTargetBlastRadius(int32_t unit, int32_t target);
