// Air parks and runways as object removal, the order paths and the mission's
// lodgment pass call them: runway reservations and air-park markers.
// The runway table's owner answers ReleaseRunwaySlots (units/runway_slots.cpp);
// the air-park markers are stand-ins until their owner lands
// (world/air_parks_standin.cpp; the counters they keep for tests are in
// world/world_links_standin.h).
#pragma once
#include <cstdint>

// Clears the runway entries naming obj; with renumber, larger entries move down.
void ReleaseRunwaySlots(int32_t obj, int32_t renumber);
void RenumberAirParkMarkers(int32_t obj);
void ReleaseAirParkMarker(int32_t obj);
// The free parking marker for the plane nearest (x, y) (one it holds already
// first), -1 when none.
int32_t FindFreeAirParkMarker(int32_t plane, int32_t x, int32_t y);
// The lodgment pass's last step: every aircraft to its air-park marker.
void AssignAllAirParkMarkers();
