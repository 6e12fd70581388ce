// Firing the current weapon: one projectile (or the next of a salvo) made at
// the muzzle, with its flight plan toward the aim point, its guidance, light,
// sound and muzzle flash.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "net/net_services.h"
#include "platform/text/messages.h"
#include "platform/sound/sound_cues.h"
#include "render/lights.h"
#include "render/view_transform.h"
#include "units/animation_rows.h"
#include "units/unit_services.h"
#include "weapons.h"
#include "weapons_internal.h"
#include "world/alerts.h"
#include "world/behaviour_table.h"
#include "world/effects.h"
#include "world/objects/object_create.h"
#include "world/objects/object_remove.h"
#include "world/objects/object_slots.h"
#include "world/orders/selection.h"
#include "world/transports.h"
#include "world/unit_services.h"
#include "world/objects/threat_marks.h"

using namespace weapons;

// The unique id waiting for the next crewed launch, 0 for none. Refusals may fill it, and
// TakeCrewedLaunch copies it to the projectile and clears it. While it is set, even a crewed
// launcher without passengers may fire.
uint32_t gPendingProjectileId;

namespace {

constexpr int32_t TURRET_LINK = 256;
constexpr float RECOIL_SPEED = 4.0f;
constexpr int32_t SPEECH_FIRING = 5;
constexpr int32_t RELEASED_BOMB_PITCH = 740;
constexpr uint32_t RELEASED_LOAD_FLAG = 0x400;
constexpr int32_t LIFTED_MUNITION = 30;
constexpr int32_t TRACKED_AIR_ALTITUDE = 10;
constexpr int32_t GUIDED_MIN_VISIBILITY = 40;
constexpr int32_t CREWED_LAUNCH_PITCH = 1024;
constexpr int32_t MAX_ARC_VERTICAL_SPEED = 40;

bool IsCrewedLauncher(int32_t armor) { return armor == ARMOR_CREWED_33 || armor == ARMOR_CREWED_68; }

// Looks at no more than 8 entries whatever passengerCount says, and skips those no longer live. A
// negative armor accepts any passenger; -1 means none was found.
int32_t FirstPassenger(const ObjectRecord& o, int32_t armor) {
  int32_t n = std::min<int32_t>(o.passengerCount, 8);
  for (int32_t i = 0; i < n; ++i) {
    int32_t p = LiveOrNone(o.passengers[i]);
    if (p >= 0 && (armor < 0 || ArmorOf(p) == armor)) return p;
  }
  return -1;
}

// One shot being made: who fires, what, at what, and from where.
struct Shot {
  int32_t caller;      // the object FireWeapon was called for (its salvo count counts)
  int32_t firer;       // whose position, muzzle and ammunition are used
  int32_t type;        // projectile resource
  int32_t target;      // -1 none
  // Copied once in FireWeapon, because MakeShot may zero the caller's own count while the plan
  // still needs the old one. From 2 upward the shot belongs to a salvo.
  int32_t c;           // the caller's salvo count
  int32_t heading;     // firing heading
  bool onTurret;
  float mx, my;        // muzzle point
  int32_t shot = 0;    // the projectile
};

const ResourceRecord& Res(int32_t index) { return gResources[index]; }

// Answers the first linked object, or -1 when there is none, its index is out of range or the link
// points back at the object itself.
int32_t TurretLink(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  if (o.linkCount < 1) return -1;
  int32_t l = o.links[0];
  return l >= 0 && l < ObjectLoopEnd() && l != obj ? l : -1;
}

// Pushes the turret part, not the unit, backwards at speed 4; CoastToStop then brings it to rest.
// Units with a salvo count of 2 or more get no recoil.
void StartRecoil(int32_t unit) {
  const ObjectRecord& o = gObjects[unit];
  const ResourceRecord* r = ResourceOf(unit);
  int32_t link = TurretLink(unit);
  if (r == nullptr || link < 0 || o.salvoCount >= 2 || r->rotateLink != TURRET_LINK) return;
  ObjectRecord& l = gObjects[link];
  float a = AngleToRadians(gPlacements[link].heading & ANGLE_MASK);
  l.velocityX = -RECOIL_SPEED * std::cos(a);
  l.velocityY = RECOIL_SPEED * std::sin(a);
  l.behaviourHandler = HandlerIdOf(COAST_TO_STOP);
}

// Counts a round down for a firer in the air and answers true when the load is used up. The count
// drops before the test, so a load of 3 gives two shots and the third call is refused. A class
// with airAmmo 0 is never refused.
bool OutOfAirAmmo(int32_t firer) {
  ObjectRecord& f = gObjects[firer];
  if (f.drawAltitude < 1) return false;
  f.airAmmo = std::max(0, f.airAmmo - 1);
  const ResourceRecord* r = ResourceOf(firer);
  if (f.airAmmo > 0 || r == nullptr || r->airAmmo == 0) return false;
  if (gPlacements[firer].side == SIDE_LOCAL) {
    char text[256];
    const char* desc = GetObjectInfoRecord(firer);
    std::snprintf(text, sizeof text, "%s%s", desc != nullptr ? desc : "", LookUpMessage("\nhas low ammo.."));
    PostAlert(text);
    SetAlertPosition(f.cellX, f.cellY);
  }
  return true;
}

// Fills heading and muzzle point, so it must run before CreateObject. The turret's heading goes
// first, then the desired heading for weapons that fire along it, then the body's.
void AimMuzzle(Shot& s, bool mirrorY, bool mirrorX) {
  const ObjectRecord& f = gObjects[s.firer];
  const PlacementRecord& p = gPlacements[s.firer];
  const ResourceRecord* r = ResourceOf(s.firer);
  int32_t link = TurretLink(s.firer);
  s.onTurret = r != nullptr && r->rotateLink == TURRET_LINK && link >= 0;
  if (s.onTurret) s.heading = gPlacements[link].heading;
  else if (gObjects[s.caller].weaponFlags & WEAPON_ALONG_DESIRED_HEADING) s.heading = p.desiredHeading;
  else s.heading = p.heading;
  float ox = mirrorX ? -f.muzzleOffsetX : f.muzzleOffsetX;
  float oy = mirrorY ? f.muzzleOffsetY : -f.muzzleOffsetY;
  float oz = 0.0f;
  int32_t drawHeading = s.onTurret ? gObjects[link].drawHeading : f.drawHeading;
  // The offset is turned by the drawn angles rather than the placement heading, so the shot leaves
  // from the muzzle as it appears on screen.
  TransformOffsetToView(&ox, &oy, &oz, f.drawPitch, drawHeading, f.drawBank);
  s.mx = static_cast<float>(TruncateWorldUnits(p.x)) + ox;
  s.my = static_cast<float>(TruncateWorldUnits(p.y)) + oy;
}

// A guided missile steers only toward a target with visibility above 40; otherwise it flies as a
// plain shell. The drop handler given here is also what FireWeapon looks for when it continues a
// salvo.
BehaviourHandlerId ShotHandler(const Shot& s) {
  const ResourceRecord& w = Res(s.type);
  if (IsBarrierOrMorale(w.type)) return HandlerIdOf(DROP_MUNITION);
  if (w.type == RESOURCE_GUIDEDMISSILE && s.target >= 0 && gObjects[s.target].visibility > GUIDED_MIN_VISIBILITY)
    return HandlerIdOf(FLY_MISSILE);
  return HandlerIdOf(FLY_SHELL);
}

// Ticks to cover d at the projectile's speed (d itself at speed 0).
int32_t FlightTicks(int32_t d, float speed) { return speed > 0.0f ? FloatToInt(static_cast<float>(d) / speed) + 1 : d; }

// The spread of the salvo's later shots around the aim point.
void SpreadAim(const Shot& s, float* ax, float* ay) {
  // Odd counts go to one side, even ones to the other. For a small bullet fired from below
  // altitude 10, c = 3 lands 24 units to one side and c = 4 lands 36 to the other.
  int32_t c = s.c;
  int32_t side = (c & 1) ? 1024 : -1024;
  int32_t h = s.heading;
  if (Res(s.type).type == RESOURCE_SMALLBULLET && gPlacements[s.firer].altitude < TRACKED_AIR_ALTITUDE) {
    PointAlong(h + side, static_cast<float>((c / 2 + 1) * 12), ax, ay);
    return;
  }
  // Other shots form rows. c = 4 goes 24 sideways and 16 back; c = 7 goes 24 to the opposite side
  // and 32 forward.
  PointAlong(h + side, static_cast<float>((c % 3) * 24), ax, ay);
  int32_t along = ((c / 3) & 1) ? h - 2048 : h;
  PointAlong(along, static_cast<float>(((c / 3) / 2 + 1) * 16), ax, ay);
}

// Steps 11 and 12 of the flight plan: aim point, flight ticks and the
// vertical change; answers whether the shot keeps a plan with a target
// (false: only the arc test of the guidance follows).
bool PlanFlight(Shot& s, float* vchange, int32_t* ticks) {
  ObjectRecord& q = gObjects[s.shot];
  PlacementRecord& qp = gPlacements[s.shot];
  const ObjectRecord& f = gObjects[s.firer];
  const PlacementRecord& fp = gPlacements[s.firer];
  const ResourceRecord& w = Res(s.type);
  bool dropped = IsBarrierOrMorale(w.type);
  *vchange = 0.0f;
  // Slow loads and land units are released rather than aimed. The change in height is minus the
  // whole altitude, so a bomb let go at altitude 52 with 26 ticks sinks 2 per tick.
  if (q.speed <= 1.0f || w.type == RESOURCE_LAND) {
    q.target = -1;
    if (fp.altitude <= 0) *ticks = 0;
    else if (w.type == RESOURCE_LAND) *ticks = 10;
    else {
      *ticks = 26;
      q.speed = 0.45f * f.speed;
      qp.heading = fp.heading;
      q.targetPitch = RELEASED_BOMB_PITCH;
      qp.pitch = 0;
      q.flags |= RELEASED_LOAD_FLAG;
    }
    q.targetX = f.targetX;
    q.targetY = f.targetY;
    *vchange = -static_cast<float>(qp.altitude);
    return false;
  }
  // Without a target the shot flies level to the end of the weapon's range. Later munitions of a
  // dropped salvo are excepted, as they are placed relative to the firer.
  if (s.target < 0 && !(dropped && s.c >= 2)) {
    *ticks = FlightTicks(gObjects[s.caller].weaponRange, q.speed);
    q.targetX = f.targetX;
    q.targetY = f.targetY;
    q.targetAltitude = qp.altitude;
    return false;
  }
  float ax, ay;
  if (s.target >= 0) {
    ax = gPlacements[s.target].x;
    ay = gPlacements[s.target].y;
    q.targetAltitude = gPlacements[s.target].altitude;
  } else {
    // The aim point lies where the firer was six ticks ago at its present velocity, so the
    // munition falls behind it.
    ax = fp.x - 6.0f * f.velocityX;
    ay = fp.y - 6.0f * f.velocityY;
    q.targetAltitude = 0;
  }
  *vchange = static_cast<float>(std::max(0, f.targetAltitude - fp.altitude));
  bool crewed28 = ArmorOf(s.firer) == ARMOR_CREWED_28;
  // From the third count on, plain shots give up the target and so get no lead below. They are
  // spread only when the caller is itself a projectile, that is, when the salvo is being carried
  // on by its own shots.
  if (s.c >= 3 && !crewed28 && !dropped && w.type != RESOURCE_GUIDEDMISSILE) {
    q.target = -1;
    if (gPlacements[s.caller].state == STATE_PROJECTILE) SpreadAim(s, &ax, &ay);
  } else if (s.c >= 2 && !crewed28) {
    if (dropped) {
      q.target = -1;
      // Half a turn plus or minus 200, so odd and even munitions fan out behind the firer. For c =
      // 5 the munition starts 8 units along that line and 2 lower, which keeps the salvo apart.
      int32_t h = s.heading + ((s.c & 1) ? 2248 : 1848);
      ax = s.mx;
      ay = s.my;
      PointAlong(h, 128.0f, &ax, &ay);
      qp.altitude = static_cast<int16_t>(qp.altitude - s.c / 2);
      PointAlong(h, static_cast<float>(s.c / 2 * 4), &qp.x, &qp.y);
    } else {
      ax = static_cast<float>(f.targetX);
      ay = static_cast<float>(f.targetY);
    }
  } else {
    // With the count at zero, FireWeapon makes no follow-up from this projectile.
    q.salvoCount = 0;
  }
  // Only a shot that still has its target leads it. A target moving 2 units per tick along x
  // shifts the aim point by 8 for a low target and firer, by 20 when the target flies at 10 or
  // higher, and by 24 when only the firer does.
  int32_t tracked = LiveOrNone(q.target);
  if (tracked >= 0) {
    const ObjectRecord& t = gObjects[tracked];
    float lead = 4.0f;
    if (gPlacements[tracked].altitude >= TRACKED_AIR_ALTITUDE) lead = 10.0f;
    else if (fp.altitude >= TRACKED_AIR_ALTITUDE) {
      lead = 12.0f;
      q.targetAltitude = gPlacements[tracked].altitude;
    }
    ax += lead * t.velocityX;
    ay += lead * t.velocityY;
  }
  q.targetX = TruncateWorldUnits(ax);
  q.targetY = TruncateWorldUnits(ay);
  // The heading is taken again from the muzzle point to the final aim point. MakeShot derives the
  // velocity from qp.heading afterwards, so this must be settled first.
  float dx = ax - qp.x, dy = ay - qp.y;
  int32_t h = AngleFromVector(dx, dy);
  qp.heading = static_cast<int16_t>(h);
  qp.desiredHeading = h;
  q.drawHeading = h;
  int32_t d = IntegerDistance(TruncateWorldUnits(dx), TruncateWorldUnits(dy));
  *ticks = q.speed > 0.0f ? FloatToInt(static_cast<float>(d + 1) / q.speed) + 1 : d + 1;
  return true;
}

void StartArc(int32_t shot) {
  ObjectRecord& q = gObjects[shot];
  PlacementRecord& qp = gPlacements[shot];
  q.flags |= OBJ_FLAG_BALLISTIC_ARC;
  int32_t d = IntegerDistance(q.targetX - TruncateWorldUnits(qp.x), q.targetY - TruncateWorldUnits(qp.y));
  // A shot at its own muzzle (d = 0) or a still projectile takes one tick.
  int32_t t = q.maxSpeed > 0.0f ? FloatToInt(static_cast<float>(d) / q.maxSpeed) : d;
  // Keeps the division of the altitude below from dividing by zero.
  if (t < 1) t = 1;
  q.verticalAccel = -1.01f;
  // Gravity takes about 1 per tick, so a launch speed of half the flight time brings the shell
  // down near its aim point: 120 units at speed 4 give t = 30 and a start of 15. From 40 ticks on
  // the speed is fixed at 40.
  q.verticalSpeed = t >= MAX_ARC_VERTICAL_SPEED ? 40.0f : static_cast<float>(t) * 0.5f;
  q.phaseCounter2 = qp.altitude / t;
}

// The first matching case wins: air drop, then vertical launch, then the arc of a ground shot. It
// runs after MakeShot has set the velocity and altitude, because some cases overwrite them.
void Guide(const Shot& s, bool withTarget) {
  ObjectRecord& q = gObjects[s.shot];
  PlacementRecord& qp = gPlacements[s.shot];
  const PlacementRecord& fp = gPlacements[s.firer];
  const ResourceRecord& w = Res(s.type);
  uint32_t flags = gObjects[s.caller].weaponFlags;
  if (withTarget && fp.altitude >= 10 && (flags & WEAPON_AIR_DROP)) {
    q.flags |= OBJ_FLAG_AIR_DROPPED;
    q.phaseCounter2 = 0;
  } else if (withTarget && (flags & WEAPON_VERTICAL_LAUNCH)) {
    q.flags |= OBJ_FLAG_VERTICAL_LAUNCH;
    // Replaces the handler chosen by ShotHandler, so such a weapon flies as a missile whatever its
    // type.
    InstallBehaviourHandler(s.shot, HandlerIdOf(FLY_MISSILE));
    qp.altitude = 100;
    q.verticalSpeed = 20.0f;
    q.verticalAccel = -0.25f;
  } else if (fp.altitude <= 1) {
    int32_t t = LiveOrNone(q.target);
    bool low = t < 0 || gPlacements[t].altitude <= 1;
    // An arc needs both ends low: a firer at altitude 1 or less and no target above 1.
    if (low && GetGroundWeaponKind(s.caller) != 0) {
      if (w.armor == ARMOR_SINKING_SHELL) {
        // The sinking shell leaves backwards, and its aim point is moved to 32 units behind the
        // muzzle before StartArc measures the distance.
        float a = AngleToRadians(fp.heading & ANGLE_MASK);
        q.velocityX = -q.speed * std::cos(a);
        q.velocityY = q.speed * std::sin(a);
        q.velocityZ = 0.0f;
        float bx = s.mx, by = s.my;
        PointAlong(fp.heading + 2048, 32.0f, &bx, &by);
        q.targetX = TruncateWorldUnits(bx);
        q.targetY = TruncateWorldUnits(by);
        StartArc(s.shot);
      } else if (w.armor != ARMOR_SURFACE_RUNNER && !(w.armor == ARMOR_THROWN && t < 0)) {
        StartArc(s.shot);
      }
    }
  }
  if (w.type == RESOURCE_SMALLBULLET) q.flags &= ~OBJ_FLAG_BALLISTIC_ARC;
}

// Answers the index into gNuclearStrikes: the owning player 1 to 4 in a network game, otherwise 2
// for the local side and 3 for the rest. An owner out of range gives -1, which must not be used as
// an index.
int32_t StrikeEntry(int32_t firer) {
  if (gNetMode != 0) {
    int32_t owner = gObjects[firer].ownerPlayer;
    return owner >= 1 && owner <= 4 ? owner : -1;
  }
  return gPlacements[firer].side == SIDE_LOCAL ? 2 : 3;
}

// Turns the projectile into an ordinary object with its own id and side. It must follow
// SetOwnership and the projectile state set in MakeShot, since it overwrites both.
void TakeCrewedLaunch(const Shot& s) {
  ObjectRecord& q = gObjects[s.shot];
  PlacementRecord& qp = gPlacements[s.shot];
  if (gNetMode != 0 && gPlacements[s.firer].side == SIDE_LOCAL) SendWeaponFiredMessage(s.firer);
  int32_t e = StrikeEntry(s.firer);
  int32_t strikes = e >= 0 ? gNuclearStrikes[e] : 0;
  // Each earlier strike costs 2 points of visibility, never going below 0: 50 with 10 strikes
  // becomes 30.
  q.visibility = std::max(0, q.visibility - 2 * strikes);
  qp.side = gPlacements[s.firer].side;
  q.uniqueId = qp.uniqueId = gPendingProjectileId;
  qp.pitch = CREWED_LAUNCH_PITCH;
  // Bits 24 to 27 of the id carry the owning player, so 0x03000005 belongs to player 3. Values
  // outside 1 to 4 become 0.
  int32_t owner = static_cast<int32_t>((gPendingProjectileId >> 24) & 0xF);
  q.ownerPlayer = owner >= 1 && owner <= 4 ? owner : 0;
  qp.state = STATE_ORDINARY;
  if (gCameraMode == 1 && gCameraTargetObject == s.firer) {
    q.selectionMark = 1;
    gCameraTargetObject = s.shot;
  }
  // Cleared so that the next shot of any kind does not take the same id.
  gPendingProjectileId = 0;
}

// A negative salvoCount marks a firer that is spent by firing. The projectile's launcher is moved
// to the transport first, because the firer may be gone afterwards.
void UseUpFirer(const Shot& s) {
  ObjectRecord& q = gObjects[s.shot];
  ObjectRecord& f = gObjects[s.firer];
  if (f.salvoCount >= 0) return;
  q.launcher = f.assignedTransport > 0 ? SlotFromIndexPlusOne(f.assignedTransport) : 0;
  if (ArmorOf(s.firer) != ARMOR_WEAPON_MODULE) return;
  // A module with a passenger loses that passenger and stays; only an empty one is removed, after
  // it has been deselected.
  int32_t passenger = FirstPassenger(f, -1);
  if (passenger >= 0) {
    KillObject(passenger);
    return;
  }
  if (gSelectedObject == s.firer) gSelectedObject = -1;
  KillObject(s.firer);
}

void SetOwnership(const Shot& s) {
  ObjectRecord& q = gObjects[s.shot];
  PlacementRecord& qp = gPlacements[s.shot];
  ObjectRecord& f = gObjects[s.firer];
  const ResourceRecord& w = Res(s.type);
  q.launcher = s.firer;
  if (w.type == RESOURCE_LARGEMISSILE) {
    if (f.assignedTransport > 0) q.launcher = SlotFromIndexPlusOne(f.assignedTransport);
    q.pointsPerStage = 1;
    // A large missile ends its firer's orders: the program is emptied and the home behaviour takes
    // over.
    std::fill(std::begin(f.behaviourProgram), std::end(f.behaviourProgram), 0);
    f.programCursor = 0;
    InstallBehaviourHandler(s.firer, GetHandler(f.homeBehaviour));
    qp.side = gPlacements[s.firer].side;
  } else if (w.type == RESOURCE_LAND || IsBarrierOrMorale(w.type)) {
    qp.side = gPlacements[s.firer].side;
  } else {
    // Ordinary shots become neutral, and neutral objects are refused as targets by both
    // EngageTarget and Refusals.
    qp.side = SIDE_NEUTRAL;
  }
  q.weaponDamage = f.weaponDamage;
  q.carrier = 0;
  UseUpFirer(s);
}

void AddShotLight(const Shot& s) {
  ObjectRecord& q = gObjects[s.shot];
  const ResourceRecord& w = Res(s.type);
  // A lightSize of 0 means the projectile has no light. Large missiles and barriers use the
  // class's light kind as it stands; other shots have it shifted by LIGHT_FREE_STANDING.
  if (w.lightSize == 0) return;
  int32_t alt = gPlacements[s.shot].altitude;
  if (alt < 2) alt -= 20;
  bool follows = w.type == RESOURCE_LARGEMISSILE || w.type == RESOURCE_BARRIER;
  int32_t kind = follows ? w.lightKind : w.lightKind + LIGHT_FREE_STANDING;
  q.lightIndex = AddLight(TruncateWorldUnits(gPlacements[s.shot].x), TruncateWorldUnits(gPlacements[s.shot].y), kind,
                          w.lightRed, w.lightGreen, w.lightBlue, w.lightSize, alt);
}

void PlayShotSound(const Shot& s) {
  const ResourceRecord& w = Res(s.type);
  int32_t x = TruncateWorldUnits(gPlacements[s.firer].x), y = TruncateWorldUnits(gPlacements[s.firer].y);
  // The missile cue takes precedence over the firer's own weapon sound; a weaponSound of 0 on
  // other shots is silent.
  if (w.type == RESOURCE_LARGEMISSILE || w.type == RESOURCE_GUIDEDMISSILE || w.armor == ARMOR_WEAPON_MODULE)
    PlaySoundCueAt(MISSILE_CUE, x, y);
  else if (gObjects[s.firer].weaponSound != 0)
    PlaySoundCueAt(gObjects[s.firer].weaponSound, x, y);
}

// Steps 9 to 15: the projectile itself. 0 when none could be made.
int32_t MakeShot(Shot& s) {
  const ResourceRecord& w = Res(s.type);
  bool dropped = IsBarrierOrMorale(w.type);
  // Odd counts use the opposite muzzle offset, so a salvo alternates sides. Plain shots from the
  // third count on are left unmirrored, as are those of the crewed-28 class.
  bool mirrored = s.c >= 2 && ArmorOf(s.firer) != ARMOR_CREWED_28 &&
                  !(s.c >= 3 && !dropped && w.type != RESOURCE_GUIDEDMISSILE);
  AimMuzzle(s, mirrored && (s.c & 1), mirrored && dropped && (s.c & 1));
  const ResourceRecord* fr = ResourceOf(s.firer);
  int32_t altitude = gPlacements[s.firer].altitude + (fr != nullptr ? fr->altDelta : 0);
  s.shot = CreateObject(s.type, TruncateWorldUnits(s.mx), TruncateWorldUnits(s.my), s.heading, ShotHandler(s), altitude,
                        gPlacements[s.firer].side);
  if (s.shot <= 0) return 0;
  ObjectRecord& q = gObjects[s.shot];
  PlacementRecord& qp = gPlacements[s.shot];
  // CreateObject was given whole units; the exact muzzle point is put back here.
  qp.x = s.mx;
  qp.y = s.my;
  if (dropped) {
    if (w.armor == ARMOR_THROWN) {
      q.verticalSpeed = 8.0f;
      q.verticalAccel = -1.0f;
    } else {
      qp.heading = static_cast<int16_t>((qp.heading + 128) & ANGLE_MASK);
    }
    if (qp.altitude <= 1 && q.weaponType > 0) qp.altitude = static_cast<int16_t>(qp.altitude + LIFTED_MUNITION);
  }
  ObjectRecord& caller = gObjects[s.caller];
  // Each projectile carries one less than the count that made it, which lets a dropped salvo run
  // out. A negative count on the caller is left alone, as UseUpFirer still has to see it.
  if (s.c >= 2) q.salvoCount = s.c - 1;
  else if (caller.salvoCount >= 0) caller.salvoCount = 0;
  q.target = s.target;
  // Cleared before PlanFlight and Guide, which both set flags of their own.
  q.flags = 0;
  float vchange = 0.0f;
  int32_t ticks = 0;
  bool withTarget = PlanFlight(s, &vchange, &ticks);
  // A projectile starts at altitude 1 at least, except a surface runner fired from the ground,
  // which is put at 0.
  if (qp.altitude == 0) qp.altitude = 1;
  if (w.armor == ARMOR_SURFACE_RUNNER && gPlacements[s.firer].altitude <= 1) qp.altitude = 0;
  qp.state = STATE_PROJECTILE;
  VelocityAlong(q, qp.heading, q.speed);
  // Zero ticks, as for a load released on the ground, would divide by zero, so the whole change is
  // applied as the speed.
  q.velocityZ = ticks != 0 ? vchange / static_cast<float>(ticks) : vchange;
  SpawnFireEffect(s.firer, TruncateWorldUnits(s.mx), TruncateWorldUnits(s.my));
  Guide(s, withTarget);
  q.phaseCounter = ticks + 1;
  SetOwnership(s);
  if (gPendingProjectileId != 0) TakeCrewedLaunch(s);
  AddShotLight(s);
  return s.shot;
}

// Steps 1 to 4: the refusals, the firing animation and the crewed-launch id.
// Answers the firer, or -1 when nothing is fired.
int32_t Refusals(int32_t unit) {
  ObjectRecord& u = gObjects[unit];
  int32_t armor = ArmorOf(unit);
  if (IsCrewedLauncher(armor) && u.passengerCount == 0 && gPendingProjectileId == 0) return -1;
  if (IsInfantryInWater(unit)) return -1;
  int32_t target = u.target > 0 ? LiveOrNone(u.target) : -1;
  if (target >= 0 && gPlacements[target].side == SIDE_NEUTRAL) {
    u.salvoCount = 0;
    return -1;
  }
  int32_t firer = unit;
  if (u.weaponType >= 0 && (u.weaponType & WEAPON_TYPE_PASSENGER_FIRES)) {
    // The unit only carries the weapon here: the weapon module on board becomes the firer, and
    // without one there is no shot.
    firer = FirstPassenger(u, ARMOR_WEAPON_MODULE);
    if (firer < 0) return -1;
  }
  StartRecoil(unit);
  // If an animation starts now, this call fires nothing. A later call that finds the timer running
  // goes on to the shot, as does a unit for which no animation was started.
  if (u.animationTimer == 0) {
    u.animationTimer = SelectAnimation(unit, 1);
    if (u.animationTimer != 0) return -1;
  }
  // Done last, so a refusal above does not use up a new id. In a network game a launcher of
  // another side fires only when an id is already pending.
  if (IsCrewedLauncher(armor)) {
    if (gNetMode != 0 && gPlacements[unit].side != SIDE_LOCAL && gPendingProjectileId == 0) return -1;
    if (gPlacements[unit].side == SIDE_LOCAL && gPendingProjectileId == 0)
      gPendingProjectileId = NextDynamicObjectId(gNetMode != 0 ? u.ownerPlayer : 0);
  }
  return firer;
}

}  // namespace

