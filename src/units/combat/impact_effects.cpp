// What a projectile leaves where it goes off, and the nuclear blast.
#include <cstdint>

#include "platform/cpu_speed.h"
#include "platform/sound/sound_cues.h"
#include "render/lights.h"
#include "render/view_transform.h"
#include "damage.h"
#include "death.h"
#include "effect_objects.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/battle_activity.h"
#include "world/behaviour_table.h"
#include "world/effects.h"
#include "world/objects/object_remove.h"
#include "world/objects/object_slots.h"
#include "world/objects/objects.h"
#include "world/target_finding.h"
#include "world/map/terrain_query.h"
#include "world/unit_queries.h"
#include "world/world_tick.h"  // gSlowFrameCounter

namespace {

// Turns the end of a projectile into a ground mark, a sound and an explosion effect, and runs the
// nuclear blast tick by tick. SpawnImpactEffect calls LeaveGroundMark, ImpactSound and Explosion
// in that order, because the mark's resource takes part in choosing the sound.
// SpawnGroundHitEffect follows a similar path for an object that strikes the ground, ending in a
// fixed puff. For a nuclear warhead, Explosion only creates the effect object and gives it the
// DETONATE_NUKE handler; DetonateNuke then keeps its progress in that object's phase counter and
// weapon range.
constexpr uint32_t FRAG_CRATERS = 0x4, FRAG_CRATERS_WITHOUT_ARC = 0x8;
constexpr uint32_t OBJ_FLAG_RELEASED_BOMB = 0x400;
constexpr int32_t CUE_SPLASH = 39, CUE_COMBAT_HIT = 6;
constexpr int32_t FRESH_BLAST_REACH = 64;
constexpr float SLOW_PROCESSOR_SCORE = 400.0f;
constexpr int32_t NUKE_ARMED_PHASE = 40, NUKE_FIRST_TICK_BELOW = 10, NUKE_FLASH = 1600;
constexpr int32_t PARTICLE_HOME_BEHAVIOUR = 131;

int32_t X(int32_t obj) { return static_cast<int32_t>(gPlacements[obj].x); }
int32_t Y(int32_t obj) { return static_cast<int32_t>(gPlacements[obj].y); }
bool OnWater(int32_t t) { return t == TERRAIN_OCEAN || t == TERRAIN_RIVER || t == TERRAIN_STREAM; }
int32_t ArmorOfType(int32_t type) {
  const ResourceRecord* r = ClassRecordOfType(type);
  return r != nullptr ? r->armor : 0;
}

// A crater or splash where a shell landed; its resource, or 0 when none was made.
int32_t LeaveGroundMark(int32_t p) {
  const ObjectRecord& o = gObjects[p];
  const ResourceRecord* r = ClassRecordOfObject(p);
  uint32_t frag = r != nullptr ? static_cast<uint32_t>(r->fragFlags) : 0;
  // A mark needs an impact at altitude 0 or 1 at most and a type that carries at least one of the
  // two crater flags; an air burst leaves the ground untouched.
  if (gPlacements[p].altitude >= 2 || (frag & (FRAG_CRATERS | FRAG_CRATERS_WITHOUT_ARC)) == 0) return 0;
  // An object inside a carrier leaves no mark, while one standing on a deck still can.
  if (o.carrier != 0 && o.onDeck == 0) return 0;
  int32_t terrain = GetTerrainTypeAt(X(p), Y(p));
  if (terrain == TERRAIN_NOPASS) return 0;
  bool splash = OnWater(terrain);
  int32_t mark = FindResourceByName(splash ? "Splash" : "Crater");
  // The splash is played ahead of the view, arc and blocking tests, so an impact in water is heard
  // even when no mark is made for it.
  if (splash) PlaySoundCueAt(CUE_SPLASH, X(p), Y(p));
  // FRAG_CRATERS counts only for a shell that flew a ballistic arc; FRAG_CRATERS_WITHOUT_ARC
  // waives that condition.
  bool arc = (o.flags & OBJ_FLAG_BALLISTIC_ARC) != 0 || (frag & FRAG_CRATERS_WITHOUT_ARC) != 0;
  if (mark <= 0 || !IsObjectInView(p) || !arc || IsPointBlocked(X(p), Y(p), 8, p)) return 0;
  int32_t e = CreateEffect(mark, X(p), Y(p), 0, splash ? PLAY_ANIMATION_EACH_TICK : FADE_AFTER_DELAY,
                           splash ? -2 : -1, STATE_CRATER);
  // The answer is the mark's resource index and not the new object's slot, since ImpactSound looks
  // up the mark's moveSound with it.
  return e > 0 ? mark : 0;
}

// Picks one sound at most. For anything but a combat unit the order is the mark's moveSound, the
// moveSound of the projectile's own type, then its weaponSound; a combat unit gets the fixed hit
// cue whatever the others hold.
void ImpactSound(int32_t p, int32_t mark) {
  bool combat = IsCombatUnit(p) != 0;
  int32_t moveSound = mark > 0 ? gResources[mark].moveSound : 0;
  if (moveSound == 0 && gObjects[p].resourceIndex >= 0) moveSound = gResources[gObjects[p].resourceIndex].moveSound;
  if (moveSound != 0 && !combat)
    PlaySoundCueAt(moveSound, X(p), Y(p));
  else if (gObjects[p].weaponSound != 0 && !combat)
    PlaySoundCueAt(gObjects[p].weaponSound, X(p), Y(p));
  else if (combat)
    PlaySoundCueAt(CUE_COMBAT_HIT, X(p), Y(p));
}

void Explosion(int32_t p) {
  const ObjectRecord& o = gObjects[p];
  // weaponType serves here as the resource index of the explosion effect, hence the range test
  // against gResourceCount before it is used.
  int32_t x = o.weaponType;
  if (x <= 0 || x >= gResourceCount || IsCombatUnit(p)) return;
  bool nuke = ArmorOfType(x) == ARMOR_NUCLEAR_WARHEAD;
  const ResourceRecord* pr = ClassRecordOfObject(p);
  bool cloud = pr != nullptr && pr->armor == ARMOR_PARTICLE_CLOUD_SHELL;
  bool inView = IsObjectInView(p) != 0;
  // Ordinary blasts are skipped out of view, but a nuke or a particle cloud must exist wherever it
  // lands, because its handler goes on working after this call. The two load-saving tests below
  // exempt them for the same reason.
  if (!inView && !nuke && !cloud) return;
  bool special = nuke || cloud;
  if (!special && gCpuScore < SLOW_PROCESSOR_SCORE && IsMarkedObjectNear(X(p), Y(p), FRESH_BLAST_REACH)) return;
  if (gSlowFrameCounter != 0 && !special) return;
  const PlacementRecord& pp = gPlacements[p];
  if (pp.altitude < 2 && inView && (o.flags & (OBJ_FLAG_BALLISTIC_ARC | OBJ_FLAG_RELEASED_BOMB)) != 0 &&
      gCameraZoom > 0.0f)
    gScreenShake = static_cast<int32_t>(8.0f / gCameraZoom);
  int32_t altitude = pp.altitude < 1 ? 1 : pp.altitude;
  int32_t e = CreateEffect(x, X(p), Y(p), pp.heading, PLAY_EFFECT_ONCE, altitude, STATE_PROJECTILE);
  if (e <= 0) return;
  ObjectRecord& eo = gObjects[e];
  eo.phaseCounter = 1;
  // The effect drifts on with an eighth of the projectile's speed, so 16 units a tick become 2.
  eo.velocityX = o.velocityX * 0.125f;
  eo.velocityY = o.velocityY * 0.125f;
  eo.flags |= OBJ_FLAG_IMPACT_MARK;
  if (cloud) {
    eo.behaviourHandler = HandlerIdOf(RELEASE_PARTICLE_CLOUD);
    eo.objAlias = 1;
    eo.scale = 0.0001f;
    eo.phaseCounter = 0;
  } else if (nuke) {
    eo.behaviourHandler = HandlerIdOf(DETONATE_NUKE);
    // A phase below NUKE_FIRST_TICK_BELOW is what sends DetonateNuke into its first-tick branch;
    // with a start at 40 or more the opening damage and flash would be skipped.
    eo.phaseCounter = 0;
    eo.scale = 2.0f;
    // The blast outlives this call as an object of its own, so it takes over damage, side and
    // player. The copied range is replaced on its first tick.
    eo.weaponDamage = o.weaponDamage;
    eo.weaponRange = o.weaponRange;
    eo.holderSide = pp.side;
    eo.ownerPlayer = o.ownerPlayer;
    CountNuclearStrike(p);  // the projectile's side and player, as the blast keeps them
  }
  const ResourceRecord& r = gResources[x];
  if (r.lightSize > 0)
    AddLight(X(p), Y(p), r.lightKind, r.lightRed, r.lightGreen, r.lightBlue, r.lightSize, altitude);
}

}  // namespace

