/*
 * Sorts selected units into formation groups, gives each member a slot around a leader and steers
 * members to their slots, in single-player games only. SetFormation hands out group ids,
 * LayOutFormations picks leaders and computes slot positions, and FollowFormation sets the
 * velocity towards them. They share the formation fields of the object record. There formationRank
 * carries the state: -1 marked for grouping, 0 awaiting layout, 1 leader, 2 and up a member. A
 * unit needs a layout before it can follow.
 */
#include "formations.h"

#include <cmath>

#include "net/net_services.h"
#include "platform/angles.h"
#include "platform/memory.h"
#include "platform/graphics/targa.h"
#include "units/motion/heading_control.h"
#include "units/motion/travel_moves.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/orders/issue_order.h"
#include "world/paths/line_tests.h"
#include "world/orders/order_codes.h"
#include "world/paths/path_following.h"
#include "world/orders/selection.h"
#include "world/unit_motion.h"
#include "world/unit_queries.h"
#include "world/world_trace.h"
#include "world/objects/world_units.h"

// Names, icon files and loaded icons are all indexed by formation kind, so their order must match
// the FORMATION_ constants.
const char kFormationNames[FORMATION_KINDS][FORMATION_NAME_SIZE] = {
    "None", "Follow", "Group", "Column", "3 Abreast", "5 Abreast", "Wing", "Inverted Wing",
};
const char* const kFormationIconFiles[FORMATION_KINDS] = {
    "data\\cmdicons\\blank.tga",   "data\\cmdicons\\follform.tga", "data\\cmdicons\\tight.tga",
    "data\\cmdicons\\column.tga",  "data\\cmdicons\\abrest3.tga",  "data\\cmdicons\\abrest5.tga",
    "data\\cmdicons\\wing.tga",    "data\\cmdicons\\invwing.tga",
};
ImageRecord gFormationIcons[FORMATION_KINDS];
const int32_t gFormationMenuRows[FORMATION_MENU_ROWS][FORMATION_MENU_COLUMNS] = {
    {FORMATION_NONE, FORMATION_FOLLOW, FORMATION_ABREAST_3, FORMATION_WING},
    {FORMATION_NONE, FORMATION_FOLLOW, FORMATION_GROUP, FORMATION_ABREAST_3},
    {FORMATION_NONE, FORMATION_ABREAST_5, FORMATION_WING, FORMATION_INVERTED_WING},
};
int32_t gFormationCategory = 0;
int32_t gFormationMenuOpen = 0;
int32_t gCurrentFormation = 0;
// Runs within FORMATION_GROUP_MASK and skips 0 when it wraps, because a formationId of 0 means no
// group.
uint32_t gFormationGroupCounter = 0;
// Scratch list for one group at a time: LayOutFormations fills it with the leader at index 0, and
// PlaceMembers uses the index as the slot number.
int32_t gFormationMembers[OBJECT_SLOTS];

