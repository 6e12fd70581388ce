#include "waypoint_lists.h"

#include <cstring>

WaypointList gWaypointLists[WAYPOINT_LIST_SLOTS];
int32_t gWaypointListWriteIndex;

namespace {

int32_t WrapRingIndex(int32_t i) {
  i %= WAYPOINT_LIST_SLOTS;
  return i < 0 ? i + WAYPOINT_LIST_SLOTS : i;
}

}  // namespace

void ClearWaypointLists() {
  std::memset(gWaypointLists, 0, sizeof gWaypointLists);
  gWaypointListWriteIndex = 0;
}

int32_t StoreRouteInRing(const int32_t* route) {
  // A write position from a save may be out of range: it is wrapped first.
  int32_t at = WrapRingIndex(gWaypointListWriteIndex);
  std::memcpy(gWaypointLists[at].words, route, sizeof gWaypointLists[at].words);
  gWaypointListWriteIndex = WrapRingIndex(at + 1);
  return at + 1;
}

int32_t InternWaypointList(const int32_t* route) {
  int32_t write = WrapRingIndex(gWaypointListWriteIndex);
  // The whole route is compared: two routes that share their first eight
  // points but part later must not be taken for one another, or machines
  // that intern them would send the same order along different paths.
  for (int32_t back = WAYPOINT_INTERN_WINDOW; back >= 1; --back) {
    int32_t at = WrapRingIndex(write - back);
    if (std::memcmp(gWaypointLists[at].words, route, sizeof gWaypointLists[at].words) == 0) return at + 1;
  }
  return StoreRouteInRing(route);
}

const WaypointList* GetWaypointList(int32_t number) {
  if (number < 1 || number > WAYPOINT_LIST_SLOTS) return nullptr;
  return &gWaypointLists[number - 1];
}
