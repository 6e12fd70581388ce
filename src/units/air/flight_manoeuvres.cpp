// The manoeuvres aircraft fly in combat (the loop, the half loop that ends
// facing back, the roll while firing, the veers that avoid a collision), the
// choice among them, the evasion of ground units that cannot win a fight,
// and three small movement behaviours. A manoeuvre keeps the interrupted
// handler in savedHandler and hands back to it when it ends.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "net/net_services.h"
#include "platform/angles.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/sound/sound_cues.h"
#include "units/behaviour_program.h"
#include "units/combat/death.h"
#include "units/combat/effect_objects.h"
#include "units/combat/engagement.h"
#include "flight.h"
#include "units/groups/formations.h"
#include "units/motion/heading_control.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "units/combat/weapons.h"
#include "world/behaviour_table.h"
#include "world/map/damaged_tiles.h"
#include "world/effects.h"
#include "world/map/map_bounds.h"
#include "world/motion_neighbours.h"
#include "world/objects/object_create.h"
#include "world/objects/object_remove.h"
#include "world/objects/objects.h"
#include "world/orders/queued_commands.h"
#include "world/map/terrain_query.h"
#include "world/transports.h"
#include "world/unit_groups.h"
#include "world/unit_motion.h"
#include "world/unit_queries.h"
#include "world/unit_services.h"
#include "world/world_tick.h"
#include "world/objects/world_units.h"

