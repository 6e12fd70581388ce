// The stage effects and the death handlers.
#include "death.h"

#include <cstdint>

#include "platform/random.h"
#include "platform/sound/sound_cues.h"
#include "net/net_services.h"
#include "render/lights.h"
#include "render/view_transform.h"
#include "damage.h"
#include "effect_objects.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/battle_activity.h"
#include "world/behaviour_table.h"
#include "world/effects.h"
#include "world/mission_services.h"
#include "world/objects/object_create.h"
#include "world/objects/object_remove.h"
#include "world/objects/object_slots.h"
#include "world/objects/objects.h"
#include "world/target_finding.h"
#include "world/map/terrain_query.h"
#include "world/unit_queries.h"
#include "world/unit_services.h"

namespace {

constexpr uint32_t DAMAGE_LINK_SCRIPT = 0x80000000u;
constexpr int32_t PARTICLE_SCRIPT_SLOTS = 128;
constexpr uint32_t FRAG_HIT_DEBRIS = 0x1, FRAG_BURNS = 0x2, FRAG_ALWAYS_SPLASH = 0x40;
constexpr uint32_t FRAG_WRECK_ANIMATES = 0x200 | 0x400;
constexpr int32_t CUE_BLAST = 8, CUE_HUMAN_CRY = 20, CUE_RUN_OVER = 48, CUE_SPLASH = 39;
constexpr int32_t BUILDING_WRECK_TICKS = 10;
constexpr int32_t FRESH_BLAST_REACH = 64;
constexpr int32_t SMOKE_EVERY = 8, SMOKE_UNTIL = 120, SMOKE_LIGHT_UNTIL = 100;
constexpr int32_t WRECK_SMOKE_UNTIL = 300, WRECK_LIGHT_UNTIL = 250;
constexpr int32_t HIT_RUN_OVER = 50, HIT_MEDIUM = 40, HIT_HEAVY = 60, HIT_LIGHT = 12;

const ResourceRecord* RecordOf(int32_t obj) { return ClassRecordOfObject(obj); }
int32_t ArmorOfType(int32_t type) {
  const ResourceRecord* r = ClassRecordOfType(type);
  return r != nullptr ? r->armor : 0;
}
int32_t X(int32_t obj) { return static_cast<int32_t>(gPlacements[obj].x); }
int32_t Y(int32_t obj) { return static_cast<int32_t>(gPlacements[obj].y); }
bool OnWater(int32_t t) { return t == TERRAIN_OCEAN || t == TERRAIN_RIVER || t == TERRAIN_STREAM; }

void StartParticleScript(int32_t obj, int32_t script) {
  ObjectRecord& o = gObjects[obj];
  o.particleScript = script;
  o.particlePc = 0;
  o.particleWait = 0;
  o.behaviourHandler = HANDLER_RUN_PARTICLE_SCRIPT;
  RunBehaviourHandler(HANDLER_RUN_PARTICLE_SCRIPT, obj);
}

// The script index of a damage link with bit 31, -1 for one out of range.
int32_t LinkScript(uint32_t link) {
  int32_t s = static_cast<int32_t>(link & ~DAMAGE_LINK_SCRIPT);
  return s < PARTICLE_SCRIPT_SLOTS ? s : -1;
}

void DieInto(int32_t obj, BehaviourHandlerId handler) {
  ReleaseFromOwner(obj);
  gObjects[obj].behaviourHandler = handler;
  gPlacements[obj].side = SIDE_NEUTRAL;
  gObjects[obj].carrier = 0;
  CheckMissionTriggers(obj, TRIGGER_EVENT_DESTROYED);
}

void DieIntoScript(int32_t obj, int32_t script) {
  ReleaseFromOwner(obj);
  gPlacements[obj].side = SIDE_NEUTRAL;
  if (script >= 0) StartParticleScript(obj, script);
  CheckMissionTriggers(obj, TRIGGER_EVENT_DESTROYED);
}

void CreateDeathObject(int32_t obj, int32_t resource) {
  const PlacementRecord& p = gPlacements[obj];
  gCreateLocalOnly = 1;
  int32_t d = CreateObject(resource, X(obj), Y(obj), p.heading, gObjects[obj].behaviourHandler, p.altitude, p.side);
  if (d <= 0) return;
  ObjectRecord& o = gObjects[d];
  o.phaseCounter = 0;
  o.velocityX = o.velocityY = o.velocityZ = 0.0f;
  o.linkCount = 0;
  gPlacements[d].side = SIDE_NEUTRAL;
  gPlacements[d].state = STATE_EFFECT;
  o.scale = 1.0f;
  if (ArmorOfType(resource) == ARMOR_NUCLEAR_WARHEAD) {
    o.behaviourHandler = HandlerIdOf(DETONATE_NUKE);
    o.scale = 2.0f;
    o.weaponDamage = gObjects[obj].weaponDamage;
    o.weaponRange = gObjects[obj].weaponRange;
    o.holderSide = p.side;
    o.ownerPlayer = gObjects[obj].ownerPlayer;
    CountNuclearStrike(obj);  // the dying unit's side and player, as the blast keeps them
  }
}

// A ground effect beside the object (the stage's negative entry, or a stage
// without offsets).
int32_t GroundEffect(int32_t obj, int32_t resource) {
  int32_t e = CreateEffect(resource, X(obj), Y(obj) + 1, 0, PLAY_ANIMATION_EVERY_2_TICKS, 0, STATE_EFFECT);
  if (e > 0) gPlacements[e].altitude = -2;
  return e;
}

void BurningEffect(int32_t obj, int32_t resource, int32_t dx, int32_t dy) {
  int32_t e = CreateEffect(resource, X(obj) + dx, Y(obj) + dy, 0, PLAY_LONG_EFFECT, 1, STATE_EFFECT);
  if (e <= 0) return;
  gObjects[e].scale = 1.0f;
  gObjects[e].creationTag = static_cast<int32_t>(gObjects[obj].uniqueId);
  gObjects[e].lightIndex = AddLight(0, 0, 2, 10, 2, 2, 20, -1);
}

void BigBillow(int32_t obj, bool light, int32_t lightZ) {
  int32_t e = CreateEffect(FindResourceByName("BigBillow"), X(obj), Y(obj), 1024, RISE_AND_DRIFT,
                           gPlacements[obj].altitude, STATE_EFFECT);
  if (e <= 0) return;
  gObjects[e].scale = 0.1f;
  if (light) gObjects[e].lightIndex = AddLight(0, 0, 2, 10, 2, 2, 140, lightZ);
}

const char* DeathScriptName(int32_t strength) {
  switch (strength) {
    case HIT_RUN_OVER: return "RunUpHuman";
    case HIT_MEDIUM: return "BlowUpHuman";
    case HIT_HEAVY: return "ThrowUpHuman";
    case HIT_LIGHT: return "ShootUpHuman";
    default: return nullptr;
  }
}

// The blast of a dying object; false when nothing is shown.
void Blast(int32_t obj) {
  const PlacementRecord& p = gPlacements[obj];
  const ObjectRecord& o = gObjects[obj];
  int32_t effect = FindResourceByName(p.altitude < 2 ? "GrndBomb" : "Bomb");
  PlaySoundCueAt(CUE_BLAST, X(obj), Y(obj));
  bool inView = IsObjectInView(obj) != 0;
  if (inView && !IsMarkedObjectNear(X(obj), Y(obj), FRESH_BLAST_REACH)) {
    if (p.altitude < 2 && gCameraZoom > 0.0f) gScreenShake = static_cast<int32_t>(8.0f / gCameraZoom);
    int32_t e = CreateEffect(effect, X(obj), Y(obj), p.heading, PLAY_EFFECT_ONCE, p.altitude, STATE_PROJECTILE);
    if (e > 0) {
      gObjects[e].phaseCounter = 1;
      gObjects[e].flags |= OBJ_FLAG_IMPACT_MARK;
      const ResourceRecord& r = gResources[effect];
      if (r.lightSize > 0)
        gObjects[e].lightIndex = AddLight(0, 0, r.lightKind, r.lightRed, r.lightGreen, r.lightBlue, r.lightSize, p.altitude);
    }
  }
  const ResourceRecord* r = RecordOf(obj);
  bool always = r != nullptr && (r->fragFlags & FRAG_ALWAYS_SPLASH) != 0;
  bool stealthy = (o.flags & OBJ_FLAG_STEALTHY) != 0;
  if (!inView && !always && !stealthy) return;
  int32_t second = 0;
  if (p.altitude < 2) {
    int32_t terrain = GetTerrainTypeAt(X(obj), Y(obj));
    if (stealthy || (r != nullptr && r->armor == ARMOR_SPLASH_LARGE)) {
      second = FindResourceByName("LargeSplash");
      PlaySoundCueAt(CUE_SPLASH, X(obj), Y(obj));
    } else if (OnWater(terrain)) {
      second = FindResourceByName("MediumSplash");
      PlaySoundCueAt(CUE_SPLASH, X(obj), Y(obj));
    } else {
      second = effect;
    }
  } else {
    second = FindResourceByName("Frag2");
  }
  int32_t e = CreateEffect(second, X(obj), Y(obj), p.heading, PLAY_EFFECT_ONCE, p.altitude, STATE_PROJECTILE);
  if (e > 0) gObjects[e].phaseCounter = 1;
}

}  // namespace

