// The ring of stored routes that patrol orders name: 1024 lists of 16 points
// (x, y in world units, i32), a point (0, 0) ending a list. An order names a
// route by its ring index + 1 (0 no route); the ring and its write position
// are saved with the game and routes travel with orders between machines.
// The interface stores the route the player placed; scripts and peers intern
// routes they bring.
//
// Tables: for a game; emptied by ClearWaypointLists at mission start.
#pragma once
#include <cstdint>

constexpr int32_t WAYPOINT_LIST_SLOTS = 1024;
constexpr int32_t WAYPOINT_LIST_POINTS = 16;
constexpr int32_t WAYPOINT_LIST_WORDS = WAYPOINT_LIST_POINTS * 2;
// How many of the most recent stores a new route is compared with.
constexpr int32_t WAYPOINT_INTERN_WINDOW = 8;

struct WaypointList {
  int32_t words[WAYPOINT_LIST_WORDS];  // x0, y0, x1, y1, ...
};

extern WaypointList gWaypointLists[WAYPOINT_LIST_SLOTS];
extern int32_t gWaypointListWriteIndex;  // 0..1023, where the next route goes

void ClearWaypointLists();
// Stores the route at the write position, advances it (1024 wraps to 0) and
// answers the stored index + 1.
int32_t StoreRouteInRing(const int32_t* route);
// The number (index + 1) of one of the last eight stored routes equal to the
// route in all 32 words, the oldest first; else the route is stored.
int32_t InternWaypointList(const int32_t* route);
// The list of a number 1..1024; nullptr for any other number (numbers come
// from saves, scripts and peers).
const WaypointList* GetWaypointList(int32_t number);