namespace {

constexpr uint8_t HOME_PLANE = 1;
constexpr uint8_t HOME_HELICOPTER = 2;
constexpr int32_t ARMOR_JAMMER = 27;
constexpr int32_t ARMOR_NO_LOOPS = 15;
constexpr int32_t ARMOR_STRIKE_CRAFT = 10;
constexpr int32_t ROLE_NO_MANOEUVRES = 11;
constexpr int32_t SPEECH_EVADE = 3;
constexpr int32_t CUE_SPLASH = 39;
constexpr int32_t MANOEUVRE_COOLDOWN = 10;
constexpr int32_t LOOP_BUDGET = 300;
constexpr int32_t LOOP_CRASH_ALTITUDE = 11;
// Headings run 0 to 4095 for a full circle, so 682 is about 60 degrees, 1024 a quarter turn and
// 2048 a half turn.
constexpr int32_t VEER_ANGLE = 682;
constexpr int32_t VEER_REACH = 48;
constexpr int32_t RUN_AWAY_REACH = 1600;
constexpr int32_t MOVE_AWAY_REACH = 1280;
constexpr int32_t MAP_INSET = 128;
constexpr int32_t BULLET_STEPS = 48;
constexpr int32_t REST_POINT_REACH = 33;

ObjectRecord& O(int32_t u) { return gObjects[u]; }
PlacementRecord& P(int32_t u) { return gPlacements[u]; }

bool IsSelected(int32_t u) { return O(u).selectionMark == 1; }

bool ManoeuvreKeyHeld() { return IsKeyDown(VK_F2) || IsKeyDown(VK_F3) || IsKeyDown(VK_F4); }

// Velocity = speed x factor along the heading.
void FlyAlongHeading(int32_t u, float factor = 1.0f) {
  // SetCurrentAngle leaves its result in the shared gCurrentAngleRadians, so a caller must set the
  // angle again before using that global for another heading. The sine is negated because map y
  // grows downwards. A negative factor moves the unit against its heading, which the loops rely
  // on.
  SetCurrentAngle(P(u).heading);
  O(u).velocityX = std::cos(gCurrentAngleRadians) * O(u).speed * factor;
  O(u).velocityY = -std::sin(gCurrentAngleRadians) * O(u).speed * factor;
}

bool Detouring(int32_t u) { return RunsBehaviour(u, FOLLOW_PATH_BEHAVIOUR); }

// Must run before the new handler is installed, since it records the one now running. During a
// detour savedHandler is left alone, so the path follower is not recorded as the handler to
// resume.
void KeepHandler(int32_t u) {
  if (!Detouring(u)) O(u).savedHandler = O(u).behaviourHandler;
}

// Back to the interrupted handler, or the next program step.
void HandBack(int32_t u, BehaviourHandlerId fallback) {
  // The saved handler is used once and then cleared. A caller that needs to know whether something
  // was resumed has to look at savedHandler before this call, as RollAndFire and RunAway do.
  ObjectRecord& o = O(u);
  BehaviourHandlerId back = o.savedHandler != HANDLER_NONE ? o.savedHandler : fallback;
  o.savedHandler = HANDLER_NONE;
  InstallBehaviourHandler(u, back);
}

// The index test comes first, so zero and negative threat numbers are rejected before they reach
// the record arrays.
bool LiveThreat(int32_t t) { return t >= 1 && IsLiveObject(t) && P(t).side != SIDE_NEUTRAL; }

bool InfantryInWater(int32_t t) {
  if (!IsInfantry(t)) return false;
  int32_t terrain = GetTerrainTypeAt(TruncateWorldUnits(P(t).x), TruncateWorldUnits(P(t).y));
  return terrain == TERRAIN_OCEAN || terrain == TERRAIN_RIVER || terrain == TERRAIN_OCEAN_BEACH ||
         terrain == TERRAIN_STREAM;
}

void StartRunAway(int32_t u, int32_t threat) {
  ObjectRecord& o = O(u);
  PlayUnitSpeech(u, SPEECH_EVADE);
  // A unit already fleeing keeps the handler saved the first time; saving again would make the
  // flight hand back to itself. The pursuer goes into replacedBy, where RunAway reads it on each
  // step.
  if (!RunsBehaviour(u, RUN_AWAY) && !RunsBehaviour(u, MOVE_AWAY) && !Detouring(u)) o.savedHandler = o.behaviourHandler;
  o.replacedBy = threat;
  InstallBehaviourHandler(u, HandlerIdOf(RUN_AWAY));
}

// The ground unit's evasion: 1 when it started to run away.
bool EvadeOnTheGround(int32_t u, int32_t health) {
  const ObjectRecord& o = O(u);
  if (P(u).altitude >= 1 || P(u).side == SIDE_NEUTRAL || o.maxSpeed <= 0.0f) return false;
  if (IsArmorClass2Or45OrStatic(u)) return false;
  int32_t t = o.threatSource;
  if (o.threatState < 1 || !LiveThreat(t) || InfantryInWater(t)) return false;
  // In effect, health up to 39 flees from the threat regardless of range, 40 to 89 flees when
  // GetAttackRange gives 0, and 90 or more stands. A unit at 60 percent that has a range against
  // its threat therefore stays.
  bool badlyHurt = health <= 39;
  bool outgunned = health >= 11 && health <= 89 && !IsAircraft(u) && GetAttackRange(u, t) == 0;
  if (!badlyHurt && !outgunned) return false;
  StartRunAway(u, t);
  return true;
}

void StartLoop(int32_t u, int32_t mode, bool announce) {
  // The manoeuvre's handler is not installed here: the mode given to EngageTargetByMode selects
  // it, with the unit's current target.
  EngageTargetByMode(u, O(u).target, mode);
  if (announce) PlayUnitSpeech(u, SPEECH_EVADE);
}

// F2, F3 or F4 for a selected plane, once per key press.
bool PlayersManoeuvre(int32_t u) {
  if (gManoeuvreOverride != 0 || !IsSelected(u) || O(u).homeBehaviour != HOME_PLANE || P(u).altitude <= 1) return false;
  if (ArmorClassOf(u) == ARMOR_NO_LOOPS) return false;
  const bool netSide1 = gNetMode != 0 && P(u).side == SIDE_LOCAL;
  // F2 wins when F2 and F3 are both down, and either one wins over F4.
  if (IsKeyDown(VK_F2) || IsKeyDown(VK_F3)) {
    bool loop = IsKeyDown(VK_F2);
    int32_t mode = loop ? ATTACK_MODE_LOOP : ATTACK_MODE_LOOP_AND_FOLLOW;
    // Read before the engagement starts, so the event queued for a network game carries the target
    // the manoeuvre began with even if the record changes.
    int32_t target = O(u).target;
    StartLoop(u, mode, true);
    if (netSide1) QueueFireEvent(u, target, mode);
    return true;
  }
  if (IsKeyDown(VK_F4)) {
    int32_t target = O(u).target;
    // The supply must exceed the cost; an exact match drops nothing. The key still counts as
    // handled, so the function returns true and no computer's choice follows.
    if (GetSideSupply(u) > DECOY_SUPPLY_COST) {
      EngageTargetByMode(u, target, ATTACK_MODE_DECOY);
      if (netSide1) QueueFireEvent(u, target, ATTACK_MODE_DECOY);
    }
    return true;
  }
  return false;
}

// The computer's pilots: a plane under fire sometimes loops or drops a decoy.
bool ComputersManoeuvre(int32_t u, int32_t health) {
  // Nothing in this function tests the side or the selection, so in single player the player's own
  // planes under fire take part in the draw too.
  ObjectRecord& o = O(u);
  if (gNetMode != 0 || o.homeBehaviour != HOME_PLANE || P(u).altitude <= 1) return false;
  if (o.threatState == 0 || !LiveThreat(o.threatSource)) return false;
  // Charged before the draw, so a plane that ends up doing nothing also waits before its next try.
  // A loop or half loop adds a second charge.
  o.engageCooldown += MANOEUVRE_COOLDOWN;
  // One draw serves all three choices, and health below 10 adds 10 to it. A draw of 80 does
  // nothing at health 50, but becomes 90 at health 5 and drops a decoy.
  int32_t r = static_cast<int32_t>(Random() % 100) + (health < 10 ? 10 : 0);
  const bool noLoops = ArmorClassOf(u) == ARMOR_NO_LOOPS;
  const bool canHit = GetAttackRange(u, o.threatSource) > 0;
  // The tests fall through: a draw of 97 that fails the altitude conditions can still give the
  // half loop, and one without attack range can still give the decoy. An armour class of
  // ARMOR_NO_LOOPS gets none of the three.
  if (r > 94 && canHit && o.altDelta > 5 && P(u).altitude >= o.cruiseAltitude && !noLoops) {
    o.engageCooldown += MANOEUVRE_COOLDOWN;
    StartLoop(u, ATTACK_MODE_LOOP, true);
    return true;
  }
  if (r > 90 && canHit && !noLoops) {
    o.engageCooldown += MANOEUVRE_COOLDOWN;
    StartLoop(u, ATTACK_MODE_LOOP_AND_FOLLOW, true);
    return true;
  }
  if (r > 85 && !noLoops) {
    // Unlike the player's F4, this path makes no supply check here.
    ReleaseFreeDecoy(u);
    PlayUnitSpeech(u, SPEECH_EVADE);
    return true;
  }
  return false;
}

// The end of a plane that flew into the ground: its wreck, the blast and the
// loss counted for its side.
void CrashIntoGround(int32_t u) {
  // The order matters: the loss is counted while the placement still names the owner's side, and
  // only then does the wreck turn neutral. KillObject comes last because the steps before it still
  // use the object. Callers must return at once afterwards.
  ObjectRecord& o = O(u);
  PlacementRecord& p = P(u);
  p.altitude = 0;
  const int32_t x = TruncateWorldUnits(p.x), y = TruncateWorldUnits(p.y);
  CreateEffect(FindResourceByName("Frag2"), x, y, p.heading, PLAY_ANIMATION_EVERY_2_TICKS, 0, STATE_EFFECT);
  int32_t terrain = GetTerrainTypeAt(x, y);
  if (terrain == TERRAIN_OCEAN || terrain == TERRAIN_RIVER) {
    PlaySoundCueAt(CUE_SPLASH, x, y);
    CreateEffect(FindResourceByName("MediumSplash"), x, y, p.heading, PLAY_ANIMATION_EACH_TICK, -2, STATE_EFFECT);
  } else {
    CreateEffect(FindResourceByName("Debris"), x, y, p.heading, FADE_OUT, -1, STATE_EFFECT);
  }
  CountUnitDestroyed(o.resourceIndex, p.side);
  p.side = SIDE_NEUTRAL;
  ApplyAreaDamage(u, 64, 20);
  ReplaceDamagedTilesAt(x, y);
  PurgeQueuedCommands(u);
  DisbandTaskForce(u);
  RemovePassenger(u);
  o.carrier = 0;
  o.assignedTransport = 0;
  o.orderState = 0;
  o.packageRole = 0;
  o.taskForceLeader = 0;
  o.taskForceId = 0;
  o.packageIndex = 2;
  ExplodeOnDeath(u);
  KillObject(u);
}

// One step of a loop's climb (steps 1-64) or dive (65-128); false when the
// plane flew into the ground.
bool LoopStep(int32_t u, int32_t s, bool setDrawPitch) {
  ObjectRecord& o = O(u);
  PlacementRecord& p = P(u);
  // Tested before the step moves the plane, so the altitude lost in the last dive step is still
  // unchecked when this returns; Looping tests it again.
  if (p.altitude < LOOP_CRASH_ALTITUDE) {
    CrashIntoGround(u);
    return false;
  }
  // Pitch reaches -2048, upside down, at step 64 and -4096, a full turn, at step 128.
  p.pitch = static_cast<int16_t>(-32 * s);
  if (setDrawPitch) o.drawPitch = p.pitch;
  // phaseCounter2 is the climb rate in 32nds. From 300 the climb gains 9 a step at first and 7 at
  // step 64, 506 in all. The dive starts from 0 and reaches -23 a step, losing 728. By these sums
  // a full loop ends 222 lower than it began.
  p.altitude = static_cast<int16_t>(p.altitude + o.phaseCounter2 / 32);
  o.phaseCounter2 -= s <= 64 ? 1 : 12;
  if (s == 64) o.phaseCounter2 = 0;
  // Ground speed follows the circle while the heading stays fixed: 31/32 at step 1, 0 at step 32
  // (straight up), -1 at step 64 (inverted, flying back), 0 at step 96 and +1 at step 128.
  float k = s <= 64 ? static_cast<float>(32 - s) / 32.0f : static_cast<float>(s - 96) / 32.0f;
  FlyAlongHeading(u, k);
  return true;
}

// Runs on step 1, so a loop has to be entered with phaseCounter at 0; otherwise the climb would
// start from whatever phaseCounter2 held.
void BeginLoop(int32_t u) {
  ObjectRecord& o = O(u);
  o.cruiseAltitude = o.altDelta * 64;
  o.phaseCounter2 = LOOP_BUDGET;
}

// Both counters held the loop's own state, so they are rewritten for the handler that takes over,
// and the velocity is set back to full speed along the heading.
void EndManoeuvre(int32_t u) {
  ObjectRecord& o = O(u);
  HandBack(u, HandlerIdOf(LOAD_NEXT_BEHAVIOUR_STEP));
  o.phaseCounter = 1;
  o.phaseCounter2 = 0;
  FlyAlongHeading(u);
}

bool PassableFor(int32_t u, int32_t terrain) {
  const ResourceRecord* r = ClassRecordOfObject(u);
  // The range test keeps a negative or unknown terrain number out of the factor table and makes it
  // count as impassable, as does a missing class record.
  return r != nullptr && terrain >= 0 && terrain < TERRAIN_TYPES && r->terrainFactors[terrain] > 0.0f;
}

// The heading away from the pursuer, turned until the ground ahead is
// passable and well inside the map.
int32_t HeadingAwayFrom(int32_t u, int32_t from, bool probeLine) {
  const PlacementRecord& p = P(u);
  const PlacementRecord& f = P(from);
  int32_t away = AngleFromVector(p.x - f.x, p.y - f.y);
  // Aircraft in the air have no terrain to respect and take the direct heading away.
  if (p.altitude >= 2) return away;
  // Straight away is preferred, then about 125 degrees to either side. If all three fail, the unit
  // turns back towards the pursuer without a probe.
  const int32_t tries[] = {away, NormaliseHeading(away + 1424), NormaliseHeading(away - 1424)};
  const float reach = O(u).length + 32.0f;
  for (int32_t h : tries) {
    SetCurrentAngle(h);
    int32_t x = TruncateWorldUnits(p.x + std::cos(gCurrentAngleRadians) * reach);
    int32_t y = TruncateWorldUnits(p.y - std::sin(gCurrentAngleRadians) * reach);
    if (IsPointOutsideMap(x, y, -MAP_INSET)) continue;
    // RunAway asks about the whole line to the probe point; MoveAway looks just at the terrain
    // where the line ends.
    int32_t terrain = probeLine ? FindTerrainChangeOnLine(TruncateWorldUnits(p.x), TruncateWorldUnits(p.y), x, y)
                                : GetTerrainTypeAt(x, y);
    if (PassableFor(u, terrain)) return h;
  }
  return NormaliseHeading(away + 2048);
}

void FleeStep(int32_t u, int32_t from, bool probeLine) {
  ObjectRecord& o = O(u);
  // Worked out afresh on each step, since both units move and the terrain ahead changes.
  P(u).desiredHeading = HeadingAwayFrom(u, from, probeLine);
  TurnTowardDesiredHeading(u);
  // With this flag set AdjustFlightAltitude does nothing; clearing it lets a fleeing aircraft
  // return to its cruise altitude.
  o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
  // On the ground a unit still turning drives at a third of its speed, which keeps it from running
  // far along the old heading.
  bool turning = P(u).altitude < 2 && P(u).heading != P(u).desiredHeading;
  FlyAlongHeading(u, turning ? 1.0f / 3.0f : 1.0f);
}

int32_t WholeDistanceBetween(int32_t a, int32_t b) {
  double dx = P(a).x - P(b).x, dy = P(a).y - P(b).y;
  return static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
}

// Clears the velocity but not speed, so the next FlyAlongHeading sets the unit moving again.
void Stop(int32_t u) { O(u).velocityX = O(u).velocityY = 0.0f; }

bool VeersLeft(int32_t u) { return RunsBehaviour(u, PLANE_VEER_LEFT); }
bool VeersRight(int32_t u) { return RunsBehaviour(u, PLANE_VEER_RIGHT); }

int32_t Veer(int32_t u, int32_t sign) {
  ObjectRecord& o = O(u);
  PlacementRecord& p = P(u);
  // The turn is applied once, on the first step. Entered at -1, as AvoidMidAirCollision does, the
  // count jumps to 48 and the veer lasts 16 steps; entered at 0 it lasts 64. With 682 in
  // phaseCounter2, a heading of 100 becomes 782 to the left or 3514 to the right.
  if (o.phaseCounter < 1) {
    p.desiredHeading = NormaliseHeading(p.desiredHeading + sign * o.phaseCounter2);
    o.phaseCounter = o.phaseCounter == -1 ? 48 : o.phaseCounter;
  }
  ++o.phaseCounter;
  if (o.phaseCounter <= 64) {
    TurnTowardDesiredHeading(u);
    FlyAlongHeading(u, 1.2f);
    // If no manoeuvre starts, the saved handler is put back, so the end of the veer still finds
    // what it interrupted.
    BehaviourHandlerId kept = o.savedHandler;
    if (ChooseDogfightManoeuvre(u) == 0) o.savedHandler = kept;
    return 1;
  }
  HandBack(u, HandlerIdOf(LOAD_NEXT_BEHAVIOUR_STEP));
  o.phaseCounter = 1;
  o.phaseCounter2 = 0;
  // Drops any part of the turn not yet flown, so the resumed handler does not go on veering.
  p.desiredHeading = p.heading;
  p.pitch = p.bank = 0;
  FlyAlongHeading(u);
  return 1;
}

}  // namespace

