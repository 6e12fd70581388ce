// The animation family of effect handlers and the creation of effects.
#include "effect_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "net/net_services.h"
#include "platform/angles.h"
#include "platform/random.h"
#include "platform/sound/sound_cues.h"
#include "platform/graphics/sprite_animation.h"
#include "units/animation_rows.h"
#include "units/build/build_sites.h"
#include "units/unit_classes.h"
#include "world/behaviour_table.h"
#include "world/effects.h"
#include "world/objects/graphic_word.h"
#include "world/objects/object_create.h"
#include "world/objects/object_remove.h"
#include "world/objects/object_slots.h"
#include "world/objects/objects.h"
#include "world/objects/resource_store.h"
#include "world/unit_queries.h"

int32_t gAnimationStep = 1;
int32_t gSmokeDetail = 1;
int32_t gScreenShake;
int32_t gScreenFlash;

namespace {

constexpr uint32_t FRAME_COUNT_MASK = 0x3FFFFFFFu;
constexpr int32_t LONG_EFFECT_TICKS = 1024, LONG_EFFECT_SHRINK_FROM = 900;
constexpr int32_t FADE_REMOVE_AT = 320, FADE_SHRINK_FROM = 300;

bool IsLive(int32_t obj) { return obj >= 0 && obj < gObjectCount && gObjects[obj].resourceIndex >= 0; }

uint32_t WordOf(int32_t obj) { return gPlacements[obj].graphicWord; }
// A link sub-object (no resource of its own) drawn as a sprite animation: its
// frames are those of the link animation its parent's resource holds for it.
bool IsAnimatedLink(int32_t obj) {
  return obj >= 0 && obj < gObjectCount && gObjects[obj].resourceIndex == -1 && IsLinkSubObject(obj) &&
         (WordOf(obj) & GRAPHIC_3D) == 0 && (WordOf(obj) & GRAPHIC_2DANIM) != 0;
}
bool IsModel(int32_t obj) { return (WordOf(obj) & GRAPHIC_3D) != 0; }
bool IsSpriteAnimation(int32_t obj) { return !IsModel(obj) && (WordOf(obj) & GRAPHIC_2DANIM) != 0; }

// One frame of a sprite animation; true when it played out (frame back to 0).
bool AdvanceSprite(ObjectRecord& o, int32_t count) {
  if (++o.frame >= count) {
    o.frame = 0;
    o.animDone = 1;
    return true;
  }
  return false;
}

// Row 0 of a model effect; effects never blend rows.
void StepModelRow(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  const ResourceRecord* r = ClassRecordOfObject(obj);
  int32_t e = r != nullptr && r->actionE > 0 ? r->actionE : 0;
  int32_t length = r != nullptr ? r->actionC - r->actionA + 1 : 0;
  if (o.animationTicks / (e + 1) < length - 1) {
    o.animationRow = 0;
    StepAnimation(obj, 0);
  } else {
    o.animDone = 1;
  }
  o.rowBlendTicks = 0;
  o.blendRow = o.animationRow;
}

// One animation step of the family: sprite frame, model row, or done at once.
void AnimationStep(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  if (IsSpriteAnimation(obj))
    AdvanceSprite(o, EffectFrameCount(obj));
  else if (IsModel(obj))
    StepModelRow(obj);
  else
    o.animDone = 1;
}

void MakeFireEffect(int32_t obj) {
  const ResourceRecord* r = ClassRecordOfObject(obj);
  if (r == nullptr || r->fireEffect <= 0) return;
  const PlacementRecord& p = gPlacements[obj];
  SetCurrentAngle(p.desiredHeading);
  float d = gObjects[obj].muzzleOffsetX;
  int32_t x = static_cast<int32_t>(p.x + std::cos(gCurrentAngleRadians) * d);
  int32_t y = static_cast<int32_t>(p.y - std::sin(gCurrentAngleRadians) * d);
  int32_t e = CreateEffect(r->fireEffect, x, y, p.heading, PLAY_EFFECT_ONCE, p.altitude, STATE_EFFECT);
  if (e > 0) gObjects[e].phaseCounter = 0;
}

int32_t Finish(int32_t obj, bool fireEffect, bool followUp) {
  if (fireEffect) MakeFireEffect(obj);
  if (followUp) SpawnFollowUpObject(obj);
  return KillObject(obj);
}

// The delayed sound of step 1 of PlayEffectOnce.
void RunSoundDelay(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  if (o.phaseCounter <= 0) return;
  if (gPlacements[obj].altitude < 2) o.velocityX = o.velocityY = 0.0f;
  if (--o.phaseCounter == 0 && o.weaponSound != 0)
    PlaySoundCueAt(o.weaponSound, static_cast<int32_t>(gPlacements[obj].x), static_cast<int32_t>(gPlacements[obj].y));
}

// Every n ticks one animation step, to the last frame (held), then done.
int32_t PlayEveryNTicks(int32_t obj, int32_t n) {
  ObjectRecord& o = gObjects[obj];
  ++o.phaseCounter2;
  if (gAnimationStep != 0 && o.phaseCounter2 % n == 0) {
    if (IsSpriteAnimation(obj)) {
      int32_t count = EffectFrameCount(obj);
      if (o.frame + 1 >= count) o.animDone = 1;
      else ++o.frame;
    } else if (IsModel(obj)) {
      StepModelRow(obj);
    } else {
      o.animDone = 1;
    }
  }
  return o.animDone != 0 ? Finish(obj, false, true) : 1;
}

// n frames a tick regardless of the animation step; done at the last frame.
int32_t PlayFast(int32_t obj, float grow) {
  ObjectRecord& o = gObjects[obj];
  o.scale += grow;
  if (!IsSpriteAnimation(obj)) return Finish(obj, false, false);
  int32_t count = EffectFrameCount(obj);
  o.frame += 4;
  if (o.frame >= count - 1) return Finish(obj, false, false);
  return 1;
}

}  // namespace

