// Aircraft on their bases: waiting (taxiing to the parking place, repairs,
// defending the field), the take-off of planes (the taxi to the runway start,
// the roll, the climb; or the catapult of a carrier) and helicopters (the
// vertical climb), and the landing installed by the landing request (the two
// approach legs, touch-down, rollout and parking). Runway use goes through
// the reservation table (units/air/runway_slots.cpp).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "mission/scripts/vada_links.h"
#include "net/net_services.h"
#include "platform/angles.h"
#include "platform/sound/sound_cues.h"
#include "render/view_transform.h"
#include "aircraft.h"
#include "units/behaviour_program.h"
#include "units/combat/effect_objects.h"
#include "units/combat/engagement.h"
#include "flight.h"
#include "units/motion/heading_control.h"
#include "units/motion/proximity.h"
#include "runway_slots.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/air_parks.h"
#include "world/behaviour_table.h"
#include "world/orders/issue_order.h"
#include "world/map/map_bounds.h"
#include "world/objects/object_remove.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_lists.h"
#include "world/map/terrain_query.h"
#include "world/unit_motion.h"
#include "world/world_tick.h"

namespace {

constexpr uint8_t HOME_PLANE = 1;
constexpr uint8_t HOME_HELICOPTER = 2;
constexpr int32_t ARMOR_JUMP_JET = 10;
constexpr int32_t ARMOR_DECK_CARRIER = 22;  // a carrier whose helicopters stand on the deck
constexpr uint32_t FLAG_PARKED = 0x200;
constexpr uint32_t FLAG_SUPPLY_RUN = 0x800;
constexpr int32_t CUE_JET_TAKE_OFF = 12;
constexpr int32_t CUE_HELI_TAKE_OFF = 13;
constexpr int32_t CUE_JET_LANDING = 34;
constexpr int32_t CUE_JUMP_JET = 38;
constexpr int32_t CUE_SPLASH = 39;
constexpr int32_t LANDING_SEARCH_RADIUS = 640;
constexpr int32_t TOUCHDOWN_SEARCH_RADIUS = 64;
constexpr float RUNWAY_START = 204.0f;  // from the base along its desired heading
constexpr float RUNWAY_LENGTH = 128.0f;
constexpr float TAXI_SPEED = 6.0f;
constexpr int32_t PARKING_TURN = 32;
// phaseCounter steps of PlaneTakeOff: 64 to 119 the roll, 120 to 183 the climb, 184 the end.
// HeliTakeOff shares 64 as the start of its climb.
constexpr int32_t ROLL_START = 64;
constexpr int32_t CLIMB_START = 120;
constexpr int32_t TAKE_OFF_END = 184;
constexpr int32_t HELI_FORWARD = 128;
constexpr int32_t HELI_END = 160;
constexpr int32_t ROLLOUT_END = 64;
constexpr int32_t MAP_EDGE = 10;

ObjectRecord& O(int32_t u) { return gObjects[u]; }
PlacementRecord& P(int32_t u) { return gPlacements[u]; }

bool IsPlane(int32_t u) { return O(u).homeBehaviour == HOME_PLANE; }

// Sets the shared current angle as a side effect. World y runs against the angle's sine, hence the
// minus; Ahead uses the same convention.
void Fly(int32_t u, int32_t heading, float v) {
  SetCurrentAngle(heading);
  O(u).velocityX = std::cos(gCurrentAngleRadians) * v;
  O(u).velocityY = -std::sin(gCurrentAngleRadians) * v;
}

void StopHorizontal(int32_t u) { O(u).velocityX = O(u).velocityY = 0.0f; }

void StopAll(int32_t u) {
  StopHorizontal(u);
  O(u).velocityZ = 0.0f;
}

struct Point {
  float x, y;
};

Point Ahead(float x, float y, int32_t heading, float r) {
  SetCurrentAngle(heading);
  return {x + std::cos(gCurrentAngleRadians) * r, y - std::sin(gCurrentAngleRadians) * r};
}

float DistanceTo(int32_t u, float x, float y) {
  const float dx = x - P(u).x, dy = y - P(u).y;
  return std::sqrt(dx * dx + dy * dy);
}

// Both sides are wrapped first, since equal directions may be stored a full turn apart.
bool Faces(int32_t u) { return WrapAngle(P(u).heading) == WrapAngle(P(u).desiredHeading); }

// The carrier an aircraft belongs to, or -1.
int32_t AssignedCarrier(int32_t u) {
  // assignedTransport holds the slot plus one, 0 meaning none. A dead slot or the aircraft itself
  // also counts as no carrier, and callers then take the land-base path.
  if (O(u).assignedTransport == 0) return -1;
  const int32_t c = SlotFromIndexPlusOne(O(u).assignedTransport);
  return IsLiveObject(c) && c != u ? c : -1;
}

// The jet's own cue, unless the type's move sound played instead.
void TakeOffCue(int32_t u, int32_t cue) {
  if (PlayMoveSoundWhenStill(u) != 0) return;
  PlaySoundCueAt(cue, static_cast<int32_t>(P(u).x), static_cast<int32_t>(P(u).y));
}

int32_t Puff(int32_t u, int32_t handlerSlot, int32_t altitude, float scale) {
  const int32_t e = CreateEffect(FindResourceByName("SmokePuf"), static_cast<int32_t>(P(u).x),
                                 static_cast<int32_t>(P(u).y), P(u).heading, handlerSlot, altitude, STATE_EFFECT);
  if (e > 0) O(e).scale = scale;
  return e;
}

void GrowScale(int32_t u) { O(u).scale = std::min(O(u).scale + 0.05f, 1.0f); }

void EndProgram(int32_t u) {
  O(u).programCursor = 0;
  O(u).behaviourProgram[0] = PROGRAM_END;
}

// The end of a take-off: the program goes on, the aircraft flies on.
int32_t HandOver(int32_t u) {
  ObjectRecord& o = O(u);
  o.phaseCounter = 0;
  InstallBehaviourHandler(u, HANDLER_ADVANCE_PROGRAM);
  Fly(u, P(u).heading, o.speed);
  o.homeBase = 0;
  return 1;
}

// Leaves the carrier's deck at the catapult point.
void Catapult(int32_t u, int32_t c) {
  ObjectRecord& o = O(u);
  PlacementRecord& p = P(u);
  const PlacementRecord& cp = P(c);
  const ObjectRecord& co = O(c);
  o.carrier = 0;
  // The deck point in the carrier's own axes, turned by its attitude into a world offset.
  float x = -160.0f, y = 10.0f, z = -30.0f;
  TransformOffsetToView(&x, &y, &z, cp.pitch, cp.heading, cp.bank);
  p.x = cp.x + x;
  p.y = cp.y + y;
  // The same deck point again, this time turned by the carrier's drawing angles, because cellX and
  // cellY are kept apart from the world position.
  float dx = -160.0f, dy = 10.0f, dz = -30.0f;
  TransformOffsetToView(&dx, &dy, &dz, static_cast<int16_t>(co.drawPitch), static_cast<int16_t>(co.drawHeading),
                        static_cast<int16_t>(co.drawBank));
  o.cellX = co.cellX + static_cast<int32_t>(dx);
  o.cellY = co.cellY + static_cast<int32_t>(dy);
  const int32_t h = NormaliseHeading(cp.heading + 128);
  p.heading = static_cast<int16_t>(h);
  p.desiredHeading = h;
  o.drawHeading = h;
  const int32_t e = Puff(u, PLAY_EFFECT_ONCE, o.drawAltitude, 2.5f);
  if (e > 0) {
    SetCurrentAngle(h);
    // The signs are the reverse of Fly's, so the smoke drifts backward from the aircraft.
    O(e).velocityX = -std::cos(gCurrentAngleRadians) * 10.0f;
    O(e).velocityY = std::sin(gCurrentAngleRadians) * 10.0f;
  }
  // Enters the roll near its end: 110, then 116, and 122 is already in the climb, so two roll
  // ticks replace the ten of a runway start. Carrier 0 and altitude 3 keep PlaneTakeOff from
  // launching it again next tick.
  o.phaseCounter = 110;
  o.drawAltitude = 3;
  p.altitude = 3;
  o.medium = 0;
  TakeOffCue(u, CUE_JET_TAKE_OFF);
}

// The taxi from a land base to its runway start and the line-up; false
// while the tick ends there (waiting, taxiing, lining up).
bool TaxiToRunway(int32_t u, int32_t b) {
  ObjectRecord& o = O(u);
  PlacementRecord& p = P(u);
  const PlacementRecord& bp = P(b);
  o.homeBase = IndexPlusOne(b);
  o.speed = TAXI_SPEED;
  const Point start = Ahead(bp.x, bp.y, bp.desiredHeading, RUNWAY_START);
  // Asked again every tick; until the slot is given the plane stands still.
  if (ReserveRunwaySlot(u, b) == 0) {
    StopAll(u);
    return false;
  }
  const float d = DistanceTo(u, start.x, start.y);
  if (d > o.speed) {
    SetDesiredHeadingToward(u, static_cast<int32_t>(start.x), static_cast<int32_t>(start.y));
    const bool still = o.velocityX == 0.0f && o.velocityY == 0.0f;
    // A standing plane more than 16 units off turns on the spot until it faces the start point; a
    // moving or nearer one turns while it rolls.
    if (still && d > 16.0f && !Faces(u)) {
      TurnTowardDesiredHeading(u);
      StopHorizontal(u);
      o.speed = o.maxSpeed;  // the next tick sets the taxi speed again
      return false;
    }
    TurnTowardDesiredHeading(u);
    Fly(u, p.heading, o.speed);
    return false;
  }
  p.x = start.x;
  p.y = start.y;
  StopHorizontal(u);
  o.speed = o.maxSpeed;
  const Point runway = Ahead(start.x, start.y, bp.heading, RUNWAY_LENGTH);
  o.runwayPointX = static_cast<int32_t>(runway.x);
  o.runwayPointY = static_cast<int32_t>(runway.y);
  // Lining up takes as many ticks as the turn needs, and only then is the answer true. LandAtBase
  // reads the same runway point as the destination of an aircraft that has landed.
  SetDesiredHeadingToward(u, o.runwayPointX, o.runwayPointY);
  TurnTowardDesiredHeading(u);
  if (!Faces(u)) return false;
  p.altitude = 1;
  o.drawAltitude = 1;
  return true;
}

void Park(int32_t u) {
  ObjectRecord& o = O(u);
  // While this flag is set PlaneWaiting returns early; LandAtBase clears it on each approach.
  o.flags |= FLAG_PARKED;
  StopHorizontal(u);
  RemoveFromOrderLists(u);
  EndProgram(u);
}

// The heading moves numerically toward the desired one, 32 a tick.
void TurnToParking(int32_t u) {
  PlacementRecord& p = P(u);
  const int32_t want = p.desiredHeading;
  int32_t h = p.heading;
  // min and max stop the turn exactly on the goal: from 100 to 150 goes 132, then 150.
  if (h < want)
    h = std::min(h + PARKING_TURN, want);
  else if (h > want)
    h = std::max(h - PARKING_TURN, want);
  p.heading = static_cast<int16_t>(h);
}

// Slow repairs on the ground, then the plane stands and defends its field.
void StandOnField(int32_t u) {
  ObjectRecord& o = O(u);
  PlacementRecord& p = P(u);
  // Repairs one point a tick, outside network games only. With 10 points per stage, stage 2 with
  // no points left becomes stage 1 with 9 points, and once those are gone stage 0 with 0.
  if (gNetMode == 0 && o.damagePoints != 0) {
    --o.damagePoints;
  } else if (gNetMode == 0 && o.damageStage != 0) {
    --o.damageStage;
    o.damagePoints = o.damageStage > 0 ? std::max(o.pointsPerStage - 1, 0) : 0;
  }
  StopAll(u);
  p.altitude = 0;
  o.phaseCounter = 0;
  OrderAttackOnNearbyEnemies(u);
}

// A supply aircraft that has landed delivers its load and is sent home.
void UnloadSupplies(int32_t u) {
  ObjectRecord& o = O(u);
  if (gNetMode != 0 && P(u).side != 1) return;  // another machine's aircraft only stops
  if (P(u).side == 1) {
    const ResourceRecord* r = ClassRecordOfObject(u);
    // Computed in 64 bits so that neither the product nor the sum overflows: 100 supplies with
    // option 2 give 300.
    const int64_t load = static_cast<int64_t>(r != nullptr ? r->supplies : 0) * (VadaSupplyAmountOption() + 1);
    // A stock already at or above the cap is left as it is; otherwise 900 plus 250 under a cap of
    // 1000 gives 1000.
    if (gSideSupply[0] < gSupplyCap[0]) {
      gSideSupply[0] = static_cast<int32_t>(std::min<int64_t>(gSideSupply[0] + load, gSupplyCap[0]));
    }
  }
  RemoveFromOrderLists(u);
  SetTargetToHome(u);
  o.phaseCounter = 0;
  o.behaviourHandler = HANDLER_NONE;
  IssueOrderNow(u, o.homeX, o.homeY, -1, ORDER_RETURN_TO_BASE);
}

}  // namespace