namespace {

// A full turn is 4096 angle units, so a ring step of 512 is 45 degrees and eight of them close the
// ring.
constexpr int32_t QUARTER_TURN = 1024;
constexpr int32_t HALF_TURN = 2048;
constexpr int32_t RING_STEP = 512;
constexpr int32_t RING_SIZE = 8;
constexpr int32_t WING_SIZE = 7;
// The three station limits are multiples of the unit's own speed. At speed 10 a unit has arrived
// within 11, drifts below 15, hurries a little from 15 and hurries most from 20.
constexpr float STATION_REACHED = 1.1f;
constexpr float STATION_CLOSE = 1.5f;
constexpr float STATION_FAR = 2.0f;
constexpr float SPEED_FAR = 1.6f;
constexpr float SPEED_CLOSE = 1.2f;
constexpr float DRIFT_SPEED = 0.8f;
constexpr float ATTACK_STATION_MIN = 32.0f;

bool SinglePlayerGame() { return gNetMode == 0; }

bool Runs(int32_t obj, int32_t slot) { return gObjects[obj].behaviourHandler == HandlerIdOf(slot); }
bool HandlerIs(BehaviourHandlerId h, int32_t slot) { return h == HandlerIdOf(slot); }

// Adds to x and y instead of setting them, so that calls can be chained to combine sideways and
// backward steps. The sine is subtracted because y falls as the angle grows from 0 to a quarter
// turn. The shared current angle is changed on the way.
void Along(int32_t angle, float d, float* x, float* y) {
  SetCurrentAngle(angle);
  *x += std::cos(gCurrentAngleRadians) * d;
  *y -= std::sin(gCurrentAngleRadians) * d;
}

// What leaders and members have in common: a unit that is free to keep
// station (not carried, no target, not taxiing or launching).
bool MayKeepStation(int32_t s) {
  const ObjectRecord& o = gObjects[s];
  return o.resourceIndex > 0 && o.carrier == 0 && o.target < 1 && IsAircraftBusy(s) == 0 && !IsAircraftLaunching(s);
}

bool IsAwaitingLayout(int32_t s) {
  const ObjectRecord& o = gObjects[s];
  return o.formationKind != 0 && o.formationId != 0 && o.formationRank == 0 && MayKeepStation(s);
}

float FootprintRadius(int32_t s) {
  float r = gObjects[s].length;
  if (IsAircraft(s) && r < FORMATION_AIRCRAFT_RADIUS) r = FORMATION_AIRCRAFT_RADIUS;
  return r;
}

// The wing's side slots: k = 1, 1, 2, 2, 3, 3 for m = 1..6, odd m on the
// h-1024 side.
void WingSide(int32_t m, float s, int32_t h, float* x, float* y, float* k) {
  *k = static_cast<float>((m + 1) / 2);
  // For m = 3 this gives k = 2, two spacings out on the h-1024 side.
  Along(m % 2 == 1 ? h - QUARTER_TURN : h + QUARTER_TURN, *k * s, x, y);
}

// One spacing serves the whole group and comes from its largest member, so big units do not
// overlap small ones' slots. The minimum radius for aircraft is applied to the leader only; the
// others count with their plain length. Slot 0 has no offset, so the leader's slot is its own
// position.
void PlaceMembers(int32_t count, int32_t leader) {
  const ObjectRecord& l = gObjects[leader];
  const PlacementRecord& lp = gPlacements[leader];
  float px = static_cast<float>(TruncateWorldUnits(lp.x)), py = static_cast<float>(TruncateWorldUnits(lp.y));
  float radius = 0.0f;
  for (int32_t i = 0; i < count; ++i) {
    float r = i == 0 ? FootprintRadius(leader) : gObjects[gFormationMembers[i]].length;
    if (r > radius) radius = r;
  }
  float spacing = FORMATION_SPACING * radius;
  for (int32_t i = 0; i < count; ++i) {
    float dx = 0.0f, dy = 0.0f;
    FormationSlotOffset(l.formationKind, i, spacing, lp.heading, &dx, &dy);
    ObjectRecord& m = gObjects[gFormationMembers[i]];
    m.formationX = TruncateWorldUnits(px + dx);
    m.formationY = TruncateWorldUnits(py + dy);
  }
}

// A member's goal follows its slot while the leader is not on its way itself.
void AimAtSlot(int32_t unit) {
  ObjectRecord& o = gObjects[unit];
  o.destinationX = o.targetX = o.formationX;
  o.destinationY = o.targetY = o.formationY;
}

// Whether a busy member (or one of a Follow formation) keeps station this
// tick, by what it is doing; false leaves the unit to its handler.
bool BusyMemberKeepsStation(int32_t unit, int32_t leader) {
  ObjectRecord& o = gObjects[unit];
  BehaviourHandlerId lh = gObjects[leader].behaviourHandler;
  bool leaderOnPath = HandlerIs(lh, FOLLOW_PATH_BEHAVIOUR);
  if (Runs(unit, MOVE_TO_TARGET)) {
    // A unit moving to attack returns to station only when it is farther from its slot than half
    // its weapon range, at least 32. A range of 300 allows 150; a range of 40 would allow 20 and
    // is raised to 32.
    float reach = static_cast<float>(o.weaponRange / 2);
    if (reach < ATTACK_STATION_MIN) reach = ATTACK_STATION_MIN;
    float dx = static_cast<float>(o.formationX) - gPlacements[unit].x;
    float dy = static_cast<float>(o.formationY) - gPlacements[unit].y;
    return std::sqrt(dx * dx + dy * dy) > reach;
  }
  bool leaderIdle = IsGroundUnitWaiting(leader);
  if (Runs(unit, GO_TO_LOCATION)) {
    // The goal is moved to the slot only while the leader stands waiting. In either case the
    // member keeps station.
    if (leaderIdle && !HandlerIs(lh, GO_TO_LOCATION) && !leaderOnPath) AimAtSlot(unit);
    return true;
  }
  if (Runs(unit, PATROL_AROUND) || Runs(unit, TO_BASE)) {
    // Units with home behaviour 1 keep the destination they have, though they still hold station.
    if (leaderIdle && lh != o.behaviourHandler && !leaderOnPath && o.homeBehaviour != 1) AimAtSlot(unit);
    return true;
  }
  if (Runs(unit, TO_BASE_2)) {
    if (leaderIdle && !HandlerIs(lh, TO_BASE) && !leaderOnPath && o.homeBehaviour != 1) AimAtSlot(unit);
    return true;
  }
  return false;
}

}  // namespace

