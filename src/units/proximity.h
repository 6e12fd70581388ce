// Proximity services of the units: the ground height under a unit. Stand-in
// until its owner lands (units/proximity_standin.cpp): the height is left as
// it stands.
#pragma once
#include <cstdint>

// Refreshes groundHeight (0 for aircraft and 2D objects, else the map height
// at the truncated position) and answers it.
int32_t UpdateGroundHeight(int32_t obj);
