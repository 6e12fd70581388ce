// Munitions that land and stay (mines, leaflets, sensors, clearing devices,
// thrown charges) and charges that wait for their trigger; the slow fade of
// craters and the remote release of a unit's linked charges.
//
// A lying munition watches the square around it through the object grid and
// acts on the first object that enters it.
#include <algorithm>

#include "net/net_services.h"
#include "platform/sound/sound_cues.h"
#include "damage.h"
#include "units/build/dependents.h"
#include "units/motion/grid_walk.h"
#include "units/motion/proximity.h"
#include "unit_effects.h"
#include "units/unit_services.h"
#include "weapons.h"
#include "weapons_internal.h"
#include "world/behaviour_table.h"
#include "world/effects.h"
#include "world/map/map_store.h"
#include "world/objects/object_create.h"
#include "world/objects/object_remove.h"
#include "world/objects/object_slots.h"
#include "world/map/terrain_query.h"

using namespace weapons;

namespace {

// Brings munitions and charges down to the ground, then lets them wait for a victim, a trigger or
// the end of their lifetime. DropMunition, DelayTrigger and WaitTrigger each do one tick's work
// and leave early while Fall reports the object airborne. DropMunition passes the object it finds
// to Meet, which chooses between leaflet, chain reaction and blast and normally ends the munition.
// The two charge handlers share a countdown in phaseCounter2 that runs from a negative value up to
// zero; DelayTrigger starts it itself, while MarkLinkedObjects starts it from outside. In network
// play holderSide decides which machine applies and reports a victim's damage.
constexpr int32_t DEFAULT_WATCH = 20;
constexpr int32_t BARRIER_SEEK_WATCH = 160;
constexpr int32_t LAUNCHER_GRACE_TICKS = 50;
constexpr int32_t SENSOR_FLOAT_TICKS = 9600;
constexpr int32_t CHARGE_DELAY = -40;
constexpr int32_t LINKED_CHARGE_DELAY = -2;
constexpr int32_t MUNITION_DAMAGE = 180;
constexpr int32_t REMOVAL_DISTANCE = 8;
constexpr int32_t SETTLE_TICKS = 3;
constexpr int32_t FADE_START = 10;

int32_t IntX(int32_t obj) { return TruncateWorldUnits(gPlacements[obj].x); }
int32_t IntY(int32_t obj) { return TruncateWorldUnits(gPlacements[obj].y); }

// Altitude -1 marks a lying object, and Fall treats 0 or less as already down. The speeds are
// cleared so that it stays where it landed.
void Lie(int32_t obj) {
  gPlacements[obj].altitude = -1;
  ObjectRecord& o = gObjects[obj];
  o.velocityX = o.velocityY = o.velocityZ = 0.0f;
}

// One tick of falling; true while still above the ground afterwards. The
// munition handler drops its own kinds faster from high up.
bool Fall(int32_t obj, bool munitionRules) {
  PlacementRecord& p = gPlacements[obj];
  ObjectRecord& o = gObjects[obj];
  // An object already down returns at once, which lets the handlers call this on each tick without
  // keeping a state for having landed.
  if (p.altitude <= 0) return false;
  o.velocityZ = 0.0f;
  int32_t armor = ArmorOf(obj);
  if (munitionRules && (p.altitude >= 31 || armor == ARMOR_FLOATING_SENSOR || armor == ARMOR_SEEKS_BARRIERS)) {
    if (armor == ARMOR_THROWN) {
      // A thrown charge follows its own vertical speed and acceleration instead of a fixed step.
      p.altitude = ClampAltitude(static_cast<float>(p.altitude) + o.verticalSpeed);
      o.verticalSpeed += o.verticalAccel;
    } else if (TypeOf(obj) == RESOURCE_MORALE) {
      p.altitude = static_cast<int16_t>(p.altitude - 5);
      // Adding 2048, two quarter turns of 1024, makes leaflets drift backwards from their heading
      // at 2 units a tick while they sink by 5.
      VelocityAlong(o, p.heading + 2048, 2.0f);
    } else {
      p.altitude = static_cast<int16_t>(p.altitude - 20);
    }
  } else {
    // Under the charge rules a fall from 35 goes 25, 23, 21. An ordinary munition at 45 first
    // loses 20 in the branch above and then comes down by 2 a tick from 25.
    p.altitude = static_cast<int16_t>(p.altitude - (p.altitude > 30 ? 10 : 2));
  }
  // Sideways motion stops just above the ground, so the object settles straight down.
  if (p.altitude < 5) o.velocityX = o.velocityY = 0.0f;
  if (p.altitude > 0) return true;
  Lie(obj);
  return false;
}

// Streams are left out, unlike the water test used for impacts: a munition landing in one makes no
// splash, and a floating sensor there is removed.
bool IsWaterClass(int32_t terrain) { return terrain == TERRAIN_OCEAN || terrain == TERRAIN_RIVER; }

void SplashAt(int32_t obj) {
  PlaySoundCueAt(SPLASH_CUE, IntX(obj), IntY(obj));
  int32_t splash = FindResourceByName("Splash");
  if (splash <= 0) return;
  gCreateLocalOnly = 1;
  int32_t e = CreateObject(splash, IntX(obj), IntY(obj), 0, HandlerIdOf(PLAY_ANIMATION_EACH_TICK), -2, SIDE_NEUTRAL);
  if (e > 0) gPlacements[e].state = STATE_EFFECT;
}

// Peers are told by position and distance, not by slot. The message goes first because it reads
// the position from the slot that KillObject then gives up.
int32_t EndMunition(int32_t m) {
  if (gNetMode != 0) SendKillObjectsNearMessage(m, IntX(m), IntY(m), REMOVAL_DISTANCE);
  return KillObject(m);
}

// The watch half-size; a value from data larger than the map is cut to it.
int32_t WatchRadius(int32_t m) {
  int32_t r = gObjects[m].weaponRange == 0 ? DEFAULT_WATCH : gObjects[m].weaponRange;
  int32_t mapSize = std::max(gMapWidth, gMapHeight) * MAP_CELL_UNITS;
  // The upper bound never drops below DEFAULT_WATCH, so the clamp stays valid even with map sizes
  // of zero. A negative range becomes 0, which AheadInside can match to nothing.
  return std::clamp(r, 0, std::max(mapSize, DEFAULT_WATCH));
}

bool AheadInside(int32_t o, int32_t cx, int32_t cy, int32_t r) {
  float ax = gPlacements[o].x + gObjects[o].velocityX, ay = gPlacements[o].y + gObjects[o].velocityY;
  float dx = ax - static_cast<float>(cx), dy = ay - static_cast<float>(cy);
  float fr = static_cast<float>(r);
  return dx > -fr && dx < fr && dy > -fr && dy < fr;
}

bool IsMunitionCandidate(int32_t m, int32_t o) {
  if (o == m || !IsLiveObject(o)) return false;
  const ObjectRecord& mo = gObjects[m];
  // A barrier seeker looks at nothing but barriers, and for them the side, height and carrier
  // tests below are skipped.
  if (ArmorOf(m) == ARMOR_SEEKS_BARRIERS) return TypeOf(o) == RESOURCE_BARRIER;
  const PlacementRecord& p = gPlacements[o];
  if (p.side == SIDE_NEUTRAL || p.altitude >= 1) return false;
  if (p.state == STATE_PROJECTILE || p.state == STATE_EFFECT) return false;
  // The launcher gets time to leave its own munition. The count restarts at landing, so the time
  // spent falling does not use up the grace.
  if (o == mo.launcher && mo.phaseCounter <= LAUNCHER_GRACE_TICKS) return false;
  if (IsBarrierOrMorale(TypeOf(o))) return false;
  return gObjects[o].carrier == 0;
}

// Uses the launcher's present side while it lives, otherwise the side DropMunition last stored in
// holderSide.
int32_t LauncherSideOf(const ObjectRecord& m) {
  int32_t l = LiveOrNone(m.launcher);
  return l >= 0 ? gPlacements[l].side : m.holderSide;
}

int32_t Leaflet(int32_t m, int32_t o) {
  ObjectRecord& mo = gObjects[m];
  if (gPlacements[o].side == LauncherSideOf(mo)) return 1;  // a friendly unit: the leaflet stays
  ObjectRecord& v = gObjects[o];
  if (gNetMode == 0) {
    v.morale -= 2;
  } else if (v.uniqueId != 0 && mo.holderSide == SIDE_LOCAL) {
    // The machine holding the leaflet changes the morale and tells the others; elsewhere just the
    // local leaflet is removed, so the loss of 2 is not applied twice.
    SendMoraleChangeMessage(o, -2);
    v.morale -= 2;
    SendKillObjectsNearMessage(m, IntX(m), IntY(m), REMOVAL_DISTANCE);
  }
  NeutraliseIfMoraleBroken(o);
  // EndMunition would send the removal message a second time, so the plain removal is used.
  return KillObject(m);
}

void Blast(int32_t m, int32_t o) {
  CheckMissionTriggers(o, TRIGGER_EVENT_DESTROYED);
  int32_t x = IntX(m), y = IntY(m);
  bool hasId = gObjects[o].uniqueId != 0;
  // An object without a unique id cannot be named in a damage message, so each machine applies the
  // damage itself. With an id, the holder's machine applies it and sends the result.
  if (gNetMode == 0 || !hasId) {
    DamageDependentObjects(o, MUNITION_DAMAGE, 0, x, y);
    ApplyDamage(o, MUNITION_DAMAGE, 0, x, y);
  } else if (gObjects[m].holderSide == SIDE_LOCAL) {
    DamageDependentObjects(o, MUNITION_DAMAGE, 0, x, y);
    ApplyDamage(o, MUNITION_DAMAGE, 0, x, y);
    SendDamageMessage(o, MUNITION_DAMAGE, 0, 0, 0, x, y);
  }
}

// Steps 6 and 7: what a munition does to the object it met.
int32_t Meet(int32_t m, int32_t o) {
  ObjectRecord& mo = gObjects[m];
  ObjectRecord& v = gObjects[o];
  int32_t mArmor = ArmorOf(m), oArmor = ArmorOf(o);
  if (mArmor == ARMOR_THROWN) FlagFallingMunitionsNear(m, o);
  else if (oArmor == ARMOR_THROWN) FlagFallingMunitionsNear(o, m);
  v.velocityX = v.velocityY = v.velocityZ = 0.0f;
  bool seekerOnBarrier = mArmor == ARMOR_SEEKS_BARRIERS && TypeOf(o) == RESOURCE_BARRIER;
  if ((v.flags & OBJ_FLAG_ARMOR_CLASS_3) == 0 && !seekerOnBarrier) {
    // The munition's slot is stored as a negative number, 12 becoming -13, so that even slot 0
    // gives a value distinct from zero and from any plain slot.
    v.contactObject = -1 - m;
  } else {
    if (seekerOnBarrier) ChainNearbyMunitions(m, o);
    else ChainNearbyMunitions(o, m);
    // A munition without a weapon type is cleared away by this kind of contact, but stays in place
    // after an ordinary one.
    if (mo.weaponType <= 0) return EndMunition(m);
  }
  if (mo.weaponType <= 0) return 1;
  bool leaflet = TypeOf(m) == RESOURCE_MORALE;
  if (leaflet && IsDynamic(o) && (v.flags & OBJ_FLAG_ARMOR_CLASS_3) == 0) return Leaflet(m, o);
  // An object with the class 3 flag sets off the chain instead of taking the blast. A leaflet that
  // met something not dynamic does no damage and is simply used up.
  if (leaflet || (v.flags & OBJ_FLAG_ARMOR_CLASS_3)) {
    if (v.flags & OBJ_FLAG_ARMOR_CLASS_3) ChainNearbyMunitions(o, m);
  } else {
    Blast(m, o);
  }
  // The effect handler reads the munition's slot, so it has to run before EndMunition.
  if (!leaflet) RunBehaviourHandler(HandlerIdOf(SPAWN_IMPACT_EFFECT), m);
  return EndMunition(m);
}

// The order of the tests matters: a leaflet with a launcher lasts 2000 ticks, not 3600. A munition
// that is not thrown and has no launcher lies there without limit.
bool LifetimeOver(int32_t m) {
  const ObjectRecord& o = gObjects[m];
  int32_t armor = ArmorOf(m);
  if (armor == ARMOR_SEEKS_BARRIERS) return o.phaseCounter >= 1000;
  if (TypeOf(m) == RESOURCE_MORALE) return o.phaseCounter >= 2000;
  if (o.launcher > 0) return o.phaseCounter >= 3600;
  if (armor == ARMOR_THROWN && gPlacements[m].side != SIDE_NONE) return o.phaseCounter >= 3600;
  return false;
}

int32_t FloatingSensor(int32_t m, bool landed) {
  ObjectRecord& o = gObjects[m];
  // A sensor works on water only; on other ground it makes its ground hit effect and is gone.
  if (!IsWaterClass(GetTerrainTypeAtPoint(IntX(m), IntY(m)))) {
    SpawnGroundHitEffect(m);
    return EndMunition(m);
  }
  if (landed) o.animationRow = 6;
  gPlacements[m].altitude = -1;
  ++o.phaseCounter;
  RadarScan(m);
  return o.phaseCounter >= SENSOR_FLOAT_TICKS ? EndMunition(m) : 1;
}

int32_t DetonateCharge(int32_t c, bool tellPeers) {
  const ObjectRecord& o = gObjects[c];
  // Damage, effect and message all read the charge's slot, so the removal comes last.
  ApplyAreaDamage(c, o.weaponRange, o.weaponDamage);
  RunBehaviourHandler(HandlerIdOf(SPAWN_IMPACT_EFFECT), c);
  if (tellPeers && gNetMode != 0) SendKillObjectsNearMessage(c, IntX(c), IntY(c), REMOVAL_DISTANCE);
  return KillObject(c);
}

}  // namespace

