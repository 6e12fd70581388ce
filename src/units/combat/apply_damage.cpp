// One hit on one object: dependents pass it to their owner, the multipliers
// of veterans and counter units, the shield, the points counted into damage
// stages, the stage effects, and the death steps.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "mission/shell_services.h"
#include "mission/blocks/unit_speech_table.h"
#include "platform/text/messages.h"
#include "platform/random.h"
#include "platform/graphics/saturate.h"
#include "platform/sound/sound_cues.h"
#include "damage.h"
#include "death.h"
#include "effect_objects.h"
#include "units/groups/task_forces.h"
#include "units/unit_classes.h"
#include "world/alerts.h"
#include "world/behaviour_table.h"
#include "world/map/damaged_tiles.h"
#include "world/mission_services.h"
#include "world/objects/object_create.h"
#include "world/objects/object_slots.h"
#include "world/objects/objects.h"
#include "world/map/overlay_store.h"
#include "world/orders/queued_commands.h"
#include "world/target_finding.h"
#include "world/unit_queries.h"
#include "world/unit_services.h"

// While nonzero, each hit is treated as a total blast: PointsOfHit swaps its result for a fixed
// figure, the hit counts as heavy, and no under-fire alert is posted.
int32_t gDamageIgnoresHeight;
// While nonzero, a stealthy or detector victim about to complete a stage is held just short of it
// instead of taking the blow.
int32_t gDisablingBlast;

// Both blast switches stay on until something clears them, so a value left over would change every
// later hit.
void ResetDamageState() {
  gDamageIgnoresHeight = 0;
  gBattleActivity = 0;
  gDisablingBlast = 0;
}