int32_t NuclearStrikeEntry(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  // The network-game test of CountNuclearStrike and the crewed launch, so a
  // blast reads the entry its warhead was counted in.
  if (gNetMode != 0) return o.ownerPlayer >= 1 && o.ownerPlayer < NUCLEAR_STRIKE_ENTRIES ? o.ownerPlayer : -1;
  return o.holderSide == SIDE_LOCAL ? 2 : 3;
}

int32_t RunDamageStage(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  const ResourceRecord* r = RecordOf(obj);
  if (r == nullptr) return 0;
  int32_t s = o.damageStage;
  // The stage count may run past the six entries (disabling blasts, data).
  int32_t e = s >= 0 && s < DAMAGE_STAGES ? r->damageStageResource[s] : 0;
  uint32_t d = static_cast<uint32_t>(r->damageLink);
  bool script = (d & DAMAGE_LINK_SCRIPT) != 0;
  int32_t deathObject = !script && d != 0 && static_cast<int32_t>(d) < gResourceCount ? static_cast<int32_t>(d) : 0;
  if (e == 0) {
    if (deathObject != 0) {
      CreateDeathObject(obj, deathObject);
      DieInto(obj, HandlerIdOf(EXPLODE_ON_DEATH));
    } else if (script) {
      ++o.damageStage;
      DieIntoScript(obj, LinkScript(d));
    } else {
      ++o.damageStage;
    }
    return 0;
  }
  if (e < 0) {
    GroundEffect(obj, -e);
    CheckMissionTriggers(obj, TRIGGER_EVENT_DESTROYED);
    if (script) {
      o.damageStage = r->damageStageCount;
      DieIntoScript(obj, LinkScript(d));
    } else if (d == 0) {
      o.damageStage = r->damageStageCount;
      DieInto(obj, HandlerIdOf(EXPLODE_ON_DEATH));
    } else {
      ++o.damageStage;  // the object lives on
    }
    return 0;
  }
  int32_t dx1 = r->damageStageValuesA[s][0], dx2 = r->damageStageValuesA[s][1];
  int32_t dy1 = r->damageStageValuesB[s][0], dy2 = r->damageStageValuesB[s][1];
  if (dx1 == 0 && dy1 == 0 && dx2 == 0 && dy2 == 0) {
    int32_t g = GroundEffect(obj, e);
    if (g > 0) gObjects[g].scale = 4.0f;
    ReleaseFromOwner(obj);
    CheckMissionTriggers(obj, TRIGGER_EVENT_DESTROYED);
    o.phaseCounter = 0;
    o.savedHandler = HANDLER_NONE;
    o.behaviourHandler = HandlerIdOf(SPAWN_GROUND_BOMBS);
    o.carrier = 0;
    gPlacements[obj].altitude = -2;
    gPlacements[obj].side = SIDE_NEUTRAL;
    return 0;
  }
  if (dx1 != 0 || dy1 != 0) BurningEffect(obj, e, dx1, dy1);
  if (dx2 != 0 || dy2 != 0) BurningEffect(obj, e, dx2, dy2);
  ++o.damageStage;
  return 0;
}