int32_t EffectFrameCount(int32_t obj) {
  if (IsAnimatedLink(obj)) {
    const ImageRecord* image = ResolveImageRef(gObjects[obj].linkParentResource, gObjects[obj].imageRef);
    return image != nullptr && image->pixels != nullptr
               ? static_cast<int32_t>(AnimationFrameCount(image->pixels) & FRAME_COUNT_MASK)
               : 0;
  }
  if (!IsLive(obj)) return 0;
  int32_t res = gObjects[obj].resourceIndex;
  if (res >= gResourceCount) return 0;
  const void* block = gResources[res].image.pixels;
  if (block == nullptr) return 0;
  return static_cast<int32_t>(AnimationFrameCount(block) & FRAME_COUNT_MASK);
}

int32_t CreateEffect(int32_t resource, int32_t x, int32_t y, int32_t heading, int32_t handlerSlot, int32_t altitude,
                     uint8_t state) {
  if (resource <= 0 || resource >= gResourceCount) return 0;
  gCreateLocalOnly = 1;
  BehaviourHandlerId handler = handlerSlot >= 0 ? HandlerIdOf(handlerSlot) : HANDLER_NONE;
  int32_t e = CreateObject(resource, x, y, heading, handler, altitude, SIDE_NEUTRAL);
  if (e <= 0) return 0;
  ObjectRecord& o = gObjects[e];
  o.phaseCounter = 0;
  o.velocityX = o.velocityY = o.velocityZ = 0.0f;
  o.carrier = 0;
  o.assignedTransport = 0;
  gPlacements[e].state = state;
  gPlacements[e].altitude = static_cast<int16_t>(altitude);
  return e;
}