int32_t ChooseDogfightManoeuvre(int32_t u) {
  if (!IsLiveObject(u)) return 0;
  ObjectRecord& o = O(u);
  if (IsAircraftBusy(u) || IsAircraftLaunching(u)) return 0;
  if (RunsBehaviour(u, COAST_ALONG_HEADING) || o.behaviourHandler == HANDLER_END) return 0;
  const ResourceRecord* r = ClassRecordOfObject(u);
  if (r == nullptr || r->armor == ARMOR_JAMMER || r->type == RESOURCE_SUPPLY) return 0;
  if (IsInFlightManoeuvre(u) || o.primaryCommand == ROLE_NO_MANOEUVRES) return 0;
  if (IsObjectOutsideMap(u, 20)) return 0;
  if (o.controlFlags & (CONTROL_NO_ENGAGEMENT | CONTROL_RECON_TRIP)) return 0;
  // The cooldown holds back automatic choices, but a selected unit with a manoeuvre key down gets
  // past it.
  if (o.engageCooldown > 0 && !(IsSelected(u) && ManoeuvreKeyHeld())) return 0;
  const int32_t health = RemainingHealthPercent(u);
  // The ground evasion is tried first and in single player only; then the player's keys, which
  // take precedence over the computer's draw.
  if (gNetMode == 0 && EvadeOnTheGround(u, health)) return 1;
  if (PlayersManoeuvre(u)) return 1;
  return ComputersManoeuvre(u, health) ? 1 : 0;
}