int32_t FireWeapon(int32_t unit) {
  if (!IsLiveObject(unit) || ResourceOf(unit) == nullptr) return 1;
  int32_t firer = Refusals(unit);
  if (firer < 0) return 1;
  ObjectRecord& u = gObjects[unit];
  // Later shots of a salvo take their target from the launcher's lastTarget, so it must be stored
  // before any projectile is made.
  u.lastTarget = u.target;
  Shot s{};
  s.caller = unit;
  s.firer = firer;
  s.c = u.salvoCount;
  // A projectile calling this carries on a salvo: it makes another of its own class, fired from
  // its launcher's muzzle and with its launcher's supply while that launcher is live.
  if (gPlacements[unit].state == STATE_PROJECTILE) {
    s.type = u.resourceIndex;
    s.target = u.target > 0 ? LiveOrNone(u.target) : -1;
    int32_t launcher = LiveOrNone(u.launcher);
    if (launcher >= 0 && IsDynamic(launcher)) {
      s.firer = launcher;
      int32_t last = gObjects[launcher].lastTarget;
      s.target = last > 0 ? LiveOrNone(last) : -1;
    }
  } else {
    s.type = u.weaponType >= 0 ? (u.weaponType & ~WEAPON_TYPE_PASSENGER_FIRES) : u.weaponType;
    s.target = u.target > 0 ? LiveOrNone(u.target) : -1;
  }
  if (OutOfAirAmmo(s.firer)) return 1;
  if (s.firer == unit) PlayUnitSpeech(unit, SPEECH_FIRING);
  if (s.target >= 0 && IsDynamic(s.target)) {
    gObjects[s.target].threatState = 3;
    gObjects[s.target].threatSource = s.firer;
    MarkThreatOnRecord(s.target);
  }
  if (s.type < 0 || ResourceAt(s.type) == nullptr) return 1;
  int32_t firerArmor = ArmorOf(s.firer);
  // The crew member is looked up before the shot, but killed only after it succeeds.
  int32_t crew = IsCrewedLauncher(firerArmor) ? FirstPassenger(gObjects[s.firer], -1) : -1;
  // The shot is paid for (and the crew member spent) only once the
  // projectile exists: a full object table costs nothing.
  if (MakeShot(s) == 0) return 1;
  if (crew >= 0) {
    RemovePassenger(crew);
    KillObject(crew);
  }
  SpendSupply(s.firer, gObjects[s.firer].weaponCost);
  PlayShotSound(s);
  // A dropped salvo continues by letting the new munition fire the next one. Starting from a count
  // of 4 the munitions carry 3, 2 and 1, and the last ends the chain, so three are made if nothing
  // refuses.
  if (RunsBehaviour(s.shot, DROP_MUNITION) && gObjects[s.shot].salvoCount >= 2) FireWeapon(s.shot);
  return 1;
}