namespace {

constexpr int32_t ARMOR_OWNED_69 = 69;
constexpr int32_t ARMOR_OWNED_97 = 97;
constexpr uint32_t OBJ_FLAG_HIT_THROUGH_DEPENDENT = 0x100000;  // bit 20, a per-tick mark
constexpr int32_t VETERAN_KILLS = 8;
constexpr int32_t HIT_LIGHT = 12, HIT_MEDIUM = 40, HIT_HEAVY = 60;
constexpr int32_t DISABLED_SHORT_BY = 4;
constexpr int32_t CUE_AIRCRAFT_DOWN_A = 36, CUE_AIRCRAFT_DOWN_B = 35;
constexpr int32_t SPEECH_KILLED = 6, SPEECH_SHOT_DOWN = 8;
constexpr int32_t COUNTED_DESTROYED = 2;
constexpr int32_t BRIDGE_COLLAPSE_RADIUS = 64, BRIDGE_COLLAPSE_DAMAGE = 1000;

const ResourceRecord* RecordOf(int32_t obj) { return ClassRecordOfObject(obj); }
int32_t ArmorOf(int32_t obj) {
  const ResourceRecord* r = RecordOf(obj);
  return r != nullptr ? r->armor : 0;
}
int32_t TypeOf(int32_t obj) {
  const ResourceRecord* r = RecordOf(obj);
  return r != nullptr ? r->type : -1;
}
bool IsLive(int32_t obj) { return obj > 0 && obj < gObjectCount && gObjects[obj].resourceIndex >= 0; }

// RunDeathSteps raises both counters for a kill that is not infantry, so four such kills make a
// level where infantry takes eight.
int32_t VeteranLevel(int32_t obj) {
  return (static_cast<int32_t>(gObjects[obj].kills) + gObjects[obj].vehicleKills) / VETERAN_KILLS;
}

// A dependent hands the blow to the object it depends on: the owner, or the
// victim itself when there is none.
int32_t PassToOwner(int32_t victim, int32_t* damage) {
  // Follows a single link: an owner that itself depends on something keeps the blow. The damage is
  // rewritten through the pointer, so the caller must go on with both the returned object and the
  // new amount.
  ObjectRecord& v = gObjects[victim];
  if (v.resourceIndex < 0 || v.creationTag <= 0) return victim;
  int32_t armor = ArmorOf(victim), type = TypeOf(victim);
  if (armor == ARMOR_OWNED_69 || armor == ARMOR_OWNED_97 || type == RESOURCE_BRIDGE || type == RESOURCE_SUPPLY)
    return victim;
  int32_t owner = FindObjectByUniqueId(static_cast<uint32_t>(v.creationTag));
  if (owner < 1) return victim;
  // Half the blow plus one reaches the owner: 100 becomes 51, and a hit of 0 becomes 1, so a
  // passed blow is never zero.
  int32_t passed = (v.flags & OBJ_FLAG_HIT_THROUGH_DEPENDENT) != 0 ? 0 : *damage;
  *damage = static_cast<int32_t>(passed * 0.5) + 1;
  gObjects[owner].flags |= OBJ_FLAG_HIT_THROUGH_DEPENDENT;
  return owner;
}

// Asked after PassToOwner, so it is the object that finally takes the blow that counts, not the
// dependent that was struck.
bool IsImmune(int32_t victim) {
  int32_t armor = ArmorOf(victim);
  if (armor == ARMOR_IMMUNE_70 || armor == ARMOR_IMMUNE_SATELLITE || armor == ARMOR_LANDING_MARKER) return true;
  // An air park marker is spared only while it carries an owner's tag.
  if (armor == ARMOR_AIR_PARK_MARKER && gObjects[victim].creationTag > 0) return true;
  return gObjects[victim].behaviourHandler == HandlerIdOf(COAST_ALONG_HEADING);
}

// The points of a hit, with the hit's side effects (strength, the attacked
// trigger, damageThisTick). 64-bit throughout: veteran levels and counter
// values come from data and would overflow 32 bits.
int32_t PointsOfHit(int32_t victim, int32_t damage, int32_t attacker) {
  ObjectRecord& v = gObjects[victim];
  // A zero hit still scores one point, but skips the triggers, the escorts and the tally for this
  // tick.
  if (damage == 0 && gDamageIgnoresHeight == 0) return 1;
  int64_t d64 = damage;
  // Each veteran level of the attacker adds 150 percent: at level 2 a hit of 20 becomes 20 + 2 *
  // 150 * 20 / 100 = 80.
  if (attacker > 0) d64 = SaturateInt32(d64 + static_cast<int64_t>(VeteranLevel(attacker)) * 150 * d64 / 100);
  // The fraction is dropped, so level 3 takes off 3 points and level 4 takes off 5.
  int64_t defence = static_cast<int64_t>(VeteranLevel(victim) * 1.3);
  // The strength is judged with the veteran bonus in but before the counter unit's multiplier, so
  // a counter hit can do far more than its strength shows.
  v.lastHitStrength = HIT_LIGHT;
  if (d64 > 12) v.lastHitStrength = HIT_MEDIUM;
  if (d64 > 24 || gDamageIgnoresHeight != 0) v.lastHitStrength = HIT_HEAVY;
  CheckMissionTriggers(victim, TRIGGER_EVENT_ATTACKED);
  AlertTaskForceProtectors(victim, attacker);  // escorts turn on whoever hit a member
  const ResourceRecord* r = RecordOf(victim);
  if (r != nullptr && r->counterUnit[0] != '\0' && attacker > 0) {
    const ResourceRecord* a = RecordOf(attacker);
    if (a != nullptr && std::strncmp(a->name, r->counterUnit, sizeof r->counterUnit) == 0)
      d64 *= static_cast<int64_t>(r->counterValue) + 1;
  }
  // Cut back to 32 bits once more, since the counter multiplier may have pushed it past the range.
  d64 = SaturateInt32(d64);
  // Damage already gathered in damageThisTick is added again, so small hits can get through a
  // shield together. With 10 gathered, shield 15, defence 0 and a hit of 10, the result is 5,
  // though either hit alone would give -5.
  int64_t p = static_cast<int64_t>(v.damageThisTick) - v.shield - defence + d64;
  // A total blast disregards shield, defence and veteran bonus, but the supply option below still
  // reduces it.
  if (gDamageIgnoresHeight != 0) p = DAMAGE_POINTS_OF_TOTAL_BLAST;
  // The option is a percentage taken off hits on supply objects: 25 turns 80 points into 60.
  int32_t option = GetSupplyDamageOption();
  if (r != nullptr && r->type == RESOURCE_SUPPLY && option != 0)
    p = static_cast<int64_t>((100 - option) * 0.01 * static_cast<double>(p));
  // Stores the damage before shield and defence, and only after the sum above has read the old
  // value; the other order would count this hit twice.
  v.damageThisTick = SaturateInt32(static_cast<int64_t>(v.damageThisTick) + d64);
  return SaturateInt32(p);
}

// Runs before the hit's points are added, so damagePoints still shows the state before the blow.
void PostUnderFireAlert(int32_t victim) {
  const ObjectRecord& v = gObjects[victim];
  const PlacementRecord& p = gPlacements[victim];
  if (v.damagePoints >= v.pointsPerStage || gDamageIgnoresHeight != 0) return;
  // Only ordinary dynamic objects of the local side raise the alert; lodgments, which fill the
  // slots below gLodgmentCount, do not.
  if (victim < gLodgmentCount || p.side != SIDE_LOCAL || p.state != STATE_ORDINARY) return;
  const ResourceRecord* r = RecordOf(victim);
  if (r == nullptr) return;
  char text[ALERT_TEXT_SIZE];
  std::snprintf(text, sizeof text, "%s%s", r->description, LookUpMessage("\nis under fire...", 0));
  // Text starting with a blank or control character is not posted, as when an empty description
  // leaves the message's newline in front.
  if (static_cast<unsigned char>(text[0]) <= ' ') return;
  PostAlert(text);
  SetAlertPosition(v.cellX, v.cellY);
}

// Debris thrown off by a hit seen in the view.
void ThrowDebris(int32_t victim) {
  const ObjectRecord& v = gObjects[victim];
  const PlacementRecord& p = gPlacements[victim];
  const ResourceRecord* r = RecordOf(victim);
  if (!IsObjectInView(victim) || p.altitude <= 1) return;
  // Lodgments throw debris without further conditions; other objects need bit 0 of their
  // fragFlags.
  if (victim >= gLodgmentCount && (r == nullptr || (r->fragFlags & 1) == 0)) return;
  int32_t frag = FindResourceByName("Frag2");
  if (frag <= 0) return;
  gCreateLocalOnly = 1;
  int32_t e = CreateObject(frag, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), p.heading,
                           HandlerIdOf(PLAY_EFFECT_ONCE), p.altitude, SIDE_NEUTRAL);
  if (e <= 0) return;
  gObjects[e].phaseCounter = 1;
  gPlacements[e].state = STATE_PROJECTILE;
  // A quarter of the victim's speed lets the debris drift the way the victim was moving.
  gObjects[e].velocityX = v.velocityX * 0.25f;
  gObjects[e].velocityY = v.velocityY * 0.25f;
  gObjects[e].carrier = 0;
  gObjects[e].assignedTransport = 0;
}