// Returns 1 once a veer is installed. The first neighbour that yields a direction decides; others
// nearby are not weighed against it.
int32_t AvoidMidAirCollision(int32_t u) {
  if (!IsLiveObject(u) || !IsAircraft(u)) return 0;
  ObjectRecord& o = O(u);
  const PlacementRecord& p = P(u);
  if (RunsBehaviour(u, ENGAGE_NEARBY_ENEMIES) || RunsBehaviour(u, ORDER_ATTACK_ON_NEARBY_ENEMIES) || VeersLeft(u) ||
      VeersRight(u))
    return 0;
  if (p.state != 0 || p.altitude <= 10 || IsInFlightManoeuvre(u) || IsAircraftLaunching(u) || IsAircraftBusy(u) ||
      IsFormationMember(u))
    return 0;
  const int32_t end = ObjectLoopEnd();
  for (int32_t s = FirstDynamicSlot(); s < end; ++s) {
    // The placement tests first: most objects fail them, and they spare a
    // read of the much larger object record.
    const PlacementRecord& op = P(s);
    // Altitudes must match exactly: a plane one unit higher or lower is not a collision risk here.
    if (s == u || op.altitude != p.altitude || op.side == SIDE_NEUTRAL) continue;
    float dx = op.x - p.x, dy = op.y - p.y;
    if (dx * dx + dy * dy >= static_cast<float>(VEER_REACH * VEER_REACH)) continue;
    if (!IsLiveObject(s)) continue;
    const ObjectRecord& other = O(s);
    if (other.homeBehaviour != HOME_PLANE && other.homeBehaviour != HOME_HELICOPTER) continue;
    if (other.carrier != 0 || other.uniqueId == 0) continue;
    // Planes of one formation fly close on purpose and do not veer from each other.
    if (other.formationKind != 0 && other.formationId != 0 && other.formationId == o.formationId) continue;
    int32_t a = AngleFromVector(dx, dy);
    int32_t slot = -1;
    // The angle is the map direction to the other plane, not relative to this one's heading. A
    // neighbour at 2048 gives a right veer and one at 500 a left veer. If the neighbour at 500
    // already veers left, no branch applies and the search goes on; at 3500 the last branch still
    // gives left.
    if (a > 1024 && a < 3072 && !VeersRight(s)) slot = PLANE_VEER_RIGHT;
    else if ((a < 1024 || (a > 3072 && a < 4096)) && !VeersLeft(s)) slot = PLANE_VEER_LEFT;
    else if (a > 1792 && a < 3840) slot = VeersLeft(s) ? PLANE_VEER_LEFT : PLANE_VEER_RIGHT;
    if (slot < 0) continue;
    o.phaseCounter2 = VEER_ANGLE;
    // Marks a short veer: the handler turns -1 into 48 on its first step.
    o.phaseCounter = -1;
    KeepHandler(u);
    InstallBehaviourHandler(u, HandlerIdOf(slot));
    return 1;
  }
  return 0;
}

