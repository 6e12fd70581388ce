// Air-park markers: the parking places of planes. Each marker keeps one
// plane; a plane landing nearby takes the nearest free one and makes it its
// home. Markers name planes by slot, so the table's compaction renumbers them.
#include "world/air_parks.h"

#include "units/motion/grid_walk.h"
#include "world/objects/object_create.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"

namespace {

constexpr uint8_t HOME_PLANE = 1;
constexpr int32_t PARK_REACH = 1024;
constexpr int32_t PACKAGE_FIRST = 3;
constexpr int32_t ROLE_LEADER = 1;
constexpr int16_t GROUNDED_ALTITUDE = 10;

// Needs a negative altitude as well as the marker armor; RenumberAirParkMarkers tests the armor
// alone.
bool IsMarker(int32_t s) {
  if (!IsLiveObject(s)) return false;
  int32_t r = gObjects[s].resourceIndex;
  return r < gResourceCount && gResources[r].armor == ARMOR_AIR_PARK_MARKER && gPlacements[s].altitude < 0;
}

// Destination and home move together, so PlaneWaiting finds the plane already at its goal and does
// not taxi it away.
void SetHome(ObjectRecord& o, int32_t x, int32_t y) {
  o.destinationX = o.homeX = x;
  o.destinationY = o.homeY = y;
}

}  // namespace

int32_t FindFreeAirParkMarker(int32_t plane, int32_t x, int32_t y) {
  if (!IsValidSlot(plane)) return -1;
  const uint8_t side = gPlacements[plane].side;
  int32_t best = -1, bestDistance = PARK_REACH;
  for (int32_t s = FirstDynamicSlot(); s < ObjectLoopEnd(); ++s) {
    if (!IsMarker(s)) continue;
    const PlacementRecord& m = gPlacements[s];
    if (m.side != side && m.side != 0) continue;
    int32_t d = WholeDistance(m.x, m.y, static_cast<float>(x), static_cast<float>(y));
    int32_t kept = gObjects[s].parkedAircraft;
    // A marker that already keeps this plane wins at once, even over a nearer free one: kept at
    // distance 900 beats free at 100.
    if (kept == plane && d < PARK_REACH) return s;
    // Strictly nearer, so of two equal distances the lower slot wins, and 1024 itself is out of
    // reach.
    if (kept == 0 && d < bestDistance) {
      best = s;
      bestDistance = d;
    }
  }
  return best;
}

// Refuses with -1 a helicopter, a plane above altitude 10 and one on a carrier. When no marker is
// found the plane stays where it is and that spot becomes its home, and the answer is again -1.
int32_t ParkAircraftAtMarker(int32_t plane) {
  if (!IsLiveObject(plane)) return -1;
  ObjectRecord& o = gObjects[plane];
  PlacementRecord& p = gPlacements[plane];
  if (o.homeBehaviour != HOME_PLANE || p.altitude > GROUNDED_ALTITUDE || o.carrier != 0) return -1;
  p.altitude = 0;
  int32_t m = FindFreeAirParkMarker(plane, TruncateWorldUnits(p.x), TruncateWorldUnits(p.y));
  if (m >= 0 && (gObjects[m].parkedAircraft == 0 || gObjects[m].parkedAircraft == plane)) {
    // The old marker is released before the new one is taken; the other way round the release
    // would clear the new entry too.
    ReleaseAirParkMarker(plane);
    gObjects[m].parkedAircraft = plane;
    p.x = gPlacements[m].x;
    p.y = gPlacements[m].y;
    SetHome(o, TruncateWorldUnits(p.x), TruncateWorldUnits(p.y));
    return m;
  }
  SetHome(o, TruncateWorldUnits(p.x), TruncateWorldUnits(p.y));
  return m;
}

void AssignAllAirParkMarkers() {
  const int32_t end = ObjectLoopEnd();
  for (int32_t s = FirstDynamicSlot(); s < end; ++s) {
    if (!IsLiveObject(s)) continue;
    ParkAircraftAtMarker(s);
    const ObjectRecord& o = gObjects[s];
    if (o.packageIndex < PACKAGE_FIRST || o.packageRole != ROLE_LEADER) continue;
    // A saved chain may loop: it is walked at most once around the table.
    int32_t member = o.taskForceNext;
    for (int32_t steps = 0; member > 0 && member < end && steps < end; ++steps) {
      // A plane met a second time through a chain finds the marker it already keeps.
      ParkAircraftAtMarker(member);
      member = gObjects[member].taskForceNext;
    }
  }
}

void RenumberAirParkMarkers(int32_t removed) {
  for (int32_t s = FirstDynamicSlot(); s < ObjectLoopEnd(); ++s) {
    if (!IsLiveObject(s)) continue;
    int32_t r = gObjects[s].resourceIndex;
    if (r >= gResourceCount || gResources[r].armor != ARMOR_AIR_PARK_MARKER) continue;
    int32_t& kept = gObjects[s].parkedAircraft;
    // With slot 40 removed, a marker keeping 40 becomes free, 57 becomes 56 and 12 stays.
    if (kept == removed) kept = 0;
    else if (kept > removed) --kept;
  }
}

// Clears every marker that names the plane, not just the first found.
void ReleaseAirParkMarker(int32_t plane) {
  for (int32_t s = FirstDynamicSlot(); s < ObjectLoopEnd(); ++s)
    if (IsMarker(s) && gObjects[s].parkedAircraft == plane) gObjects[s].parkedAircraft = 0;
}