// A lodgment completing a stage steps along its overlay chain; true when
// that destroyed it.
bool StepLodgmentOverlay(int32_t victim) {
  // With overlays 5, 6 and 7 linked in that order and 7 ending the chain, the first completed
  // stage shows 6 and returns false; the second shows 7, starts the wreck burning and returns
  // true.
  ObjectRecord& v = gObjects[victim];
  PlacementRecord& p = gPlacements[victim];
  ++v.damageStage;
  v.damagePoints = 0;
  uint32_t g = p.graphicWord;
  int32_t ov = LodgmentOverlayIndex(g);
  uint8_t destructible = ov >= 0 ? gOverlays[ov].destructible : 0;
  // An overlay that is not destructible keeps its picture; only the stage count moves. A graphic
  // word of 0 is let through and meets the end of the chain below.
  if (destructible != 1 && g != 0) return false;
  uint32_t n = ov >= 0 ? gOverlays[ov].damagedOverlay : 0;
  if (n >= gOverlayCount) n = 0;  // a chain from the file may point anywhere
  BehaviourHandlerId old = v.behaviourHandler;
  // The wreck burns as soon as the next overlay is the last one, not one stage later, because
  // nothing follows it.
  if (n == 0 || gOverlays[n].damagedOverlay == 0) {
    if (n != 0) p.graphicWord = v.lodgmentGraphic = n;
    v.behaviourHandler = HandlerIdOf(BURN_WRECK);
    return true;
  }
  if (n != g) {
    p.graphicWord = v.lodgmentGraphic = n;
    return false;
  }
  // Reached when an overlay names itself as its successor: there is no new picture to show, so the
  // lodgment explodes.
  v.savedHandler = old;
  v.behaviourHandler = HandlerIdOf(EXPLODE_ON_DEATH);
  return true;
}