int32_t AdjustFlightAltitude(int32_t u) {
  if (!IsLiveObject(u)) return 0;
  PlacementRecord& p = P(u);
  const ObjectRecord& o = O(u);
  if (p.altitude < 2 || RunsBehaviour(u, PLANE_TAKE_OFF) || RunsBehaviour(u, HELI_TAKE_OFF)) return 0;
  if (o.controlFlags & CONTROL_VERTICAL_MANOEUVRE) return 0;
  // Climbs 2 and sinks 4 a call, clamped so it does not overshoot: with a cruise altitude of 100,
  // both 99 and 103 become 100.
  if (p.altitude < o.cruiseAltitude) p.altitude = static_cast<int16_t>(std::min(o.cruiseAltitude, p.altitude + 2));
  else if (p.altitude > o.cruiseAltitude) p.altitude = static_cast<int16_t>(std::max(o.cruiseAltitude, p.altitude - 4));
  return 1;
}

int32_t Looping(int32_t u) {
  ObjectRecord& o = O(u);
  // Two loop steps run per call, so 128 steps take 64 calls and the 65th ends the loop. The
  // velocity that remains is the second step's.
  for (int32_t twice = 0; twice < 2; ++twice) {
    int32_t s = ++o.phaseCounter;
    if (s == 1) BeginLoop(u);
    P(u).bank = 0;
    if (s <= 128) {
      // False means the plane has crashed and been killed, so nothing more may be done with it.
      if (!LoopStep(u, s, false)) return 1;
      continue;
    }
    if (P(u).altitude < LOOP_CRASH_ALTITUDE) {
      CrashIntoGround(u);
      return 1;
    }
    P(u).pitch = 0;
    EndManoeuvre(u);
    return 1;
  }
  return 1;
}