void FormationSlotOffset(int32_t kind, int32_t i, float s, int32_t h, float* dx, float* dy) {
  *dx = *dy = 0.0f;
  // The leader, index 0, stays at offset zero in every kind.
  if (i < 1) return;
  float k = 0.0f;
  switch (kind) {
    case FORMATION_FOLLOW:
    case FORMATION_COLUMN:
      Along(h + HALF_TURN, static_cast<float>(i) * s, dx, dy);
      return;
    case FORMATION_GROUP:
      // Slots 1 to 8 surround the leader, starting straight ahead. Slot 9 is straight ahead again
      // but two spacings out, as the second ring begins.
      Along(h + ((i - 1) % RING_SIZE) * RING_STEP, static_cast<float>((i - 1) / RING_SIZE + 1) * s, dx, dy);
      return;
    case FORMATION_ABREAST_3:
      if (i <= 2) {
        Along(i == 1 ? h - QUARTER_TURN : h + QUARTER_TURN, s, dx, dy);
        return;
      }
      // Later rows are counted from the h-1024 end: step to that end, across by i % 3, then back
      // by i / 3. Slot 3 lies behind slot 1, slot 4 behind the leader and slot 5 behind slot 2.
      Along(h - QUARTER_TURN, s, dx, dy);
      Along(h + QUARTER_TURN, static_cast<float>(i % 3) * s, dx, dy);
      Along(h + HALF_TURN, static_cast<float>(i / 3) * s, dx, dy);
      return;
    case FORMATION_ABREAST_5:
      if (i <= 4) {
        Along(i % 2 == 1 ? h - QUARTER_TURN : h + QUARTER_TURN, static_cast<float>((i + 1) / 2) * s, dx, dy);
        return;
      }
      // The same with rows of five, whose end is two spacings out. Slot 7 goes two out and two
      // back across, ending one row behind the leader.
      Along(h - QUARTER_TURN, 2.0f * s, dx, dy);
      Along(h + QUARTER_TURN, static_cast<float>(i % 5) * s, dx, dy);
      Along(h + HALF_TURN, static_cast<float>(i / 5) * s, dx, dy);
      return;
    case FORMATION_WING:
    case FORMATION_INVERTED_WING: {
      // Each seven slots form one wing, r spacings behind the first. Slot 7 lies one spacing
      // behind the leader. Slot 8 is one spacing to the side and 1 1/3 back in a wing, but 2/3
      // back in an inverted wing.
      int32_t r = i / WING_SIZE, m = i % WING_SIZE;
      if (m == 0) {
        Along(h + HALF_TURN, static_cast<float>(r) * s, dx, dy);
        return;
      }
      WingSide(m, s, h, dx, dy, &k);
      // A real third: each side step lies a third of a spacing back (or forward).
      if (kind == FORMATION_WING) {
        Along(h + HALF_TURN, (static_cast<float>(r) + k / 3.0f) * s, dx, dy);
      } else {
        Along(h + HALF_TURN, static_cast<float>(r) * s, dx, dy);
        Along(h, k / 3.0f * s, dx, dy);
      }
      return;
    }
    default:
      return;
  }
}

void LoadFormationIcons() {
  for (int32_t k = 0; k < FORMATION_KINDS; ++k) {
    ImageRecord& icon = gFormationIcons[k];
    // Frees the pixels of an earlier load, so calling this again does not leak. The record is then
    // emptied, so an icon whose file is missing keeps no stale pointer.
    if (icon.pixels != nullptr) FreeMemory(icon.pixels);
    icon = ImageRecord{};
    // A missing icon leaves its place in the menu empty.
    if (TargaFileExists(kFormationIconFiles[k]) != 0) LoadTarga(kFormationIconFiles[k], &icon);
  }
}

void FreeFormationIcons() {
  for (ImageRecord& icon : gFormationIcons) {
    if (icon.pixels != nullptr) FreeMemory(icon.pixels);
    // Without the reset, a second call or a later LoadFormationIcons would free the same pixels
    // twice.
    icon.pixels = nullptr;
  }
}

