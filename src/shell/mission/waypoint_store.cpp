#include "waypoint_store.h"

#include <cmath>

#include "mission_interface.h"

WaypointPoint gWaypoints[WAYPOINT_LIST_POINTS];
int32_t gWaypointCount = 0;

void ClearPlacedWaypoints() {
  for (WaypointPoint& p : gWaypoints) p = {0, 0};
  gWaypointCount = 0;
}

int32_t AddPlacedWaypoint(int32_t x, int32_t y) {
  if (gWaypointCount < 0) gWaypointCount = 0;
  if (gWaypointCount < WAYPOINT_LIST_POINTS) gWaypoints[gWaypointCount++] = {x, y};
  return gWaypointCount;
}

int32_t StoreWaypointList() {
  // A count from a save may be anything: only 0..16 points are real.
  int32_t count = gWaypointCount < 0 ? 0 : gWaypointCount > WAYPOINT_LIST_POINTS ? WAYPOINT_LIST_POINTS : gWaypointCount;
  for (int32_t i = count; i < WAYPOINT_LIST_POINTS; ++i) gWaypoints[i] = {0, 0};
  // Only the placed points are compared: the (0, 0) padding must neither
  // remove itself nor a real point near the map origin.
  for (int32_t i = 0; i < count; ++i) {
    int32_t j = i + 1;
    while (j < count) {
      const int64_t dx = static_cast<int64_t>(gWaypoints[j].x) - gWaypoints[i].x;
      const int64_t dy = static_cast<int64_t>(gWaypoints[j].y) - gWaypoints[i].y;
      const auto d = static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
      if (d > WAYPOINT_MERGE_DISTANCE) {
        ++j;
        continue;
      }
      for (int32_t k = j; k + 1 < WAYPOINT_LIST_POINTS; ++k) gWaypoints[k] = gWaypoints[k + 1];
      gWaypoints[WAYPOINT_LIST_POINTS - 1] = {0, 0};
      --count;
    }
  }
  int32_t route[WAYPOINT_LIST_WORDS];
  for (int32_t i = 0; i < WAYPOINT_LIST_POINTS; ++i) {
    route[2 * i] = gWaypoints[i].x;
    route[2 * i + 1] = gWaypoints[i].y;
  }
  gWaypointCount = 0;
  return StoreRouteInRing(route);
}
