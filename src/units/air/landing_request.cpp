// The landing request of the flying behaviours: where an aircraft near its
// destination lands, the approach points the landing behaviour flies, and the
// last part of the descent.
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/angles.h"
#include "render/view_transform.h"
#include "aircraft.h"
#include "flight.h"
#include "units/motion/heading_control.h"
#include "units/motion/proximity.h"
#include "units/unit_services.h"
#include "units/unit_classes.h"
#include "world/air_parks.h"
#include "world/behaviour_table.h"
#include "world/map/map_bounds.h"
#include "world/map/map_store.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"
#include "world/transports.h"

namespace {

constexpr int32_t ARMOR_SATELLITE_CLASS = 36;
constexpr int32_t ARMOR_AIRFIELD = 18;
constexpr int32_t HOME_PLANE = 1;
constexpr int32_t HOME_HELICOPTER = 2;
constexpr int32_t LANDING_SEARCH_RADIUS = 640;
constexpr uint16_t CIRCLE_HOLD = 32;
constexpr int32_t MAX_BASE_PASSENGERS = 7;
constexpr uint32_t FLAG_NO_AIR_PARK = 0x800;  // flags bit 11: lands without a parking marker
// The base resource's FRAGFLAGS, written as masks: bit 4 (16) a base that
// takes its aircraft in at once (no parking marker needed, short approach);
// bit 5 (32) the same for helicopters only.
constexpr int32_t FRAG_TAKES_AIRCRAFT_IN = 0x10;
constexpr int32_t FRAG_TAKES_HELICOPTERS_IN = 0x20;
constexpr int32_t HELI_SINK = 10;
constexpr int32_t HELI_SINK_IN_WEATHER = 5;

int32_t TypeOf(int32_t obj) {
  const ResourceRecord* r = ClassRecordOfObject(obj);
  return r != nullptr ? r->type : -1;
}

struct Point {
  int32_t x, y;
};

// The point at angle a, distance r from (x, y), cut to integers.
Point At(float x, float y, int32_t a, float r) {
  SetCurrentAngle(a);
  return {static_cast<int32_t>(x + std::cos(gCurrentAngleRadians) * r),
          static_cast<int32_t>(y - std::sin(gCurrentAngleRadians) * r)};
}

// The base's position plus an offset turned by the base's three angles.
Point Turned(int32_t base, float ox, float oy, float oz) {
  const PlacementRecord& p = gPlacements[base];
  TransformOffsetToView(&ox, &oy, &oz, p.pitch, p.heading, p.bank);
  return {static_cast<int32_t>(p.x + ox), static_cast<int32_t>(p.y + oy)};
}

int32_t BaseFragFlags(int32_t base) {
  const ResourceRecord* r = ClassRecordOfObject(base);
  return r != nullptr ? r->fragFlags : 0;
}

// A plane landing on an airfield takes a free parking marker as its
// destination and home; false when it must keep circling instead.
bool TakeAirParkMarker(int32_t a, int32_t b) {
  ObjectRecord& o = gObjects[a];
  const PlacementRecord& p = gPlacements[a];
  int32_t m = FindFreeAirParkMarker(a, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
  if (m < 0 || !IsValidSlot(m)) {
    return IsDestinationOutsideMap(a, 10) != 0 || (BaseFragFlags(b) & FRAG_TAKES_AIRCRAFT_IN) != 0;
  }
  if (gObjects[m].parkedAircraft != a) ReleaseAirParkMarker(a);
  gObjects[m].parkedAircraft = a;
  o.destinationX = o.homeX = static_cast<int32_t>(gPlacements[m].x);
  o.destinationY = o.homeY = static_cast<int32_t>(gPlacements[m].y);
  return true;
}

void SetApproach(int32_t a, int32_t b) {
  ObjectRecord& o = gObjects[a];
  const PlacementRecord& bp = gPlacements[b];
  const int32_t h = bp.heading;
  const float alt = static_cast<float>(gPlacements[a].altitude);
  const Point oldDestination = {o.destinationX, o.destinationY};
  Point touchdown, runway, destination, next = {o.nextWaypointX, o.nextWaypointY};
  if (o.homeBehaviour == HOME_HELICOPTER) {
    touchdown = Turned(b, 60.0f, 10.0f, -30.0f);
    runway = At(bp.x, bp.y, h + 512, 50.0f);
    destination = At(bp.x, bp.y, h + 2048, 80.0f);
    o.phaseCounter = o.phaseCounter2 = -1;
  } else if (TypeOf(b) == RESOURCE_SEA) {
    touchdown = Turned(b, 60.0f, -10.0f, -30.0f);
    runway = oldDestination;
    destination = At(bp.x, bp.y, h + 2048, 3.0f * alt);
    next = At(bp.x, bp.y, h + 2560, 2.0f * alt);
    o.phaseCounter2 = -2;
    o.phaseCounter = -1;
  } else {
    touchdown = Turned(b, 80.0f, 0.0f, 0.0f);
    runway = oldDestination;
    destination = At(bp.x, bp.y, h + 2048, 4.0f * alt);
    next = At(bp.x, bp.y, h + 2048, 3.0f * alt);
    o.phaseCounter2 = -2;
    o.phaseCounter = -1;
  }
  o.homeBase = IndexPlusOne(b);
  RemovePassenger(a);
  const int32_t frag = BaseFragFlags(b);
  const bool heli = o.homeBehaviour == HOME_HELICOPTER;
  if ((frag & FRAG_TAKES_AIRCRAFT_IN) != 0 || (heli && (frag & FRAG_TAKES_HELICOPTERS_IN) != 0)) {
    if (!heli) {
      const float px = static_cast<float>(static_cast<int32_t>(bp.x));
      const float py = static_cast<float>(static_cast<int32_t>(bp.y));
      runway = {static_cast<int32_t>(px), static_cast<int32_t>(py)};
      touchdown = At(px, py, h + 1950, 130.0f);
      next = At(px, py, h + 2048, 3.0f * alt);
      destination = At(px, py, h + 2048, 4.0f * alt);
    }
    AddPassenger(a, b);
    o.carrier = 0;
  }
  o.touchdownX = touchdown.x;
  o.touchdownY = touchdown.y;
  o.runwayPointX = runway.x;
  o.runwayPointY = runway.y;
  o.destinationX = destination.x;
  o.destinationY = destination.y;
  o.nextWaypointX = next.x;
  o.nextWaypointY = next.y;
}

// Landing on object b; false when the aircraft must keep circling.
bool LandOn(int32_t a, int32_t b) {
  ObjectRecord& o = gObjects[a];
  if (ArmorClassOf(b) == ARMOR_AIRFIELD && o.homeBehaviour == HOME_PLANE && o.transportState != 3 &&
      (o.flags & FLAG_NO_AIR_PARK) == 0 && !TakeAirParkMarker(a, b))
    return false;
  if (b != SlotFromIndexPlusOne(o.assignedTransport) && gObjects[b].passengerCount >= MAX_BASE_PASSENGERS)
    return false;
  o.behaviourHandler = HandlerIdOf(LAND_AT_BASE);
  SetApproach(a, b);
  return true;
}

void Velocity(ObjectRecord& o, int32_t heading, float scale) {
  SetCurrentAngle(heading);
  o.velocityX = std::cos(gCurrentAngleRadians) * scale;
  o.velocityY = -std::sin(gCurrentAngleRadians) * scale;
}

// Answers true when the helicopter has touched down (the call ends there).
bool DescendHelicopter(int32_t a, float d) {
  ObjectRecord& o = gObjects[a];
  PlacementRecord& p = gPlacements[a];
  if (d + 1.0f > 6.0f * o.maxSpeed) return false;
  LevelOutBank(a);
  if (d < 2.0f * o.maxSpeed) {
    p.heading = static_cast<int16_t>(WrapAngle(p.desiredHeading));
    if (d <= 4.0f)
      o.velocityX = o.velocityY = 0.0f;
    else if (d < o.maxSpeed / 2.0f)
      Velocity(o, p.heading, d - 1.0f);
    else
      Velocity(o, p.heading, o.speed * 0.25f);
  } else {
    Velocity(o, p.heading, o.speed * 0.5f);
  }
  o.velocityZ = 0.0f;
  if (p.altitude > 0) {
    p.altitude = static_cast<int16_t>(p.altitude - (gWeather[1] != 0 ? HELI_SINK_IN_WEATHER : HELI_SINK));
    if (p.altitude <= 0) {
      p.altitude = 0;
      o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
      return true;
    }
  }
  return false;
}

// The number of calls left to the touchdown, d / speed cut to an integer. A
// plane that does not move has no end to its approach (the quotient grows
// without bound as the speed falls), so it gets the largest count instead of
// a division by zero.
int32_t CallsToTouchdown(float d, float speed) {
  if (!(speed > 0.0f)) return std::numeric_limits<int32_t>::max();
  float n = d / speed;
  if (!(n < 2.0e9f)) return std::numeric_limits<int32_t>::max();
  return n > -2.0e9f ? static_cast<int32_t>(n) : 0;
}

void DescendPlane(int32_t a, float d) {
  ObjectRecord& o = gObjects[a];
  PlacementRecord& p = gPlacements[a];
  if (WrapAngle(p.heading) != WrapAngle(p.desiredHeading)) return;
  const int32_t n = CallsToTouchdown(d, o.speed);
  const int32_t alt = p.altitude;
  int32_t vz;
  if (n > 1 && alt > 10) {
    vz = -(alt / n);
    if (alt + vz <= 0) o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
  } else {
    o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
    vz = -alt;
  }
  o.velocityZ = static_cast<float>(vz);
  p.altitude = static_cast<int16_t>(alt + vz);
  LevelOutBank(a);
  Velocity(o, p.heading, o.speed);
}

}  // namespace

int32_t ReturnToNearestBase(int32_t a, float d) {
  if (!IsLiveObject(a)) return 1;
  if (ArmorClassOf(a) == ARMOR_SATELLITE_CLASS || TypeOf(a) == RESOURCE_SATELLITE) return 1;
  ObjectRecord& o = gObjects[a];
  const PlacementRecord& p = gPlacements[a];
  const bool choosing = IsDestinationOutsideMap(a, 1) == 0 && !RunsBehaviour(a, LAND_AT_BASE) &&
                        !RunsBehaviour(a, TRAVEL_TO_PICKUP) && !RunsBehaviour(a, TRAVEL_TO_BUILD_SITE) &&
                        (o.transportState == 0 || o.transportState == 3);
  if (choosing) {
    const int32_t b = FindLandingPlace(a, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y),
                                       LANDING_SEARCH_RADIUS);
    if (b == 0) {
      if (o.headingHold == 0) o.headingHold = CIRCLE_HOLD;
      return 1;
    }
    if (b > 1) {
      if (!IsValidSlot(b)) return 1;
      if (ReserveRunwaySlot(a, b) == 0) {
        o.headingHold = CIRCLE_HOLD;
        return 0;
      }
      if (!LandOn(a, b)) {
        o.headingHold = CIRCLE_HOLD;
        return 1;
      }
    }
  }
  o.headingHold = 0;
  if ((o.controlFlags & (CONTROL_SPECIAL_ACTION | CONTROL_RECON_TRIP)) == 0) {
    o.controlFlags |= CONTROL_VERTICAL_MANOEUVRE;
    if (o.homeBehaviour == HOME_HELICOPTER) {
      if (DescendHelicopter(a, d)) return 1;
    } else {
      DescendPlane(a, d);
    }
  }
  return 1;
}