// Called every tick until HandOver. The plane first gets a runway or deck slot, then rolls and
// climbs; phaseCounter carries the progress between calls, and reaching the cruise altitude ends
// the take-off early.
int32_t PlaneTakeOff(int32_t u) {
  if (!IsLiveObject(u)) return 1;
  ObjectRecord& o = O(u);
  PlacementRecord& p = P(u);
  const ResourceRecord* r = ClassRecordOfObject(u);
  o.cruiseAltitude = 64 * o.altDelta;
  o.visibility = r != nullptr ? r->stealthFactor : o.visibility;
  const int32_t c = AssignedCarrier(u);
  // Only a plane still on the ground taxis. When no landing place is found within the radius it
  // takes off from where it stands.
  if (c < 0 && p.altitude < 2 && IsObjectOutsideMap(u, -MAP_EDGE) == 0) {
    const int32_t b = FindLandingPlace(u, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y),
                                       LANDING_SEARCH_RADIUS);
    if (b > 1 && IsLiveObject(b) && !TaxiToRunway(u, b)) return 1;
  }
  if (c >= 0 && (p.altitude < 1 || o.carrier != 0)) {
    if (o.carrier != 0) {
      o.speed = o.maxSpeed;
      p.heading = P(c).heading;
    }
    // Without a slot the plane is tied to the carrier again and its phases start over; with one,
    // Catapult launches it in the same tick.
    if (ReserveRunwaySlot(u, c) == 0) {
      o.carrier = o.assignedTransport;
      StopAll(u);
      o.phaseCounter = 0;
      return 1;
    }
    Catapult(u, c);
  }
  if (c >= 0 && p.altitude < 2 && o.homeBase == o.assignedTransport) {
    p.x = P(c).x;
    p.y = P(c).y;
  }
  if (o.phaseCounter == ROLL_START && p.altitude < 3) TakeOffCue(u, CUE_JET_TAKE_OFF);
  // Lets the next aircraft use the runway once this one is clear of it: from altitude 20 at a land
  // base, from 30 at a carrier.
  if (c < 0 ? (p.altitude >= 20 || o.phaseCounter == 16) : p.altitude >= 30) ReleaseRunwaySlots(u);
  if (p.altitude > 1 && o.phaseCounter > 9) GrowScale(u);
  if (p.altitude < o.cruiseAltitude) {
    int32_t& phase = o.phaseCounter;
    if (phase == 0) {
      phase = ROLL_START;
    } else if (phase > 0 && phase < ROLL_START) {
      ++phase;
    } else if (phase >= ROLL_START && phase < CLIMB_START) {
      o.carrier = 0;
      p.altitude = 2;
      // From 64 the phase grows by 6, so the roll takes ten ticks: speed 0, 2, 4 and so on up to
      // 18, unless maxSpeed is lower. Pitch meanwhile goes from 0 to -250.
      Fly(u, p.heading, std::min(static_cast<float>(phase - ROLL_START) / 3.0f, o.maxSpeed));
      phase += 6;
      o.homeBase = 0;
      p.pitch = static_cast<int16_t>(std::max(p.pitch - 25, -250));
    } else if (phase >= CLIMB_START && phase < TAKE_OFF_END) {
      // With altDelta 5 the cruise altitude is 320 and each tick adds 10, so about 32 climb ticks
      // are enough, well before phase 184.
      p.altitude = static_cast<int16_t>(std::min(p.altitude + 2 * o.altDelta, 32767));
      if (p.altitude > 20) p.pitch = static_cast<int16_t>(p.pitch < 0 ? std::min(p.pitch + 15, 0) : std::max(p.pitch - 15, 0));
      Fly(u, p.heading, o.speed);
      ++phase;
      o.homeBase = 0;
    }
    if (phase < TAKE_OFF_END) return 1;
    p.pitch = 0;
    o.turnSlowdown = 0;
  }
  return HandOver(u);
}