// Three stages share phaseCounter: 1 to 64 is the climbing half loop, then the half roll adds 3 a
// step, and 512 marks the end. Both stages take 64 steps, two per call.
int32_t LoopAndFollow(int32_t u) {
  ObjectRecord& o = O(u);
  PlacementRecord& p = P(u);
  for (int32_t twice = 0; twice < 2; ++twice) {
    int32_t s = o.phaseCounter;
    if (s < 64) {
      s = ++o.phaseCounter;
      if (s == 1) {
        p.bank = 0;
        o.drawBank = 0;
        BeginLoop(u);
      }
      if (!LoopStep(u, s, true)) return 1;
      continue;
    }
    if (s >= 512 || (s > 128 && p.bank >= 2048)) {
      p.pitch = 0;
      o.drawPitch = 0;
      EndManoeuvre(u);
      return 1;
    }
    o.phaseCounter = s + 3;
    // The roll starts at bank 0 and adds 32 a step, so bank is 2016 after 63 steps. The 64th takes
    // the other branch, with phaseCounter at 256.
    if (p.bank < 2016 || o.phaseCounter < 128) {
      p.pitch = -2048;
      o.drawPitch = -2048;
      p.bank = static_cast<int16_t>(p.bank + 32);
      o.drawBank += 32;
      // Still inverted on the old heading, so the plane moves backwards along it.
      FlyAlongHeading(u, -1.0f);
    } else {
      o.phaseCounter = 512;
      p.pitch = 0;
      o.drawPitch = 0;
      // Inverted on the old heading equals upright on the opposite one, so pitch, bank and heading
      // change together. Speed factor -1 on the old heading is +1 on the new, and the flight path
      // does not jump. Bank goes from 2016 to -32.
      p.bank = static_cast<int16_t>(p.bank - 2048);
      o.drawBank -= 2048;
      p.heading = static_cast<int16_t>(NormaliseHeading(p.heading + 2048));
      o.drawHeading = p.heading;
      p.desiredHeading = p.heading;
      FlyAlongHeading(u);
    }
  }
  return 1;
}