// Answers 1 for land units only, 2 for aircraft only, and 0 for a mix, for ships or for no
// selection. SetFormation forms no groups on 0.
int32_t GetFormationCategory() {
  int32_t land = 0, sea = 0, air = 0;
  for (int32_t s = FirstDynamicSlot(); s < ObjectLoopEnd(); ++s) {
    if (gObjects[s].selectionMark < 1) continue;
    const ResourceRecord* r = ClassRecordOfObject(s);
    if (r == nullptr) continue;
    if (r->type == RESOURCE_LAND || r->type == RESOURCE_SPECOPS) ++land;
    else if (r->type == RESOURCE_SEA) ++sea;
    else if (r->type == RESOURCE_AIR) ++air;
  }
  if (land > 0 && sea == 0 && air == 0) return 1;
  if (air > 0 && land == 0 && sea == 0) return 2;
  return 0;
}

void SetFormation(int32_t kind) {
  int32_t first = FirstDynamicSlot(), end = ObjectLoopEnd();
  for (int32_t s = first; s < end; ++s)
    if (gObjects[s].selectionMark > 0) gObjects[s].formationRank = -1;
  if (!SinglePlayerGame() || GetFormationCategory() == 0) return;
  // Each pass builds one group around the first unit still marked -1. Two unit types with clear
  // lines between their members take two passes, and a third that takes nobody ends the loop.
  for (bool took = true; took && first < end;) {
    took = false;
    gFormationGroupCounter = (gFormationGroupCounter + 1) & FORMATION_GROUP_MASK;
    if (gFormationGroupCounter == 0) gFormationGroupCounter = 1;
    int32_t lead = -1;
    for (int32_t s = first; s < end; ++s) {
      ObjectRecord& o = gObjects[s];
      if (o.resourceIndex <= 0 || o.selectionMark < 1 || o.formationRank != -1) continue;
      if (lead >= 0) {
        const ObjectRecord& l = gObjects[lead];
        // Members must share the leader's type and top speed.
        if (o.resourceIndex != l.resourceIndex || o.maxSpeed != l.maxSpeed) continue;
        // A ground unit that cannot reach the lead in a straight line is left for a later pass, so
        // units on two sides of an obstacle become separate groups. Aircraft skip this test.
        if (!IsAircraft(s) && IsLineBlockedForUnit(s, 0, gPlacements[s].x, gPlacements[s].y, gPlacements[lead].x,
                                                   gPlacements[lead].y) != 0)
          continue;
      } else {
        lead = s;
      }
      o.formationKind = kind;
      o.formationRank = 0;
      o.formationId = static_cast<int32_t>(gFormationGroupCounter);
      gCurrentFormation = kind;
      took = true;
    }
  }
  // With kind 0 the units are released: layout and following both refuse a formationKind of 0.
  if (kind == FORMATION_NONE) return;
  LayOutFormations();
  // Kinds below FORMATION_GROUP get no move orders; their members fall in through FollowFormation.
  if (kind < FORMATION_GROUP) return;
  for (int32_t s = first; s < end; ++s) {
    ObjectRecord& o = gObjects[s];
    if (o.selectionMark <= 0 || !IsGroundUnitWaiting(s) || o.formationRank < 1) continue;
    IssueOrder(s, o.formationX, o.formationY, 0, ORDER_MOVE);
    // The rank goes back to 0 after the order so that the next layout takes the unit up again and
    // computes its slot anew.
    o.formationRank = 0;
  }
}

void LayOutFormations() {
  TraceWorldStep("LayOutFormations");
  if (!SinglePlayerGame()) return;
  // The units waiting to be laid out, in slot order. A leader takes every
  // later one of its side, kind and group, so each group is one walk over
  // this short list rather than over the whole table.
  static int32_t waiting[OBJECT_SLOTS];
  int32_t n = 0;
  for (int32_t s = FirstDynamicSlot(); s < ObjectLoopEnd(); ++s)
    if (IsAwaitingLayout(s)) waiting[n++] = s;
  for (int32_t a = 0; a < n; ++a) {
    int32_t leader = waiting[a];
    if (leader < 0) continue;
    ObjectRecord& l = gObjects[leader];
    uint8_t side = gPlacements[leader].side;
    if (side == SIDE_NEUTRAL) continue;
    // The leader is the lowest slot of its group, since the list is in slot order. Members found
    // after it get ranks 2, 3 and so on.
    l.formationRank = 1;
    int32_t count = 0;
    gFormationMembers[count++] = leader;
    for (int32_t b = a + 1; b < n; ++b) {
      int32_t s = waiting[b];
      if (s < 0) continue;
      ObjectRecord& m = gObjects[s];
      if (gPlacements[s].side != side || m.formationKind != l.formationKind || m.formationId != l.formationId) continue;
      m.formationRank = count + 1;
      m.formationLeader = leader;
      gFormationMembers[count++] = s;
      // Removes the unit from the list, so it can neither join another group nor become a leader
      // further on.
      waiting[b] = -1;
    }
    // A unit alone has nobody to lead. Rank 0 keeps it in line for the next layout, where others
    // may have joined.
    if (count == 1) {
      l.formationRank = 0;
      l.formationLeader = 0;
      continue;
    }
    if (l.selectionMark > 0 && gMultiSelection != 0) gCurrentFormation = l.formationKind;
    PlaceMembers(count, leader);
  }
}