int32_t HeliTakeOff(int32_t u) {
  if (!IsLiveObject(u)) return 1;
  ObjectRecord& o = O(u);
  PlacementRecord& p = P(u);
  o.cruiseAltitude = 64 * o.altDelta;
  const int32_t c = AssignedCarrier(u);
  // Waits on the deck until the carrier grants a slot. On a carrier of another class than
  // ARMOR_DECK_CARRIER the altitude is put back to 0.
  if (o.carrier != 0 && c >= 0 && ReserveRunwaySlot(u, c) == 0) {
    StopAll(u);
    if (ArmorClassOf(c) != ARMOR_DECK_CARRIER) p.altitude = 0;
    o.phaseCounter = 0;
    return 1;
  }
  o.carrier = 0;
  int32_t& phase = o.phaseCounter;
  if (p.altitude < 1 && phase == ROLL_START) {
    if (ArmorClassOf(u) == ARMOR_JUMP_JET)
      PlaySoundCueAt(CUE_JUMP_JET, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
    else
      TakeOffCue(u, CUE_HELI_TAKE_OFF);
  }
  // Whatever takes off vertically counts as a helicopter from here on, so LandAtBase gives it no
  // rollout.
  o.homeBehaviour = HOME_HELICOPTER;
  if (p.altitude > 1) GrowScale(u);
  const bool low = p.altitude < o.cruiseAltitude;
  if (phase < ROLL_START && low) {
    phase = phase <= 0 ? ROLL_START : phase + 1;
  } else if (phase >= ROLL_START && phase < HELI_FORWARD && low) {
    // 64 climb ticks of altDelta add up to exactly the cruise altitude: with altDelta 5, 320 at
    // phase 128. Forward flight then lasts 32 ticks. A start from higher up can reach the cruise
    // altitude before phase 128 and hands over without that forward stretch.
    p.altitude = static_cast<int16_t>(std::min(p.altitude + o.altDelta, 32767));
    ++phase;
    StopAll(u);
    o.homeBase = 0;
  } else if (phase >= HELI_FORWARD && phase < HELI_END) {
    if (phase == HELI_FORWARD) PlayTypeSound(u);
    Fly(u, p.heading, o.speed);
    ++phase;
  }
  if ((p.altitude >= o.cruiseAltitude && phase < HELI_FORWARD) || phase >= HELI_END) return HandOver(u);
  return 1;
}

int32_t PlaneWaiting(int32_t u) {
  if (!IsLiveObject(u)) return 1;
  ObjectRecord& o = O(u);
  PlacementRecord& p = P(u);
  if ((o.flags & FLAG_SUPPLY_RUN) != 0) return RunBehaviourHandler(GetHandler(LARGE_AIR_SUPPLY), u);
  o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
  o.homeBehaviour = HOME_PLANE;
  if (p.altitude >= 2 || (o.flags & FLAG_PARKED) != 0) return 1;
  if (o.carrier != 0) {
    Park(u);
    StandOnField(u);
    return 1;
  }
  const float d = DistanceTo(u, static_cast<float>(o.destinationX), static_cast<float>(o.destinationY));
  const bool ferried = o.transportState == 3;
  if (d > 2.0f && d <= 32.0f) {
    o.speed = std::max(o.speed - 1.0f, 1.0f);
    if (ferried) EndProgram(u);
  }
  // Taxis at a third of its speed until less than 4 units remain. A plane with no speed that is
  // not in transport state 3 goes on to parking where it stands.
  if (d >= 4.0f && (o.speed > 0.0f || ferried)) {
    RemoveFromOrderLists(u);
    SetDesiredHeadingToward(u, o.destinationX, o.destinationY);
    TurnTowardDesiredHeading(u);
    Fly(u, p.heading, o.speed / 3.0f);
    o.velocityZ = 0.0f;
    return 1;
  }
  if (!ferried) {
    // Near a landing place the plane first turns toward the runway start, ready for its next taxi;
    // elsewhere it parks at once.
    const int32_t b = FindLandingPlace(u, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y),
                                       LANDING_SEARCH_RADIUS);
    if (b > 1 && IsLiveObject(b)) {
      const Point start = Ahead(P(b).x, P(b).y, P(b).desiredHeading, RUNWAY_START);
      p.desiredHeading = AngleFromVector(start.x - p.x, start.y - p.y);
      p.heading = static_cast<int16_t>(WrapAngle(p.heading));
      TurnToParking(u);
      if (p.heading == p.desiredHeading) Park(u);
    } else {
      Park(u);
    }
  }
  StandOnField(u);
  return 1;
}

