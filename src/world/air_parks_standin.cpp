// Stand-ins until the air parks and runways land.
#include "world/air_parks.h"
#include "world/world_links_standin.h"

void RenumberAirParkMarkers(int32_t) {}
void ReleaseAirParkMarker(int32_t) {}
int32_t FindFreeAirParkMarker(int32_t, int32_t, int32_t) { return -1; }
void AssignAllAirParkMarkers() { ++gLodgmentPassNeighbourCalls.airParkAssigns; }
