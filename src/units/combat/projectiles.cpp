// The flight of shots: shells, bullets, bombs and arcs (FlyShell) and guided
// missiles, vertically launched and air-dropped ones included (FlyMissile).
// Each tick the handler sets velocity, heading, pitch and altitude; the motion
// step moves the projectile. It detonates where it arrives, where its flight
// time ends, or on what it touches.
#include <cmath>

#include "net/net_services.h"
#include "platform/sound/sound_cues.h"
#include "damage.h"
#include "units/motion/proximity.h"
#include "weapons.h"
#include "weapons_internal.h"
#include "world/behaviour_table.h"
#include "world/effects.h"
#include "world/objects/object_create.h"
#include "world/objects/object_grid.h"
#include "world/objects/object_remove.h"
#include "world/objects/object_slots.h"
#include "world/map/terrain_query.h"

using namespace weapons;

namespace {

// Flies one shot by one tick per call of FlyShell or FlyMissile. Both pick a phase from the
// object's flags and phaseCounter2: an air drop goes through ReleasePhase first, then a shell
// flies straight, along the surface or in an arc, while a missile follows its target. phaseCounter
// is the flight time left, and targetX, targetY and targetAltitude hold the aim. A flight ends
// with damage, impact effect and KillObject, in that order, and the handler returns at once.
// ContinueSalvo comes last, for a shot still in flight.
constexpr int32_t SINKING_TICKS = 50;
constexpr int32_t DISABLING_RADIUS = 400;
constexpr int32_t DISABLING_DAMAGE = 75;
constexpr int32_t CONTACT_RADIUS = 32;
constexpr int32_t CONTACT_FUSE_ALTITUDE = 15;
constexpr int32_t RELEASE_DROP_ALTITUDE = 20;
constexpr int32_t SALVO_INTERVAL = 7;
constexpr float FAST_BULLET_SPEED = 25.0f;
constexpr float ARC_NEAR_TICKS = 40.0f;

struct Aim {
  int32_t dx, dy;
};

Aim AimOf(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  return {o.targetX - TruncateWorldUnits(p.x), o.targetY - TruncateWorldUnits(p.y)};
}

void SetHeading(int32_t obj, int32_t h) {
  gPlacements[obj].heading = static_cast<int16_t>(h);
  gPlacements[obj].desiredHeading = h;
}

bool IsWater(int32_t terrain) {
  return terrain == TERRAIN_OCEAN || terrain == TERRAIN_RIVER || terrain == TERRAIN_STREAM;
}

// When the target is gone or in a flight manoeuvre, the aim keeps its last value and the shot goes
// on to that point. A target of 0 or less means none.
void FollowTarget(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  int32_t t = o.target > 0 ? LiveOrNone(o.target) : -1;
  if (t < 0 || IsInFlightManoeuvre(t)) return;
  o.targetX = TruncateWorldUnits(gPlacements[t].x);
  o.targetY = TruncateWorldUnits(gPlacements[t].y);
  o.targetAltitude = gPlacements[t].altitude;
}

// Damage and effect are both handed the shot itself, so they must run before KillObject.
int32_t Detonate(int32_t obj, int32_t radius, int32_t damage) {
  ApplyAreaDamage(obj, radius, damage);
  RunBehaviourHandler(HandlerIdOf(SPAWN_IMPACT_EFFECT), obj);
  return KillObject(obj);
}

// Moves the shot exactly onto its aim first, because it may still be up to one tick's travel away
// and the blast is centred on the shot.
int32_t DetonateOnAim(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  PlacementRecord& p = gPlacements[obj];
  p.x = static_cast<float>(o.targetX);
  p.y = static_cast<float>(o.targetY);
  o.cellX = o.targetX;
  o.cellY = o.targetY;
  p.altitude = ClampAltitude(static_cast<float>(o.targetAltitude));
  return Detonate(obj, o.weaponRange, o.weaponDamage);
}

// The release after an air drop: the shot falls away from the aircraft and
// picks up speed toward its aim.
void ReleasePhase(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  PlacementRecord& p = gPlacements[obj];
  // Falls 5 a tick while at 20 or above, so a drop from height levels out between 15 and 19: 32
  // goes to 27, 22, 17.
  if (p.altitude >= RELEASE_DROP_ALTITUDE) p.altitude = static_cast<int16_t>(p.altitude - 5);
  ++o.phaseCounter2;
  Aim a = AimOf(obj);
  int32_t h = AngleFromDelta(a.dx, a.dy);
  SetHeading(obj, h);
  float speed = o.speed;
  // Before the phase's last tick the shot has the launcher's current speed less a third of the
  // ticks so far, in whole numbers: 7 / 3 takes off 2 at tick 7. Without a live launcher it moves
  // at 2. On the last tick its own speed applies.
  if (o.phaseCounter2 < RELEASE_PHASE_TICKS) {
    int32_t launcher = LiveOrNone(o.launcher);
    speed = launcher >= 0 ? gObjects[launcher].speed - static_cast<float>(o.phaseCounter2 / 3) : 2.0f;
  }
  VelocityAlong(o, h, speed);
  o.velocityZ = 0.0f;
}

void Splash(int32_t obj) {
  int32_t splash = FindResourceByName("Splash");
  int32_t x = TruncateWorldUnits(gPlacements[obj].x), y = TruncateWorldUnits(gPlacements[obj].y);
  if (splash > 0) {
    gCreateLocalOnly = 1;
    int32_t e = CreateObject(splash, x, y, 0, HandlerIdOf(PLAY_ANIMATION_EACH_TICK), -2, SIDE_NEUTRAL);
    if (e > 0) gPlacements[e].state = STATE_EFFECT;
  }
  PlaySoundCueAt(SPLASH_CUE, x, y);
}

// A round that runs along the surface: dropped from height it falls first
// (its flight time does not run meanwhile), then runs at its target.
void RunAlongSurface(int32_t obj, bool* countHeld) {
  ObjectRecord& o = gObjects[obj];
  PlacementRecord& p = gPlacements[obj];
  int32_t t = o.target > 0 ? LiveOrNone(o.target) : -1;
  if (t >= 0) {
    o.targetAltitude = 0;
    o.targetX = TruncateWorldUnits(gPlacements[t].x);
    o.targetY = TruncateWorldUnits(gPlacements[t].y);
    if (o.phaseCounter != 0 && p.altitude != 0)
      o.velocityZ = static_cast<float>(o.targetAltitude - p.altitude) / static_cast<float>(o.phaseCounter);
  }
  if (p.altitude <= 1) {
    p.altitude = 0;
    o.velocityZ = 0.0f;
    o.speed = o.maxSpeed;
    Aim a = AimOf(obj);
    int32_t h = AngleFromDelta(a.dx, a.dy);
    SetHeading(obj, h);
    VelocityAlong(o, h, o.speed);
    return;
  }
  // Falls 32 a tick while creeping forward at 4: from 70 to 38, to 6, then to -26, which is set to
  // 0 below. The run at full speed starts on the next tick.
  p.altitude = static_cast<int16_t>(p.altitude - 32);
  o.velocityZ = 0.0f;
  o.speed = 4.0f;
  VelocityAlong(o, p.heading, o.speed);
  ++o.phaseCounter;
  *countHeld = true;
  // On the landing tick the height is already 0 when FlyShell looks at it, so only countHeld keeps
  // that tick from being counted down.
  if (p.altitude <= 0) {
    if (IsWater(GetTerrainTypeAtPoint(TruncateWorldUnits(p.x), TruncateWorldUnits(p.y)))) Splash(obj);
    p.altitude = 0;
  }
}

void FlyArc(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  PlacementRecord& p = gPlacements[obj];
  o.velocityZ = 0.0f;
  Aim a = AimOf(obj);
  float d = static_cast<float>(IntegerDistance(a.dx, a.dy));
  float t = o.speed > 0.0f ? d / o.speed : d;
  // A rising round changes height each tick. Otherwise it holds its height until the aim is under
  // 40 ticks away: at speed 20, 1200 units are 60 ticks and it stays level, 780 are 39 and the
  // vertical speed applies again.
  if (o.verticalSpeed > 0.0f || t < ARC_NEAR_TICKS) {
    p.altitude = ClampAltitude(static_cast<float>(p.altitude - o.phaseCounter2) + o.verticalSpeed);
    o.verticalSpeed += o.verticalAccel;
  }
  // A height below 0 is what FlyShell takes as the arc's landing; 0 still counts as flying.
  if (p.altitude < 0) p.altitude = -1;
  float lift = o.verticalSpeed > 0.0f ? o.verticalSpeed / 3.0f : o.verticalSpeed * 0.25f;
  p.pitch = static_cast<int16_t>(AngleFromVector(o.speed, lift));
}

int32_t LauncherSide(const ObjectRecord& o) {
  int32_t l = LiveOrNone(o.launcher);
  return l >= 0 ? gPlacements[l].side : o.holderSide;
}

// The contact fuse of a low shell: the first object of its own grid cell
// whose footprint holds the shell takes a small blast. -1 when none did.
int32_t ContactFuse(int32_t shell) {
  ObjectRecord& s = gObjects[shell];
  PlacementRecord& sp = gPlacements[shell];
  int32_t x = TruncateWorldUnits(sp.x), y = TruncateWorldUnits(sp.y);
  int32_t head = 0;
  GetObjectGridCell(x, y, &head);
  int32_t launcher = LiveOrNone(s.launcher), launcherSide = LauncherSide(s);
  // The step limit ends the walk even if the cell's chain were to loop.
  for (int32_t c = head, steps = 0; c > 0 && c < OBJECT_SLOTS && steps < OBJECT_SLOTS; c = ObjectGridNext(c), ++steps) {
    if (c == shell || c == launcher || !IsLiveObject(c)) continue;
    const PlacementRecord& cp = gPlacements[c];
    if (cp.state != STATE_ORDINARY || cp.side == SIDE_NEUTRAL || cp.altitude < 0 || cp.altitude > 14) continue;
    if (RunsBehaviour(c, DROP_MUNITION)) continue;
    if (IsDynamic(c) && cp.side == launcherSide) continue;
    float b[4];
    GetUnitBounds(c, b);
    if (sp.x < b[0] || sp.x > b[2] || sp.y < b[1] || sp.y > b[3]) continue;
    // The blast and effect are centred on the object struck, so the shell is moved there and put
    // back before it is killed.
    float keepX = sp.x, keepY = sp.y;
    sp.x = cp.x;
    sp.y = cp.y;
    ApplyAreaDamage(shell, CONTACT_RADIUS, s.weaponDamage);
    RunBehaviourHandler(HandlerIdOf(SPAWN_IMPACT_EFFECT), shell);
    sp.x = keepX;
    sp.y = keepY;
    return KillObject(shell);
  }
  return -1;
}

// The next shot of the salvo the projectile carries, fired by its launcher.
void ContinueSalvo(int32_t obj, int32_t countBefore) {
  ObjectRecord& o = gObjects[obj];
  int32_t l = LiveOrNone(o.launcher);
  // The next shot needs a live launcher that still has a live target. salvoCount is cleared either
  // way, so this shot does not ask again on later ticks.
  if (l >= 0 && gObjects[l].target > 0 && LiveOrNone(gObjects[l].target) >= 0) FireWeapon(obj);
  o.salvoCount = 0;
  if (o.phaseCounter == countBefore) ++o.phaseCounter;
}

}  // namespace