void MarkDead(int32_t victim) {
  // The release and the destroyed trigger come before the side turns neutral, so both still find
  // the victim on its own side. The neutral side is then what the damage loop and the area walks
  // read as dead.
  ReleaseFromOwner(victim);
  CheckMissionTriggers(victim, TRIGGER_EVENT_DESTROYED);
  gObjects[victim].phaseCounter = 0;
  gPlacements[victim].side = SIDE_NEUTRAL;
  gObjects[victim].carrier = 0;
}

// A dynamic object completing a stage: the death handler at the last stage,
// else the stage's effects. True when the victim died.
bool CompleteDynamicStage(int32_t victim) {
  ObjectRecord& v = gObjects[victim];
  const ResourceRecord* r = RecordOf(victim);
  v.damagePoints = 0;
  // Tested before RunDamageStage, so the last stage goes straight to a death handler and shows no
  // stage effects.
  if (r != nullptr && v.damageStage >= r->damageStageCount) {
    BehaviourHandlerId burn = HandlerIdOf(BURN_THEN_EXPLODE);
    if (gPlacements[victim].altitude <= 0) {
      // A victim already burning keeps its earlier saved handler; otherwise the burning handler
      // would be saved as its own predecessor.
      if (v.behaviourHandler != burn) v.savedHandler = v.behaviourHandler;
      v.behaviourHandler = burn;
    } else {
      v.savedHandler = v.behaviourHandler;
      v.behaviourHandler = HandlerIdOf(EXPLODE_ON_DEATH);
    }
    MarkDead(victim);
    return true;
  }
  RunDamageStage(victim);
  // The stage effects can themselves end the victim; a neutral side or the particle script handler
  // shows that they did.
  return gPlacements[victim].side == SIDE_NEUTRAL || v.behaviourHandler == HANDLER_RUN_PARTICLE_SCRIPT;
}

