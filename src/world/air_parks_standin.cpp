// Stand-ins until the air parks and runways land.
#include "world/air_parks.h"
#include "world/world_links_standin.h"

void RenumberAirParkMarkers(int32_t) {}
void ReleaseAirParkMarker(int32_t) {}
void AssignAllAirParkMarkers() { ++gLodgmentPassNeighbourCalls.airParkAssigns; }