int32_t RollAndFire(int32_t u) {
  ObjectRecord& o = O(u);
  PlacementRecord& p = P(u);
  // Any leftover bank is levelled first, 32 a call, and the roll's count waits: a bank of 100 goes
  // 68, 36, 4, 0.
  if (o.phaseCounter == 0 && p.bank != 0) {
    p.bank = static_cast<int16_t>(p.bank > 0 ? std::max(0, p.bank - 32) : std::min(0, p.bank + 32));
    FlyAlongHeading(u);
    return 1;
  }
  if (p.altitude < 50) p.altitude = static_cast<int16_t>(p.altitude + 10);
  // At 128 a step one full roll takes 32 steps, so the 128 steps make four rolls and end level.
  p.bank = static_cast<int16_t>((p.bank + 128) & 4095);
  int32_t s = ++o.phaseCounter;
  if (s >= 128) {
    p.pitch = p.bank = 0;
    // Read before HandBack clears it: a resumed handler continues with phaseCounter 1, a new
    // program step starts at 0.
    bool resumed = o.savedHandler != HANDLER_NONE;
    HandBack(u, HandlerIdOf(LOAD_NEXT_BEHAVIOUR_STEP));
    o.phaseCounter = resumed ? 1 : 0;
    o.phaseCounter2 = 0;
    return 1;
  }
  FlyAlongHeading(u);
  // Shots are possible on every fourth step of the first roll, at most eight. Each needs the next
  // move to bring the plane closer while leaving it more than 64 from the target, so it does not
  // fire once past.
  if (s >= 4 && s <= 32 && s % 4 == 0 && IsLiveObject(o.target)) {
    const PlacementRecord& t = P(o.target);
    float nx = p.x + o.velocityX - t.x, ny = p.y + o.velocityY - t.y;
    float cx = p.x - t.x, cy = p.y - t.y;
    float next = std::sqrt(nx * nx + ny * ny), now = std::sqrt(cx * cx + cy * cy);
    if (next < now && next > 64.0f) {
      ChooseWeaponForTarget(u);
      FireWeapon(u);
    }
  }
  return 1;
}

int32_t PlaneVeerLeft(int32_t u) { return Veer(u, 1); }
int32_t PlaneVeerRight(int32_t u) { return Veer(u, -1); }

int32_t RunAway(int32_t u) {
  ObjectRecord& o = O(u);
  // A unit that cannot move or has turned neutral drops its pursuer, which ends the flight below.
  if (o.maxSpeed <= 0.0f || P(u).side == SIDE_NEUTRAL) o.replacedBy = -1;
  int32_t f = o.replacedBy;
  // The pursuer counts only while it still targets this unit; the index test guards the array
  // reads after it.
  bool chasing = f >= 0 && IsLiveObject(f) && O(f).target == u && P(f).side != SIDE_NEUTRAL;
  if (chasing && WholeDistanceBetween(u, f) < RUN_AWAY_REACH) {
    FleeStep(u, f, true);
    return 1;
  }
  // Out of reach it drives on as it was; a pursuer gone or turned elsewhere
  // leaves it standing.
  if (!chasing) Stop(u);
  o.replacedBy = -1;
  bool resumes = o.savedHandler != HANDLER_NONE;
  HandBack(u, HANDLER_ADVANCE_PROGRAM);
  // The count survives only when the unit got out of reach and its old handler resumes, so that
  // handler can go on from where it was.
  if (!chasing || !resumes) o.phaseCounter = 0;
  return 1;
}