// Answers true when it has set the unit's velocity for this tick. Leaders, units on a path and
// units whose leader is gone get false.
bool FollowFormation(int32_t unit) {
  if (!SinglePlayerGame() || !IsLiveObject(unit)) return false;
  ObjectRecord& o = gObjects[unit];
  if (o.formationKind == 0 || o.formationId == 0 || o.formationRank < 2 || Runs(unit, FOLLOW_PATH_BEHAVIOUR))
    return false;
  int32_t leader = o.formationLeader;
  if (leader < FirstDynamicSlot() || leader >= ObjectLoopEnd() || !IsLiveObject(leader)) return false;
  // A waiting unit goes to its slot without further question. A busy one, and any member of a
  // Follow formation, must first pass BusyMemberKeepsStation.
  if ((!IsGroundUnitWaiting(unit) || o.formationKind == FORMATION_FOLLOW) && !BusyMemberKeepsStation(unit, leader))
    return false;
  PlacementRecord& p = gPlacements[unit];
  if (IsAircraft(unit) && p.altitude != o.cruiseAltitude) AdjustFlightAltitude(unit);
  float dx = static_cast<float>(o.formationX) - p.x, dy = static_cast<float>(o.formationY) - p.y;
  float d = std::sqrt(dx * dx + dy * dy);
  // Close enough counts as arrived; without this margin a unit would overshoot its slot and turn
  // back again and again.
  if (d <= STATION_REACHED * o.speed) return false;
  if (dx != 0.0f || dy != 0.0f) SetDesiredHeading(unit, dx, dy);
  RotateTurretToTarget(unit, 0);
  TurnTowardDesiredHeading(unit);
  if (d > 0.0f) {
    dx /= d;
    dy /= d;
  }
  float v = o.speed;
  // At speed 10, a unit 25 away moves at 16, one 17 away at 12, and one 12 away drifts. In a
  // Follow formation, or while the leader follows a path, the unit keeps its own speed and does
  // not drift.
  if (o.formationKind != FORMATION_FOLLOW && !Runs(leader, FOLLOW_PATH_BEHAVIOUR)) {
    if (d >= STATION_FAR * o.speed) {
      v = SPEED_FAR * o.speed;
    } else if (d >= STATION_CLOSE * o.speed) {
      v = SPEED_CLOSE * o.speed;
    } else {
      // Nearly on station: drift onto the slot with the leader's heading.
      p.heading = gPlacements[leader].heading;
      float f = leader == unit ? 1.0f : DRIFT_SPEED;
      // dx and dy have length 1 here, so the drift is slow whatever the unit's speed, and it may
      // go sideways or backwards to the heading.
      o.velocityX = dx * f;
      o.velocityY = dy * f;
      return true;
    }
  }
  // The unit moves along the heading it has turned to so far, not straight at the slot, so it
  // approaches in a curve while still turning.
  SetCurrentAngle(p.heading);
  o.velocityX = std::cos(gCurrentAngleRadians) * v;
  o.velocityY = -std::sin(gCurrentAngleRadians) * v;
  return true;
}

// Unlike FollowFormation this accepts the leader too, as rank 1 is enough. The unit must also be
// waiting or running one of the five movement behaviours; otherwise the answer is 0 even with a
// valid rank.
int32_t IsFormationMember(int32_t unit) {
  if (!SinglePlayerGame() || !IsLiveObject(unit)) return 0;
  const ObjectRecord& o = gObjects[unit];
  if (o.formationKind == 0 || o.formationId == 0 || o.formationRank < 1) return 0;
  bool moving = Runs(unit, TO_BASE_2) || Runs(unit, GO_TO_LOCATION) || Runs(unit, TO_BASE) ||
                Runs(unit, MOVE_TO_TARGET) || Runs(unit, PATROL_AROUND);
  return IsGroundUnitWaiting(unit) || moving ? 1 : 0;
}