int32_t HeliWaiting(int32_t u) {
  if (!IsLiveObject(u)) return 1;
  ObjectRecord& o = O(u);
  PlacementRecord& p = P(u);
  if ((o.flags & FLAG_SUPPLY_RUN) != 0) return RunBehaviourHandler(GetHandler(AIR_SUPPLY), u);
  o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
  o.homeBehaviour = HOME_HELICOPTER;
  // Below altitude 2 all motion stops and the counter is cleared, so HeliTakeOff starts afresh.
  if (p.altitude < 2) {
    o.phaseCounter = 0;
    StopAll(u);
  }
  if (p.altitude < 1) OrderAttackOnNearbyEnemies(u);
  return 1;
}

// phaseCounter2 carries the landing: -2 and -1 are the two approach legs, 0 the final leg, above 0
// the rollout. Each tick refreshes the set-down point where needed, then ends a leg, handles the
// ground or flies on.
int32_t LandAtBase(int32_t u) {
  if (!IsLiveObject(u)) return 1;
  ObjectRecord& o = O(u);
  PlacementRecord& p = P(u);
  const bool plane = IsPlane(u);
  const int32_t c = AssignedCarrier(u);
  int32_t& landing = o.phaseCounter2;
  // 1. Where the aircraft sets down this tick.
  if (!plane && c < 0 && landing == 0 && o.homeBase != 0) {
    const int32_t b = SlotFromIndexPlusOne(o.homeBase);
    if (IsLiveObject(b)) {
      o.destinationX = static_cast<int32_t>(P(b).x);
      o.destinationY = static_cast<int32_t>(P(b).y);
    }
  }
  if (c >= 0 && landing >= 0) {
    // The set-down point is fixed to the deck, so it is worked out anew each tick as the carrier
    // moves and turns; planes and helicopters have their own spots.
    float x = plane ? 60.0f : -130.0f, y = plane ? 10.0f : 5.0f, z = -30.0f;
    TransformOffsetToView(&x, &y, &z, P(c).pitch, P(c).heading, P(c).bank);
    o.destinationX = static_cast<int32_t>(P(c).x + x);
    o.destinationY = static_cast<int32_t>(P(c).y + y);
  }
  // 2. The approach legs.
  o.targetX = o.destinationX;
  o.targetY = o.destinationY;
  o.flags &= ~FLAG_PARKED;
  float d = DistanceTo(u, static_cast<float>(o.destinationX), static_cast<float>(o.destinationY));
  // On the first leg, within 80 ticks of flight (480 units at speed 6), the aircraft lets go of
  // the slots it holds.
  if (landing == -2 && d < 80.0f * o.speed) ReleaseRunwaySlots(u);
  if (landing < 0 && (d <= o.speed || p.altitude < 2)) {
    if (landing == -2) {
      if (!plane && d <= o.speed) {
        p.x = static_cast<float>(o.destinationX);
        p.y = static_cast<float>(o.destinationY);
      }
      o.destinationX = o.nextWaypointX;
      o.destinationY = o.nextWaypointY;
      landing = -1;
      o.phaseCounter = 0;
      SetDesiredHeadingToward(u, o.destinationX, o.destinationY);
      ReleaseRunwaySlots(u);
    } else {
      o.destinationX = o.touchdownX;
      o.destinationY = o.touchdownY;
      landing = 0;
    }
    // The destination has just changed, so the distance used below is measured again.
    d = DistanceTo(u, static_cast<float>(o.destinationX), static_cast<float>(o.destinationY));
  } else if (p.altitude < 1 && landing >= 0) {
    // 4. On the ground.
    const int32_t x = static_cast<int32_t>(p.x), y = static_cast<int32_t>(p.y);
    // Skipped with a carrier, since the water under its deck would otherwise destroy the aircraft.
    if (c < 0 && IsPointInsideMap(x, y) != 0) {
      const int32_t t = GetTerrainTypeAt(x, y);
      if (t == TERRAIN_OCEAN || t == TERRAIN_RIVER || t == TERRAIN_STREAM) {
        PlaySoundCueAt(CUE_SPLASH, x, y);
        CreateEffect(FindResourceByName("MediumSplash"), x, y, p.heading, PLAY_ANIMATION_EACH_TICK, 0,
                     STATE_EFFECT);
        // Must return at once: after this the slot may no longer name this aircraft.
        return KillObject(u);
      }
    }
    p.altitude = 0;
    o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
    if (c >= 0) {
      p.heading = P(c).heading;
      p.desiredHeading = P(c).heading;
    } else if (landing < ROLLOUT_END) {
      const int32_t b = FindLandingPlace(u, x, y, TOUCHDOWN_SEARCH_RADIUS);
      if (b > 1 && IsLiveObject(b)) {
        p.heading = P(b).heading;
        p.desiredHeading = P(b).heading;
        const Point ahead = Ahead(p.x, p.y, P(b).heading, 640.0f);
        o.destinationX = static_cast<int32_t>(ahead.x);
        o.destinationY = static_cast<int32_t>(ahead.y);
      }
    }
    // Only a plane rolls out; a helicopter has set down vertically on its
    // spot and parks there (a rollout would skid it off its pad).
    if (c < 0 && plane && landing < ROLLOUT_END) {
      o.velocityZ = 0.0f;
      if (landing % 16 == 0) {
        PlaySoundCueAt(CUE_JET_LANDING, x, y);
        const int32_t e = Puff(u, PLAY_EFFECT_ONCE, 0, 1.0f);
        if (e > 0) {
          O(e).velocityX = o.velocityX * 0.5f;
          O(e).velocityY = o.velocityY * 0.5f;
        }
      }
      o.contactObject = 0;
      // The counter goes up by 2, giving 32 rollout ticks; the speed falls from 64/7, about 9.1,
      // to 2/7, about 0.3, over some 151 units.
      Fly(u, p.heading, static_cast<float>(ROLLOUT_END - landing) / 7.0f);
      landing += 2;
      return 1;
    }
    // Parked.
    StopHorizontal(u);
    if ((o.flags & FLAG_SUPPLY_RUN) == 0) {
      InstallBehaviourHandler(u, GetHandler(o.homeBehaviour));
    } else {
      UnloadSupplies(u);
      // Unloading issues a new order; nothing below may touch the aircraft if it is gone.
      if (!IsLiveObject(u)) return 1;
    }
    if (c >= 0) {
      if (plane) {
        PlaySoundCueAt(CUE_JET_LANDING, x, y);
        const int32_t e = Puff(u, PLAY_EFFECT_ONCE, 10, 2.5f);
        if (e > 0) {
          O(e).velocityX = o.velocityX * 0.5f;
          O(e).velocityY = o.velocityY * 0.5f;
        }
      }
      // From here the aircraft belongs to the deck, so its place in an air park is freed for
      // another plane.
      o.carrier = o.assignedTransport;
      ReleaseAirParkMarker(u);
    }
    ++landing;
    o.velocityZ = 0.0f;
    p.defaultBehaviour = o.homeBehaviour;
    // For a plane this is the goal to which PlaneWaiting then taxis.
    o.destinationX = o.runwayPointX;
    o.destinationY = o.runwayPointY;
    return 1;
  }
  // 5. En route.
  o.contactObject = 0;
  SetDesiredHeadingToward(u, o.destinationX, o.destinationY);
  TurnTowardDesiredHeading(u);
  if (d <= 64.0f && p.altitude < 2) p.heading = static_cast<int16_t>(WrapAngle(p.desiredHeading));
  o.phaseCounter = 0;
  // Whole tens of altitude times speed: altitude 320 at speed 6 gives 192 units, from which
  // ReturnToNearestBase is called. The division drops the remainder, so below altitude 10 the
  // distance is 0 and the vertical-manoeuvre flag is what keeps the call going.
  const float descent = static_cast<float>(p.altitude / 10) * o.speed;
  if (landing >= 0 && p.altitude >= 1 &&
      (d <= descent || (o.controlFlags & CONTROL_VERTICAL_MANOEUVRE) != 0)) {
    Fly(u, p.heading, o.speed);
    o.velocityZ = 0.0f;
    ReturnToNearestBase(u, d);
  } else {
    o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
    Fly(u, p.heading, o.speed);
  }
  // Putting the helicopter on the point and stopping it keeps it over its spot while it comes
  // down.
  if (!plane && d <= o.speed) {
    p.x = static_cast<float>(o.destinationX);
    p.y = static_cast<float>(o.destinationY);
    StopHorizontal(u);
  }
  return 1;
}