int32_t DropMunition(int32_t m) {
  if (!IsLiveObject(m) || ResourceOf(m) == nullptr) return 1;
  ObjectRecord& o = gObjects[m];
  PlacementRecord& p = gPlacements[m];
  int32_t launcher = LiveOrNone(o.launcher);
  // Refreshed while the launcher lives, so the munition still knows its side after the launcher is
  // lost.
  if (launcher >= 0 && gPlacements[launcher].side != SIDE_NEUTRAL) o.holderSide = gPlacements[launcher].side;
  bool wasUp = p.altitude > 0;
  if (Fall(m, true)) return 1;
  if (wasUp) {
    // Restarting the count at touchdown makes both the launcher's grace and the lifetime run from
    // landing.
    o.phaseCounter = 1;
    if (IsWaterClass(GetTerrainTypeAtPoint(IntX(m), IntY(m)))) SplashAt(m);
  }
  int32_t armor = ArmorOf(m);
  if (armor == ARMOR_FLOATING_SENSOR) return FloatingSensor(m, wasUp);
  if (armor == ARMOR_SEEKS_BARRIERS) o.weaponRange = BARRIER_SEEK_WATCH;
  int32_t r = WatchRadius(m);
  // An unspotted munition gives up its visible side; from then on holderSide carries the
  // ownership.
  if (p.state != STATE_EFFECT && (o.flags & OBJ_FLAG_SPOTTED) == 0) p.side = SIDE_NONE;
  p.altitude = -1;
  ++o.phaseCounter;
  int32_t cx = IntX(m), cy = IntY(m);
  int32_t met = -1;
  // The walk reaches one grid cell beyond the square, because an object still outside it may be
  // inside one tick ahead. Returning true ends the walk at the first match.
  WalkGridAround(cx, cy, r + OBJECT_GRID_CELL_UNITS, [&](int32_t c) {
    if (!IsMunitionCandidate(m, c) || !AheadInside(c, cx, cy, r)) return false;
    met = c;
    return true;
  });
  if (met >= 0) return Meet(m, met);
  return LifetimeOver(m) ? EndMunition(m) : 1;
}