int32_t FlyShell(int32_t shell) {
  if (!IsLiveObject(shell) || ResourceOf(shell) == nullptr) return 1;
  ObjectRecord& o = gObjects[shell];
  PlacementRecord& p = gPlacements[shell];
  const ResourceRecord& r = *ResourceOf(shell);
  int32_t countBefore = o.phaseCounter;
  bool countHeld = false;
  if ((o.flags & OBJ_FLAG_AIR_DROPPED) && o.phaseCounter2 < RELEASE_PHASE_TICKS) {
    ReleasePhase(shell);
  } else if ((o.flags & OBJ_FLAG_BALLISTIC_ARC) == 0) {
    // Spreads the height difference over the ticks left: from 100 to 40 with 20 left gives -3 a
    // tick. The test for 0 avoids a division by zero.
    if (o.phaseCounter != 0 && o.targetAltitude != p.altitude)
      o.velocityZ = static_cast<float>(o.targetAltitude - p.altitude) / static_cast<float>(o.phaseCounter);
    // Must run before the distance test, because it can change both the aim and the speed used
    // there.
    if (r.armor == ARMOR_SURFACE_RUNNER) RunAlongSurface(shell, &countHeld);
    Aim a = AimOf(shell);
    if (static_cast<float>(IntegerDistance(a.dx, a.dy)) <= o.speed) return DetonateOnAim(shell);
  } else {
    FlyArc(shell);
  }
  if (r.armor != ARMOR_SURFACE_RUNNER || p.altitude <= 0) {
    if (!countHeld) --o.phaseCounter;
  }
  bool arc = (o.flags & OBJ_FLAG_BALLISTIC_ARC) != 0;
  // Running out of time ends a straight flight but not an arc, which lasts until its height goes
  // below 0.
  if ((!arc && o.phaseCounter < 1) || (arc && p.altitude < 0)) {
    if (r.armor == ARMOR_SINKING_SHELL) {
      if (o.previousAltitude >= 0) {
        Splash(shell);
        o.phaseCounter2 = 0;
      }
      // phaseCounter2 serves as the sinking timer here. While it is under 50 the shell stays alive
      // with its motion zeroed, and the return keeps it from the blast below.
      if (o.phaseCounter2 < SINKING_TICKS) {
        o.speed = o.maxSpeed = 0.0f;
        o.velocityX = o.velocityY = o.velocityZ = 0.0f;
        o.verticalSpeed = 0.0f;
        o.scale -= 0.05f;
        ++o.phaseCounter2;
        return 1;
      }
    }
    if (p.altitude < 1) p.altitude = 0;
    o.phaseCounter = 0;
    if (r.armor == ARMOR_SINKING_SHELL) {
      // Set only around this one call, so that other blasts do not run with it. The fixed radius
      // and damage replace the weapon's own.
      gDisablingBlast = 1;
      ApplyAreaDamage(shell, DISABLING_RADIUS, DISABLING_DAMAGE);
      gDisablingBlast = 0;
      RunBehaviourHandler(HandlerIdOf(SPAWN_IMPACT_EFFECT), shell);
      return KillObject(shell);
    }
    return Detonate(shell, o.weaponRange, o.weaponDamage);
  }
  if (gNetMode == 0 && p.altitude < CONTACT_FUSE_ALTITUDE && r.armor != ARMOR_SINKING_SHELL && o.velocityZ <= 0.0f) {
    int32_t hit = ContactFuse(shell);
    if (hit != -1) return hit;
  }
  // A fast small bullet sends the next shot on the first tick that gets here. Others wait for a
  // counter divisible by 7, such as 21 or 14, or for a speed under 2 while above height 1.
  bool fastBullet = r.type == RESOURCE_SMALLBULLET && o.speed >= FAST_BULLET_SPEED;
  if (fastBullet ? o.salvoCount >= 1
                 : o.salvoCount > 0 && (o.phaseCounter % SALVO_INTERVAL == 0 || (o.speed < 2.0f && p.altitude > 1)))
    ContinueSalvo(shell, countBefore);
  return 1;
}

