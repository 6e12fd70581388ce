// Effect objects with logic of their own: the ground-explosion field, the
// particle cloud, the particle spawner, the launcher raise animation and
// its reload; and the registration of the damage, death and effect handlers.
#include <cmath>
#include <cstdint>

#include "platform/angles.h"
#include "platform/random.h"
#include "platform/sound/sound_cues.h"
#include "render/lights.h"
#include "damage.h"
#include "death.h"
#include "effect_objects.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/combat.h"
#include "world/effects.h"
#include "world/objects/object_create.h"
#include "world/objects/object_remove.h"
#include "world/objects/object_slots.h"
#include "world/objects/objects.h"
#include "world/unit_queries.h"

namespace {

constexpr int32_t GROUND_BOMB_EVERY = 16, GROUND_BOMB_TICKS = 80;
constexpr int32_t CUE_BLAST = 8;
constexpr int32_t ARMOR_SCUD_LAUNCHER = 68;
constexpr int32_t SCUD_RAISE_FROM = 22;
constexpr float SCUD_TILT = 136.533f;

int32_t X(int32_t obj) { return static_cast<int32_t>(gPlacements[obj].x); }
int32_t Y(int32_t obj) { return static_cast<int32_t>(gPlacements[obj].y); }

}  // namespace

int32_t SpawnGroundBombs(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  ++o.phaseCounter;
  if (IsObjectInView(obj) && gSmokeDetail != 0 && o.phaseCounter % GROUND_BOMB_EVERY == 0) {
    int32_t x = X(obj) + Random() % 128 - 64;
    int32_t y = Y(obj) + Random() % 64 - 32;
    int32_t e = CreateEffect(FindResourceByName("GrndBomb"), x, y, 0, PLAY_ANIMATION_EVERY_2_TICKS,
                             gPlacements[obj].altitude + 1, STATE_EFFECT);
    PlaySoundCueAt(CUE_BLAST, X(obj), Y(obj));
    if (e > 0) {
      gObjects[e].scale = 1.0f + 0.02f * static_cast<float>(o.phaseCounter);
      gObjects[e].lightIndex = AddLight(0, 0, 4, 10, 2, 2, 140, -1);
    }
    gScreenShake = 15;
  }
  if (o.phaseCounter % 2 == 0) {
    int32_t count = EffectFrameCount(obj);
    if (++o.frame >= count) o.frame = 0;
  }
  if (o.phaseCounter >= GROUND_BOMB_TICKS) return KillObject(obj);
  return 1;
}

int32_t ReleaseParticleCloud(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  if (o.phaseCounter == 0) {
    int32_t c = CreateEffect(FindResourceByName("ParticleCloud"), X(obj), Y(obj), 0, DO_NO_PROC,
                             gPlacements[obj].altitude, STATE_EFFECT);
    (void)c;
  }
  ++o.phaseCounter;
  gDamageIgnoresHeight = 2;
  ApplyAreaDamage(obj, o.phaseCounter / 3 + 16, 1);
  gDamageIgnoresHeight = 0;
  o.scale = 0.001f;
  if (o.phaseCounter % 4 == 0) {
    o.velocityX = o.velocityY = 0.0f;
    gPlacements[obj].altitude = 20;
    if (++o.frame >= EffectFrameCount(obj)) return KillObject(obj);
  }
  return 1;
}

// The interval comes from the mission's EXTRA line; 0 (or less) would take
// a remainder by zero, and makes nothing.
int32_t SpawnParticles(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  ++o.phaseCounter;
  if (o.vadaTriggerKind <= 0 || o.phaseCounter % o.vadaTriggerKind != 0) return 1;
  int32_t e = CreateEffect(FindResourceByName("Dummy"), X(obj), Y(obj), 1024, -1, gPlacements[obj].altitude,
                           STATE_EFFECT);
  if (e <= 0) return 1;
  gObjects[e].particleScript = o.particleScript;
  gObjects[e].particlePc = 0;
  gObjects[e].particleWait = 0;
  gObjects[e].behaviourHandler = HANDLER_RUN_PARTICLE_SCRIPT;
  return 1;
}