int32_t SpawnFollowUpObject(int32_t obj) {
  if (!IsLive(obj)) return 1;
  const ResourceRecord* r = ClassRecordOfObject(obj);
  if (r == nullptr || r->animSpawn <= 0 || r->animSpawn >= gResourceCount) return 1;
  ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  if (gNetMode != 0 && p.side != SIDE_LOCAL) {
    // The machine that owns the object makes the follow-up and reports it.
    o.constructionLink = 0;
    KillObject(obj);
    return 1;
  }
  int32_t f = CreateObject(r->animSpawn, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), p.desiredHeading,
                           HandlerIdOf(DO_NO_PROC), p.altitude, p.side);
  o.constructionLink = 0;
  if (f > 0) {
    const ResourceRecord& next = gResources[r->animSpawn];
    if (next.type == RESOURCE_GENERIC) {
      KillObject(f);
    } else {
      ObjectRecord& n = gObjects[f];
      n.landingHeading = o.landingHeading;
      if (next.buildTerrain == BUILD_TERRAIN_SHORE) SetShoreRally(f, o.landingHeading);
      n.holderSide = o.holderSide;
      gPlacements[f].side = p.side;
      gPlacements[f].state = STATE_ORDINARY;
      n.packageIndex = std::max(2, o.packageIndex);
    }
  }
  KillObject(obj);
  return 1;
}

void SetShoreRally(int32_t obj, int32_t landingHeading) {
  static constexpr int32_t kOffsets[4][2] = {{-256, 256}, {256, 256}, {256, -256}, {-256, -256}};
  constexpr int32_t FURTHER = 128;
  ObjectRecord& o = gObjects[obj];
  int32_t h = landingHeading >= 0 && landingHeading <= 3 ? landingHeading : 0;
  o.rallyOffsetX = kOffsets[h][0];
  o.rallyOffsetY = kOffsets[h][1];
  o.rallyX = static_cast<int32_t>(gPlacements[obj].x) + o.rallyOffsetX + (o.rallyOffsetX < 0 ? -FURTHER : FURTHER);
  o.rallyY = static_cast<int32_t>(gPlacements[obj].y) + o.rallyOffsetY + (o.rallyOffsetY < 0 ? -FURTHER : FURTHER);
}

void SpawnDamageSmoke(int32_t obj) {
  if (!IsLive(obj)) return;
  const PlacementRecord& p = gPlacements[obj];
  int32_t e = CreateEffect(FindResourceByName("SmokePuf"), static_cast<int32_t>(p.x), static_cast<int32_t>(p.y),
                           p.heading, PLAY_EFFECT_ONCE, p.altitude, STATE_EFFECT);
  if (e > 0) gObjects[e].phaseCounter = 1;
}

int32_t PlayEffectOnce(int32_t obj) {
  RunSoundDelay(obj);
  if (gAnimationStep != 0) AnimationStep(obj);
  return gObjects[obj].animDone != 0 ? Finish(obj, true, true) : 1;
}

int32_t PlayEffectGrowing(int32_t obj) {
  RunSoundDelay(obj);
  if (gAnimationStep != 0) {
    AnimationStep(obj);
    if (IsSpriteAnimation(obj)) gObjects[obj].scale += 0.005f;
  }
  return gObjects[obj].animDone != 0 ? Finish(obj, true, true) : 1;
}

int32_t PlayAnimationThenRemove(int32_t obj) {
  if (gAnimationStep != 0) AnimationStep(obj);
  return gObjects[obj].animDone != 0 ? Finish(obj, false, false) : 1;
}

int32_t PlayAnimationEachTick(int32_t obj) { return PlayEveryNTicks(obj, 1); }
int32_t PlayAnimationEvery2Ticks(int32_t obj) { return PlayEveryNTicks(obj, 2); }
int32_t PlayAnimationEvery4Ticks(int32_t obj) { return PlayEveryNTicks(obj, 4); }
int32_t PlayAnimationFast(int32_t obj) { return PlayFast(obj, 0.0f); }
int32_t PlayAnimationFastGrowing(int32_t obj) { return PlayFast(obj, 0.1f); }

int32_t PlayToLastFrame(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  if (o.animDone != 0) return 1;  // the last frame is held
  int32_t count = EffectFrameCount(obj);
  if (!IsSpriteAnimation(obj) || AdvanceSprite(o, count)) {
    o.frame = count > 0 ? count - 1 : 0;
    o.animDone = 1;
    SpawnFollowUpObject(obj);
  }
  return 1;
}