int32_t MoveAway(int32_t u) {
  ObjectRecord& o = O(u);
  int32_t t = o.target;
  auto back = [&]() {
    BehaviourHandlerId h = o.savedHandler;
    o.savedHandler = HANDLER_NONE;
    // An interrupted FIRE_ORDINANCE is not resumed; the program advances instead.
    if (h == HANDLER_NONE || h == HandlerIdOf(FIRE_ORDINANCE)) h = HANDLER_ADVANCE_PROGRAM;
    InstallBehaviourHandler(u, h);
    o.phaseCounter = 0;
    return 1;
  };
  if (!IsLiveObject(t) || P(t).side == SIDE_NEUTRAL) {
    Stop(u);
    return back();
  }
  int32_t d = WholeDistanceBetween(u, t);
  // phaseCounter2 holds the distance to gain, capped by MOVE_AWAY_REACH: with 400 there the unit
  // stops fleeing at 400. Being blocked or nearing the map edge also ends it.
  if (d < MOVE_AWAY_REACH && d < o.phaseCounter2 && !IsObjectOutsideMap(u, -20) && o.blockedTicks == 0) {
    FleeStep(u, t, false);
    if (P(u).altitude >= 1 && ManoeuvreKeyHeld() && IsSelected(u) &&
        (o.homeBehaviour == HOME_PLANE || ArmorClassOf(u) == ARMOR_STRIKE_CRAFT))
      ChooseDogfightManoeuvre(u);
    return 1;
  }
  return back();
}

int32_t FlyBullet(int32_t u) {
  ObjectRecord& o = O(u);
  // The velocity is not touched here, so the decoy keeps the one it was given. It moves for 48
  // calls, leaves a puff on every fourth (12 in all) and is removed on the 49th.
  if (o.phaseCounter >= BULLET_STEPS) {
    KillObject(u);
    return 1;
  }
  if (o.phaseCounter % 4 == 0) {
    const PlacementRecord& p = P(u);
    int32_t e = CreateEffect(FindResourceByName("SmokePuf"), TruncateWorldUnits(p.x), TruncateWorldUnits(p.y),
                             p.desiredHeading, PLAY_ANIMATION_FAST, o.drawAltitude, STATE_EFFECT);
    // Only a puff that was really created gets a velocity: a quarter of the decoy's, so it trails
    // behind.
    if (e > 0) {
      O(e).velocityX = o.velocityX * 0.25f;
      O(e).velocityY = o.velocityY * 0.25f;
      O(e).velocityZ = -4.0f;
    }
  }
  ++o.phaseCounter;
  return 1;
}

int32_t GlideToRestPoint(int32_t u) {
  ObjectRecord& o = O(u);
  const PlacementRecord& p = P(u);
  float dx = static_cast<float>(o.targetX) - p.x, dy = static_cast<float>(o.targetY) - p.y;
  // Compared as squares, which spares the root. The reach is strict: at exactly 33 the unit still
  // glides on.
  if (dx * dx + dy * dy < static_cast<float>(REST_POINT_REACH * REST_POINT_REACH)) {
    KillObject(u);
    return 1;
  }
  SetDesiredHeading(u, dx, dy);
  TurnTowardDesiredHeading(u);
  bool turning = p.altitude < 2 && p.heading != p.desiredHeading;
  FlyAlongHeading(u, turning ? 1.0f / 3.0f : 1.0f);
  return 1;
}

int32_t CoastAlongHeading(int32_t u) {
  ObjectRecord& o = O(u);
  ++o.phaseCounter;
  // A unit that cannot move coasts no distance at all.
  float steps = o.maxSpeed > 0.0f ? 128.0f / o.maxSpeed : 0.0f;
  if (static_cast<float>(o.phaseCounter) <= steps) {
    FlyAlongHeading(u);
    return 1;
  }
  // Reset before the program advances, so the next step does not inherit the coast's count. A
  // ground unit is halted, while an aircraft keeps its velocity.
  o.phaseCounter = 0;
  o.pathAllowance = 1;
  if (P(u).altitude < 1) Stop(u);
  return AdvanceBehaviourProgram(u);
}