int32_t BurnThenExplode(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  if (gPlacements[obj].altitude < 2) o.velocityX = o.velocityY = 0.0f;
  if (o.phaseCounter < BURN_TICKS && o.carrier == 0) {
    const ResourceRecord* r = RecordOf(obj);
    if (obj >= gLodgmentCount && (r == nullptr || (r->fragFlags & FRAG_BURNS) == 0)) {
      o.phaseCounter = 0;
      o.behaviourHandler = HandlerIdOf(EXPLODE_ON_DEATH);
      return 1;
    }
    if (IsObjectInView(obj) && gSmokeDetail != 0 && o.phaseCounter < SMOKE_UNTIL && o.phaseCounter % SMOKE_EVERY == 0)
      BigBillow(obj, o.phaseCounter < SMOKE_LIGHT_UNTIL, -1);
    ++o.phaseCounter;
    return 1;
  }
  o.behaviourHandler = HandlerIdOf(EXPLODE_ON_DEATH);
  o.phaseCounter = 0;
  return 1;
}

int32_t BurnWreck(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  o.velocityX = o.velocityY = 0.0f;
  if (IsObjectInView(obj) && gSmokeDetail != 0 && o.phaseCounter < WRECK_SMOKE_UNTIL &&
      o.phaseCounter % SMOKE_EVERY == 0)
    BigBillow(obj, o.phaseCounter < WRECK_LIGHT_UNTIL, -2);
  ++o.phaseCounter;
  return 1;
}