// Answers 0 in every case, so the result does not tell whether a flash was made. A class without a
// valid fireEffect resource simply shows none.
int32_t SpawnFireEffect(int32_t unit, int32_t x, int32_t y) {
  const ResourceRecord* r = ResourceOf(unit);
  if (r == nullptr || ResourceAt(r->fireEffect) == nullptr) return 0;
  const PlacementRecord& p = gPlacements[unit];
  int32_t link = TurretLink(unit);
  int32_t heading = p.heading;
  if (r->rotateLink == TURRET_LINK && link >= 0) heading = gPlacements[link].heading;
  else if (gObjects[unit].weaponFlags & WEAPON_ALONG_DESIRED_HEADING) heading = p.desiredHeading;
  // Raised before CreateObject because the flash is created through the same call as real units
  // and projectiles.
  gCreateLocalOnly = 1;
  int32_t e = CreateObject(r->fireEffect, x, y, heading, HandlerIdOf(PLAY_EFFECT_ONCE), p.altitude + r->altDelta,
                           SIDE_NEUTRAL);
  if (e <= 0) return 0;
  ObjectRecord& o = gObjects[e];
  o.phaseCounter = 1;
  o.assignedTransport = 0;
  o.carrier = 0;
  // Neutral side and effect state keep the flash from being taken as a target.
  gPlacements[e].side = SIDE_NEUTRAL;
  gPlacements[e].state = STATE_EFFECT;
  return 0;
}

int32_t SpawnFireEffectHandler(int32_t unit) {
  if (!IsLiveObject(unit)) return 0;
  return SpawnFireEffect(unit, gObjects[unit].cellX, gObjects[unit].cellY);
}

// The weapon must be chosen first, because FireWeapon reads the projectile type from the object's
// weaponType and is not given the target argument.
void FireWeaponAtTarget(int32_t obj, int32_t target) {
  if (!IsLiveObject(obj)) return;
  ChooseWeaponForGivenTarget(obj, target);
  FireWeapon(obj);
}