// The caller passes the side from before the hit, because by now the victim may already be neutral
// and the loss must be counted for its former side.
void RunDeathSteps(int32_t victim, int32_t attacker, uint8_t sideBefore) {
  ObjectRecord& v = gObjects[victim];
  const PlacementRecord& p = gPlacements[victim];
  // A death found through RunDamageStage has not passed MarkDead, so the release is made here as
  // well.
  ReleaseFromOwner(victim);
  if (IsObjectInView(victim) && !IsInfantry(victim)) ++gBattleActivity;
  if ((v.homeBehaviour == PLANE_WAITING || ArmorOf(victim) == ARMOR_STRIKE_AIRCRAFT) && p.altitude > 1) {
    if (sideBefore == SIDE_LOCAL && gIlaSpeech == 0) {
      // Draws 91 to 99 play the first cue; otherwise a fresh draw of 81 to 99 plays the second, so
      // most losses pass without either.
      if (Random() % 100 > 90)
        PlaySoundCueAt(CUE_AIRCRAFT_DOWN_A, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
      else if (Random() % 100 > 80)
        PlaySoundCueAt(CUE_AIRCRAFT_DOWN_B, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
    }
    PlayUnitSpeech(victim, SPEECH_SHOT_DOWN);
  }
  // Credit goes only to a live attacker that was aiming at this victim; objects caught in the same
  // blast earn nothing.
  if (IsLive(attacker) && gObjects[attacker].target == victim) {
    int32_t type = TypeOf(victim);
    if (type == RESOURCE_LAND || type == RESOURCE_SEA || type == RESOURCE_AIR) PlayUnitSpeech(attacker, SPEECH_KILLED);
    if (IsLandSeaOrAirUnit(victim)) {
      ObjectRecord& a = gObjects[attacker];
      if (a.kills < INT16_MAX) ++a.kills;
      if (!IsInfantry(victim) && a.vehicleKills < INT16_MAX) ++a.vehicleKills;
    }
  }
  PurgeQueuedCommands(victim);
  // The mark makes the loss count once; a victim whose counted field is 0 is left out altogether.
  if (v.counted != 0 && v.counted != COUNTED_DESTROYED && p.state != STATE_PROJECTILE) {
    CountUnitDestroyed(v.resourceIndex, sideBefore);
    v.counted = COUNTED_DESTROYED;
  }
  if (p.altitude <= 0) ReplaceDamagedTilesAt(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
  // This re-enters ApplyDamage for everything near the bridge, so it comes last, when the bridge's
  // own bookkeeping is finished.
  if (TypeOf(victim) == RESOURCE_BRIDGE) ApplyAreaDamage(victim, BRIDGE_COLLAPSE_RADIUS, BRIDGE_COLLAPSE_DAMAGE);
}

}  // namespace

void ApplyDamage(int32_t victim, int32_t damage, int32_t attacker, int32_t x, int32_t y) {
  (void)x;
  (void)y;
  if (victim < 0 || victim >= gObjectCount || gObjects[victim].resourceIndex < 0) return;
  // A dead or invalid attacker becomes 0, which means no bonus, no counter multiplier and no
  // credit for the kill.
  if (!IsLive(attacker)) attacker = 0;
  victim = PassToOwner(victim, &damage);
  if (IsImmune(victim)) return;
  int32_t p = PointsOfHit(victim, damage, attacker);
  PostUnderFireAlert(victim);
  ObjectRecord& v = gObjects[victim];
  bool stealthy = (v.flags & OBJ_FLAG_STEALTHY) != 0 || ArmorOf(victim) == ARMOR_DETECTOR;
  // With 100 points per stage the victim ends at 96 and one stage further, without effects or
  // death. The next ordinary hit of 4 points completes the stage.
  if (gDisablingBlast != 0 && stealthy && static_cast<int64_t>(v.damagePoints) + p >= v.pointsPerStage) {
    ++v.damageStage;
    v.damagePoints = v.pointsPerStage - DISABLED_SHORT_BY;
    return;
  }
  // Shield and defence absorbed the hit; its trigger, alert and strength have already taken
  // effect.
  if (p < 1) return;
  // Counted stage by stage rather than point by point (the same outcome);
  // the count stops at the victim's death, so a blast kills it once.
  bool first = true;
  uint8_t sideBefore = gPlacements[victim].side;
  while (p > 0) {
    // With 50 points per stage, 30 already held and 90 to add, the rounds take 20, 50 and 20: two
    // stages complete and 20 points remain.
    int32_t need = v.pointsPerStage - v.damagePoints;
    // At least one point is used per round, so the loop ends even when a stage needs no points.
    if (need < 1) need = 1;
    int32_t take = p < need ? p : need;
    v.damagePoints += take;
    p -= take;
    bool died = false;
    if (v.damagePoints >= v.pointsPerStage) {
      if (victim < gLodgmentCount) {
        died = StepLodgmentOverlay(victim);
        if (died) MarkDead(victim);
      } else {
        died = CompleteDynamicStage(victim);
      }
    }
    // Debris flies once per hit, whether or not a stage was completed.
    if (first && damage != 0) ThrowDebris(victim);
    first = false;
    if (died || gPlacements[victim].side == SIDE_NEUTRAL) {
      RunDeathSteps(victim, attacker, sideBefore);
      return;
    }
  }
}