int32_t FlyMissile(int32_t missile) {
  if (!IsLiveObject(missile) || ResourceOf(missile) == nullptr) return 1;
  ObjectRecord& o = gObjects[missile];
  PlacementRecord& p = gPlacements[missile];
  int32_t countBefore = o.phaseCounter;
  if ((o.flags & OBJ_FLAG_VERTICAL_LAUNCH) && o.phaseCounter2 < RELEASE_PHASE_TICKS) {
    // The counter grows during the climb, so these ticks add to the time the guided phase later
    // counts down.
    ++o.phaseCounter;
    if (o.verticalSpeed >= -4.0f) p.altitude = ClampAltitude(static_cast<float>(p.altitude) + o.verticalSpeed);
    o.verticalSpeed += o.verticalAccel;
    o.scale = 1.0f;
    // Vertical speed ends the climb, not a tick count. Setting phaseCounter2 to its end value
    // makes the code below switch to full speed in this same tick.
    if (o.verticalSpeed < -4.0f) o.phaseCounter2 = RELEASE_PHASE_TICKS;
    // Holds -1024 at a vertical speed of 10 or more, then eases by 50 per unit: 5 gives -774 and 0
    // gives -524.
    p.pitch = static_cast<int16_t>(o.verticalSpeed >= 10.0f ? -1024 : FloatToInt(-1024.0f - (o.verticalSpeed - 10.0f) * 50.0f));
    Aim a = AimOf(missile);
    int32_t h = AngleFromVector(static_cast<float>(a.dx), static_cast<float>(a.dy));
    SetHeading(missile, h);
    if (o.phaseCounter2 < RELEASE_PHASE_TICKS) {
      VelocityAlong(o, h, 2.0f);
    } else {
      VelocityAlong(o, h, o.speed);
      // Without a target FollowTarget does nothing, so the missile flies to the aim it already
      // holds.
      o.target = -1;
    }
    o.velocityZ = 0.0f;
  } else if ((o.flags & OBJ_FLAG_AIR_DROPPED) && o.phaseCounter2 < RELEASE_PHASE_TICKS) {
    ReleasePhase(missile);
    if (o.phaseCounter2 >= RELEASE_PHASE_TICKS) {
      FollowTarget(missile);
      ++o.phaseCounter;
    }
    o.velocityZ = 0.0f;
    ++o.phaseCounter;
  } else {
    if (--o.phaseCounter < 0) return Detonate(missile, o.weaponRange, o.weaponDamage);
    FollowTarget(missile);
    Aim a = AimOf(missile);
    int32_t dz = o.targetAltitude - p.altitude;
    int32_t h = AngleFromVector(static_cast<float>(a.dx), static_cast<float>(a.dy));
    SetHeading(missile, h);
    int32_t d = IntegerDistance(a.dx, a.dy);
    p.pitch = static_cast<int16_t>(AngleFromVector(static_cast<float>(d), static_cast<float>(dz) * 0.25f));
    float t = o.speed > 0.0f ? static_cast<float>(d) / o.speed : 0.0f;
    if (t != 0.0f && dz != 0) o.velocityZ = static_cast<float>(dz) / t;
    // A missile that has kept to height 0 since launch has not hit the ground; it must have been
    // at 1 or more before. Dropped and vertically launched ones count as down at any height of 0
    // or less.
    bool hitGround = (o.previousAltitude >= 1 && p.altitude <= 0) ||
                     ((o.flags & (OBJ_FLAG_AIR_DROPPED | OBJ_FLAG_VERTICAL_LAUNCH)) != 0 && p.altitude <= 0);
    if (static_cast<float>(d) > o.speed && !hitGround) {
      VelocityAlong(o, h, o.speed);
    } else {
      return DetonateOnAim(missile);
    }
  }
  // The climb and release ticks get here too, so a salvo can go on before guidance starts.
  if (o.phaseCounter % SALVO_INTERVAL == 0 && o.salvoCount > 0) ContinueSalvo(missile, countBefore);
  return 1;
}
