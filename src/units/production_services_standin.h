// What the placement-test stand-in (units/production_services_standin.cpp)
// saw, for tests. Included only by the stand-in and tests.
#pragma once
#include <cstdint>

struct PlacementStandIn {
  int32_t calls;
  // The placement step and the structure switch during the last call.
  int32_t lastStep, lastStructures;
  int32_t lastX, lastY, lastSize, lastTerrain;
};
extern PlacementStandIn gPlacementStandIn;