int32_t AnimateScudLaunch(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  SetCurrentAngle(p.heading);
  float c = std::cos(gCurrentAngleRadians), s = std::sin(gCurrentAngleRadians);
  if (o.linkCount == 1 && o.animationTimer > SCUD_RAISE_FROM) {
    int32_t m = o.links[0];
    if (m > 0 && m < gObjectCount && gObjects[m].resourceIndex >= 0) {
      PlacementRecord& mp = gPlacements[m];
      mp.pitch = static_cast<int16_t>(static_cast<int32_t>(mp.pitch - SCUD_TILT));
      gObjects[m].velocityX -= 6.5f * c;
      gObjects[m].velocityY += 6.5f * s;
      mp.altitude = static_cast<int16_t>(mp.altitude + 20);
    }
  }
  if (o.animationTimer % 4 == 0) {
    int32_t x = static_cast<int32_t>(p.x + c * o.muzzleOffsetX);
    int32_t y = static_cast<int32_t>(p.y - s * o.muzzleOffsetX);
    int32_t e = CreateEffect(FindResourceByName("SmokePuf"), x, y, p.heading, PLAY_EFFECT_ONCE, p.altitude, STATE_EFFECT);
    if (e > 0) {
      gObjects[e].phaseCounter = 1;
      gObjects[e].scale = 2.5f;
    }
  }
  return 1;
}

void ReloadScudLauncher(int32_t launcher) {
  if (launcher < 0 || launcher >= gObjectCount) return;
  ObjectRecord& o = gObjects[launcher];
  const ResourceRecord* r = ClassRecordOfObject(launcher);
  if (r == nullptr || r->armor != ARMOR_SCUD_LAUNCHER || o.linkCount != 1) return;
  const PlacementRecord& p = gPlacements[launcher];
  if (gNetGameActive == 0 && p.side == SIDE_OTHER && o.passengerCount == 0) {
    int32_t crew = FindResourceByName("ScudShooter");
    if (crew > 0) {
      int32_t c = CreateObject(crew, X(launcher), Y(launcher), p.desiredHeading, HANDLER_NONE, p.altitude, SIDE_NEUTRAL);
      if (c > 0) AddPassenger(c, launcher);
    }
  }
  int32_t m = o.links[0];
  if (m > 0 && m < gObjectCount && gObjects[m].resourceIndex >= 0) {
    gPlacements[m].altitude = 90;
    gPlacements[m].pitch = 0;
    gObjects[m].velocityX = gObjects[m].velocityY = gObjects[m].velocityZ = 0.0f;
  }
}

void RegisterEffectBehaviours() {
  struct Entry {
    int32_t slot;
    BehaviourHandler body;
  };
  static constexpr Entry kEntries[] = {
      {PLAY_EFFECT_ONCE, PlayEffectOnce},
      {PLAY_EFFECT_GROWING, PlayEffectGrowing},
      {PLAY_ANIMATION_THEN_REMOVE, PlayAnimationThenRemove},
      {PLAY_ANIMATION_EACH_TICK, PlayAnimationEachTick},
      {PLAY_ANIMATION_EVERY_2_TICKS, PlayAnimationEvery2Ticks},
      {PLAY_ANIMATION_EVERY_4_TICKS, PlayAnimationEvery4Ticks},
      {PLAY_ANIMATION_FAST, PlayAnimationFast},
      {PLAY_ANIMATION_FAST_GROWING, PlayAnimationFastGrowing},
      {PLAY_TO_LAST_FRAME, PlayToLastFrame},
      {LOOP_ANIMATION, LoopAnimation},
      {LOOP_ANIMATION_2, LoopAnimation},
      {ANIMATE_ALWAYS, AnimateAlways},
      {ADVANCE_ATTACK_ANIMATION, AdvanceAttackAnimation},
      {ADVANCE_ANIMATION_FRAME, AdvanceAnimationFrame},
      {RISE_AND_DRIFT, RiseAndDrift},
      {PLAY_LONG_EFFECT, PlayLongEffect},
      {FADE_OUT, FadeOut},
      {SPAWN_GROUND_BOMBS, SpawnGroundBombs},
      {RELEASE_PARTICLE_CLOUD, ReleaseParticleCloud},
      {SPAWN_PARTICLES, SpawnParticles},
      {ANIMATE_SCUD_LAUNCH, AnimateScudLaunch},
      {SPAWN_IMPACT_EFFECT, SpawnImpactEffect},
      {BURN_THEN_EXPLODE, BurnThenExplode},
      {BURN_WRECK, BurnWreck},
      {EXPLODE_ON_DEATH, ExplodeOnDeath},
      {DETONATE_NUKE, DetonateNuke},
  };
  for (const Entry& e : kEntries) RegisterBehaviourHandler(e.slot, e.body);
}
