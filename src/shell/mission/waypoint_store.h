// The route the player is placing: up to 16 points in world units with their
// count (gWaypointCount, shell/mission/mission_interface.h). StoreWaypointList moves it
// into the ring of stored routes (world/paths/waypoint_lists.h) that patrol orders
// name; a patrol order given right before the store names the write index + 1.
//
// State: for a mission; saved with the game; ClearPlacedWaypoints empties it.
#pragma once
#include <cstdint>

#include "world/paths/waypoint_lists.h"

struct WaypointPoint {
  int32_t x, y;
};
// Points closer together than this are one point of the route.
constexpr int32_t WAYPOINT_MERGE_DISTANCE = 16;

extern WaypointPoint gWaypoints[WAYPOINT_LIST_POINTS];

void ClearPlacedWaypoints();
// Appends a point while fewer than 16 are placed; the count placed.
int32_t AddPlacedWaypoint(int32_t x, int32_t y);
// Pads the route with (0, 0), removes later points within 16 units of an
// earlier one, stores the 16 points at the ring's write index (which then
// advances) and empties the route; the stored index + 1.
int32_t StoreWaypointList();