int32_t DelayTrigger(int32_t c) {
  if (!IsLiveObject(c) || ResourceOf(c) == nullptr) return 1;
  ObjectRecord& o = gObjects[c];
  PlacementRecord& p = gPlacements[c];
  // For its first ticks on the ground the charge discards a stale countdown, so a reused or
  // early-set value cannot set it off.
  if (o.phaseCounter < SETTLE_TICKS) o.phaseCounter2 = 0;
  if (Fall(c, false)) return 1;
  p.state = STATE_PROJECTILE;
  Lie(c);
  int32_t r = WatchRadius(c);
  ++o.phaseCounter;
  // A countdown set to -40 reaches zero on the 40th tick after it. Once it runs, the search below
  // is skipped, so the charge goes off even if the intruder has left.
  if (o.phaseCounter2 < 0) return ++o.phaseCounter2 == 0 ? DetonateCharge(c, true) : 1;
  int32_t cx = IntX(c), cy = IntY(c), side = p.side;
  WalkGridAround(cx, cy, r + OBJECT_GRID_CELL_UNITS, [&](int32_t e) {
    if (e == c || !IsLiveObject(e)) return false;
    const PlacementRecord& q = gPlacements[e];
    if (q.side == SIDE_NEUTRAL || q.side == side || q.altitude >= 1) return false;
    if (q.state == STATE_PROJECTILE || q.state == STATE_EFFECT || gObjects[e].carrier != 0) return false;
    // Charges test the present position, without the look-ahead that munitions use.
    int32_t dx = TruncateWorldUnits(q.x) - cx, dy = TruncateWorldUnits(q.y) - cy;
    if (std::abs(dx) >= r || std::abs(dy) >= r) return false;
    o.phaseCounter2 = CHARGE_DELAY;
    return true;
  });
  return 1;
}