int32_t LoopAnimation(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  if (IsModel(obj)) {
    o.animationRow = 0;
    StepAnimation(obj, 0);
    o.rowBlendTicks = 0;
    o.blendRow = 0;
  } else if (IsSpriteAnimation(obj)) {
    int32_t count = EffectFrameCount(obj);
    if (++o.frame >= count) o.frame = 0;
  }
  return 1;
}

// The interval comes from the mission's EXTRA line; values of 6 or less
// would never be reached, so the step is taken once the phase is at or past it.
int32_t AnimateAlways(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  ++o.phaseCounter;
  bool due = o.phaseCounter >= o.vadaTriggerKind - 6;
  if (IsModel(obj)) {
    if (due) {
      o.animationRow = 0;
      StepAnimation(obj, 0);
      o.rowBlendTicks = 0;
      o.blendRow = 0;
    }
  } else if (due) {
    o.phaseCounter = 0;
    int32_t count = EffectFrameCount(obj);
    if (++o.frame >= count) o.frame = 0;
  }
  return 1;
}

int32_t AdvanceAttackAnimation(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  if ((WordOf(obj) & GRAPHIC_2DSPTANIM) != 0) {
    StepAnimation(obj, 0);
    return 1;
  }
  if (gAnimationStep != 0 || o.behaviourHandler == HANDLER_RUN_PARTICLE_SCRIPT) {
    int32_t count = EffectFrameCount(obj) & 0xFFF;
    if (++o.frame >= count) o.frame = 0;
  }
  return 1;
}

int32_t AdvanceAnimationFrame(int32_t obj) {
  if (!IsLive(obj) && !IsAnimatedLink(obj)) return 0;
  ObjectRecord& o = gObjects[obj];
  int32_t count = EffectFrameCount(obj);
  if (++o.frame >= count) {
    o.frame = 0;
    return count;
  }
  return 0;
}

int32_t RiseAndDrift(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  PlacementRecord& p = gPlacements[obj];
  p.altitude = static_cast<int16_t>(p.altitude + 10);
  o.velocityX = static_cast<float>(3 - Random() % 8) * 0.5f;
  o.velocityY = static_cast<float>(3 - Random() % 8) * 0.5f;
  o.scale += 0.018f;
  ++o.phaseCounter;
  if (o.phaseCounter % 4 == 0) {
    int32_t count = EffectFrameCount(obj);
    o.frame += 2;
    if (!IsSpriteAnimation(obj) || o.frame >= count) return KillObject(obj);
  }
  return 1;
}

int32_t PlayLongEffect(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  ++o.phaseCounter;
  bool hold = o.phaseCounter % 3 == 0 && Random() % 100 > 75;
  if (!hold && IsSpriteAnimation(obj)) {
    int32_t count = EffectFrameCount(obj);
    if (++o.frame >= count) o.frame = 0;
  }
  if (o.phaseCounter >= LONG_EFFECT_SHRINK_FROM) o.scale = 124.0f / static_cast<float>(o.phaseCounter);
  if (o.phaseCounter > LONG_EFFECT_TICKS) return KillObject(obj);
  return 1;
}

int32_t FadeOut(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  o.objAlias = 0;
  if (o.animDone == 0) {
    o.phaseCounter = 0;
    int32_t count = EffectFrameCount(obj);
    if (!IsSpriteAnimation(obj) || o.frame + 1 >= count) o.animDone = 1;
    else ++o.frame;
    return 1;
  }
  if (!IsObjectInView(obj) || gObjectCount >= CROWDED_OBJECT_COUNT) {
    ++o.phaseCounter;
    if (o.phaseCounter > FADE_SHRINK_FROM) o.scale = 1.0f - static_cast<float>(o.phaseCounter - 220) * 0.01f;
    if (o.phaseCounter >= FADE_REMOVE_AT) return KillObject(obj);
  }
  return 1;
}
