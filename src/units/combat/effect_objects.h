// Effect objects: explosions, flashes, smoke, splashes, craters, fires and
// debris are ordinary objects on side 3 whose handler plays their animation
// and removes them, sometimes handing over to the resource's ANIMSPAWN
// follow-up. (units/combat/effect_objects.cpp, units/combat/effect_spawners.cpp)
//
// State: the switches below are for the program. gAnimationStep is set by
// the mission loop each frame in which animations are to advance (1 until
// then, so a headless world animates every tick); gScreenShake and
// gScreenFlash are read and run down by the mission view.
#pragma once
#include <cstdint>

extern int32_t gAnimationStep;
extern int32_t gSmokeDetail;      // burning smoke on (copy of the smoke option)
extern int32_t gScreenShake;      // strength of the view's shake, set by explosions seen on the ground
extern int32_t gScreenFlash;      // strength of the white flash of a nuclear blast

// Objects at or above this count make craters fade even in view.
constexpr int32_t CROWDED_OBJECT_COUNT = 1548;

// Frames of the object's sprite animation (0 when its graphic is none).
int32_t EffectFrameCount(int32_t obj);
// A local-only effect of the resource at the point, on side 3; 0 when none
// could be made (a resource of 0 is none).
int32_t CreateEffect(int32_t resource, int32_t x, int32_t y, int32_t heading, int32_t handlerSlot, int32_t altitude,
                     uint8_t state);
// The "SmokePuf" of a damaged object (world/effects.h).
// Replaces a finished object by its ANIMSPAWN object (a GENERIC one is
// discarded); the follow-up takes the object's water side, holder, side and
// package index (at least 2). In a network game another machine's object is
// only removed: its owner makes the follow-up. Answers 1.
int32_t SpawnFollowUpObject(int32_t obj);
// A shoreside building's rally offsets by its water side (0..3; others as 0)
// and its rally point 128 further out along both axes.
void SetShoreRally(int32_t obj, int32_t landingHeading);

// Behaviour handlers of the animation family (their table slots in comments).
int32_t PlayEffectOnce(int32_t obj);           // 64
int32_t PlayEffectGrowing(int32_t obj);        // 133
int32_t PlayAnimationThenRemove(int32_t obj);  // 141
int32_t PlayAnimationEachTick(int32_t obj);    // 70
int32_t PlayAnimationEvery2Ticks(int32_t obj); // 71
int32_t PlayAnimationEvery4Ticks(int32_t obj); // 72
int32_t PlayAnimationFast(int32_t obj);        // 74
int32_t PlayAnimationFastGrowing(int32_t obj); // 132
int32_t PlayToLastFrame(int32_t obj);          // 80
int32_t LoopAnimation(int32_t obj);            // 78, 140
int32_t AnimateAlways(int32_t obj);            // 25
int32_t AdvanceAttackAnimation(int32_t obj);   // 79
int32_t AdvanceAnimationFrame(int32_t obj);    // 77; the frame count when it wraps, else 0
int32_t RiseAndDrift(int32_t obj);             // 76
int32_t PlayLongEffect(int32_t obj);           // 67
int32_t FadeOut(int32_t obj);                  // 81
int32_t SpawnGroundBombs(int32_t obj);         // 69
int32_t ReleaseParticleCloud(int32_t obj);     // 73
int32_t SpawnParticles(int32_t obj);           // 55
int32_t AnimateScudLaunch(int32_t obj);        // 107

// Registers the handlers of damage, death and effects into the behaviour table.
void RegisterEffectBehaviours();