int32_t WaitTrigger(int32_t c) {
  if (!IsLiveObject(c)) return 1;
  ObjectRecord& o = gObjects[c];
  PlacementRecord& p = gPlacements[c];
  if (o.phaseCounter < SETTLE_TICKS) o.phaseCounter2 = 0;
  // Counted before the fall, so the settling ticks pass in the air too, unlike in DelayTrigger.
  ++o.phaseCounter;
  if (Fall(c, false)) return 1;
  Lie(c);
  p.state = STATE_PROJECTILE;
  p.side = SIDE_NEUTRAL;
  // A countdown of -2 goes to -1 and then 0, so a linked charge detonates on the second run after
  // it was marked. One marked while falling waits until it is down.
  if (o.phaseCounter2 < 0 && ++o.phaseCounter2 == 0) return DetonateCharge(c, false);
  return 1;
}

void MarkLinkedObjects(int32_t unit) {
  // A unit without an id is refused, as 0 would match every object whose lodgmentData is empty.
  if (!IsLiveObject(unit) || gObjects[unit].uniqueId == 0) return;
  uint32_t id = gObjects[unit].uniqueId;
  for (int32_t s = FirstDynamicSlot(); s < ObjectLoopEnd(); ++s) {
    if (IsLiveObject(s) && gPlacements[s].lodgmentData == id) gObjects[s].phaseCounter2 = LINKED_CHARGE_DELAY;
  }
}

int32_t FadeAfterDelay(int32_t obj) {
  if (!IsLiveObject(obj)) return 1;
  ObjectRecord& o = gObjects[obj];
  gPlacements[obj].state = STATE_CRATER;
  int32_t count = ++o.phaseCounter;
  // Nine ticks pass unchanged; from the tenth on, the fade handler runs on each tick.
  if (count >= FADE_START) {
    RunBehaviourHandler(HandlerIdOf(FADE_OUT), obj);
    // The fade keeps its own count; the crater's advances by exactly one a tick.
    o.phaseCounter = count;
  }
  return 1;
}