int32_t ExplodeOnDeath(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  bool particle = o.behaviourHandler == HANDLER_RUN_PARTICLE_SCRIPT;
  if (IsObjectInView(obj) && !IsInfantry(obj) && !particle) ++gBattleActivity;
  int32_t terrain = GetTerrainTypeAt(X(obj), Y(obj));
  o.velocityX = o.velocityY = 0.0f;
  const ResourceRecord* r = RecordOf(obj);
  uint32_t frag = r != nullptr ? static_cast<uint32_t>(r->fragFlags) : 0;
  if (obj >= gLodgmentCount) {
    if (IsInfantry(obj) && Random() % 100 > 90) PlaySoundCueAt(CUE_HUMAN_CRY, X(obj), Y(obj));
    if ((frag & FRAG_WRECK_ANIMATES) != 0) {
      o.phaseCounter = 0;
      o.behaviourHandler = HandlerIdOf(ANIMATE_DESTROYED_WRECK);
      return 1;
    }
    if (IsInfantry(obj)) {
      o.phaseCounter = 0;
      const char* name = OnWater(terrain) ? nullptr : DeathScriptName(o.lastHitStrength);
      if (name != nullptr && o.lastHitStrength == HIT_RUN_OVER) PlaySoundCue(CUE_RUN_OVER, 0x4000, 0x4000);
      int32_t script = name != nullptr ? FindParticleScript(name) : 0;
      if (script > 0 && script < PARTICLE_SCRIPT_SLOTS) {
        gPlacements[obj].altitude = 0;
        StartParticleScript(obj, script);
        return 1;
      }
      return KillObject(obj);
    }
  }
  bool blast = obj < gLodgmentCount || (frag & FRAG_HIT_DEBRIS) != 0;
  if (blast && o.carrier == 0) Blast(obj);
  if (IsBuildingOrBase(obj)) {
    o.phaseCounter = BUILDING_WRECK_TICKS;
    o.behaviourHandler = HANDLER_COUNT_DOWN_THEN_KILL;
    gPlacements[obj].side = SIDE_NEUTRAL;
    return 1;
  }
  return KillObject(obj);
}