int32_t SpawnImpactEffect(int32_t p) {
  if (p < 0 || p >= gObjectCount) return 1;
  // Objects whose home behaviour is the particle script handler do not count as battle activity.
  if (IsObjectInView(p) && gObjects[p].homeBehaviour != PARTICLE_HOME_BEHAVIOUR) ++gBattleActivity;
  // Without a weapon type there is no mark and no sound either, not merely no explosion.
  if (gObjects[p].weaponType <= 0) return 1;
  int32_t mark = LeaveGroundMark(p);
  ImpactSound(p, mark);
  Explosion(p);
  return 1;
}

// A falling object reaching the ground: its crater or splash, its sound, and
// a "MultiPuff" where it struck.
void SpawnGroundHitEffect(int32_t obj) {
  if (!IsValidSlot(obj) || IsFreeSlot(obj)) return;
  const ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  const bool inView = IsObjectInView(obj) != 0;
  if (inView) ++gBattleActivity;
  const ResourceRecord* r = ClassRecordOfObject(obj);
  const uint32_t frag = r != nullptr ? static_cast<uint32_t>(r->fragFlags) : 0;
  int32_t mark = 0;
  const bool carried = o.carrier != 0 && o.onDeck == 0;
  if (p.altitude < 2 && (frag & (FRAG_CRATERS | FRAG_CRATERS_WITHOUT_ARC)) != 0 && !carried) {
    const int32_t terrain = GetTerrainTypeAt(X(obj), Y(obj));
    if (terrain != TERRAIN_NOPASS) {
      const bool splash = OnWater(terrain);
      const int32_t kind = FindResourceByName(splash ? "Splash" : "Crater");
      if (splash) PlaySoundCueAt(CUE_SPLASH, X(obj), Y(obj));
      const bool marks = (o.flags & OBJ_FLAG_BALLISTIC_ARC) != 0 || (frag & FRAG_CRATERS_WITHOUT_ARC) != 0;
      // The kind is remembered as the mark only if CreateEffect succeeds, so a failed creation
      // falls back to the object's weaponSound below.
      if (kind > 0 && inView && marks && !IsPointBlocked(X(obj), Y(obj), 8, obj) &&
          CreateEffect(kind, X(obj), Y(obj), 0, splash ? PLAY_ANIMATION_EACH_TICK : FADE_AFTER_DELAY,
                       splash ? -2 : -1, STATE_CRATER) > 0)
        mark = kind;
    }
  }
  if (mark > 0 && gResources[mark].moveSound != 0)
    PlaySoundCueAt(gResources[mark].moveSound, X(obj), Y(obj));
  else if (o.weaponSound != 0)
    PlaySoundCueAt(o.weaponSound, X(obj), Y(obj));
  const int32_t puff = FindResourceByName("MultiPuff");
  if (puff <= 0) return;
  // Out of view the puff is still made if its own type is a nuclear warhead or the falling object
  // is a particle cloud shell.
  const bool shown = inView || ArmorOfType(puff) == ARMOR_NUCLEAR_WARHEAD ||
                     (r != nullptr && r->armor == ARMOR_PARTICLE_CLOUD_SHELL);
  if (!shown) return;
  const int32_t altitude = p.altitude < 1 ? 1 : p.altitude;
  const int32_t e = CreateEffect(puff, X(obj), Y(obj), p.heading, PLAY_EFFECT_ONCE, altitude, STATE_PROJECTILE);
  if (e <= 0) return;
  ObjectRecord& eo = gObjects[e];
  eo.phaseCounter = 1;
  eo.flags |= OBJ_FLAG_IMPACT_MARK;
  eo.velocityX = o.velocityX * 0.125f;
  eo.velocityY = o.velocityY * 0.125f;
  const ResourceRecord& pr = gResources[puff];
  if (pr.lightSize > 0)
    AddLight(X(obj), Y(obj), pr.lightKind + LIGHT_FREE_STANDING, pr.lightRed, pr.lightGreen, pr.lightBlue,
             pr.lightSize, altitude);
}

