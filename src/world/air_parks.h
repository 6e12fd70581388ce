// Air parks and runways as object removal, the order paths, the landing
// request and the mission's lodgment pass call them: runway reservations and
// air-park markers. The runway table's owner answers ReleaseRunwaySlots
// (units/air/runway_slots.cpp); the markers are units/air/air_park_markers.cpp's.
//
// An air-park marker is a dynamic object of ARMOR class 16 standing below the
// ground; its parkedAircraft holds the slot of the plane it is kept for, 0
// when free.
#pragma once
#include <cstdint>

// Clears the runway entries naming obj; with renumber, larger entries move down.
void ReleaseRunwaySlots(int32_t obj, int32_t renumber);
// The object table lost slot obj: markers kept for it become free, those kept
// for a later slot follow it down by one.
void RenumberAirParkMarkers(int32_t obj);
// Every marker below ground kept for the plane becomes free.
void ReleaseAirParkMarker(int32_t plane);
// The lodgment pass's last step: every plane (and every member of a package
// placeholder) onto its air-park marker.
void AssignAllAirParkMarkers();
// The marker for a plane landing near (x, y): one of its own side or of side
// 0, below ground; a marker already kept for this plane within 1024 at once,
// else the nearest free one within 1024. -1 when none.
int32_t FindFreeAirParkMarker(int32_t plane, int32_t x, int32_t y);
// A live plane on the ground (altitude 10 or below, not carried) is set down
// on the marker found for it, which it then takes as its home; without one,
// its home is where it stands. The marker's slot, else the search's answer.
int32_t ParkAircraftAtMarker(int32_t plane);