int32_t DetonateNuke(int32_t b) {
  ObjectRecord& o = gObjects[b];
  PlacementRecord& p = gPlacements[b];
  int32_t entry = NuclearStrikeEntry(b);
  // The strike count scales the blast. A blast with no entry counts as one strike, and the result
  // is held between 1 and 10.
  int32_t n = entry >= 0 ? gNuclearStrikes[entry] : 1;
  if (n > 10) n = 10;
  if (n < 1) n = 1;
  if (o.phaseCounter < NUKE_FIRST_TICK_BELOW) {
    // Jumping to 40 keeps this branch from running twice. The increment further down makes it 41,
    // so the blast starts to spread within the same tick.
    o.phaseCounter = NUKE_ARMED_PHASE;
    p.altitude = 1;
    // The starting radius is 16 units per strike: 3 strikes give 48.
    o.weaponRange = 16 * n;
    // This global applies to area damage in general, so it is raised just around the call and must
    // be lowered again before other code deals damage.
    gDamageIgnoresHeight = 1;
    ApplyAreaDamage(b, 16 * n, 1);
    gDamageIgnoresHeight = 0;
    bool water = OnWater(GetTerrainTypeAt(X(b), Y(b))) && !IsPointBlocked(X(b), Y(b), 8, b);
    if (water) {
      PlaySoundCueAt(CUE_SPLASH, X(b), Y(b));
      int32_t splash = FindResourceByName("MediumSplash");
      if (IsObjectInView(b) && splash > 0) {
        int32_t e = CreateEffect(splash, X(b), Y(b), 0, PLAY_EFFECT_ONCE, -2, STATE_EFFECT);
        if (e > 0) gObjects[e].scale = 2.0f;
        return KillObject(b);
      }
    } else {
      // A flash already under way is left alone, so a second blast does not restart it.
      if (gScreenFlash < 1) gScreenFlash = NUKE_FLASH;
      int32_t particle = CreateEffect(FindResourceByName("NukeParticle"), X(b), Y(b), 0, -1, -2, STATE_EFFECT);
      int32_t script = FindParticleScript("NukeExplosion");
      if (particle > 0) {
        gObjects[particle].scale = 1.0f;
        if (script > 0) {
          gObjects[particle].particleScript = script;
          // Counter and wait at zero make the particle start with its script's first instruction
          // on its next run.
          gObjects[particle].particlePc = 0;
          gObjects[particle].particleWait = 0;
          gObjects[particle].behaviourHandler = HANDLER_RUN_PARTICLE_SCRIPT;
        }
      }
      o.scale = 0.25f;
    }
  }
  ++o.phaseCounter;
  o.velocityX = o.velocityY = 0.0f;
  if (o.phaseCounter >= NUKE_ARMED_PHASE + 1) {
    // Sounds at phases 41, 46, 51 and so on, once in five ticks.
    if (o.phaseCounter % 5 == 1) PlaySoundCueAt(CUE_COMBAT_HIT, X(b), Y(b));
    // The radius grows by 1 a tick for one strike and by 6 for ten. The limit is tested before the
    // step, so the last step can pass NUKE_MAX_RADIUS by a few units.
    if (o.weaponRange < NUKE_MAX_RADIUS) o.weaponRange += n / 2 + 1;
    gDamageIgnoresHeight = 1;
    ApplyAreaDamage(b, o.weaponRange, 32);
    gDamageIgnoresHeight = 0;
  }
  if (o.phaseCounter > NUKE_LAST_PHASE) return KillObject(b);
  return 1;
}
