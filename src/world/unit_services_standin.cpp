// Stand-ins until the unit services land: the footprint is the 4 x 4 square
// around the position; the rest does nothing.
#include "world/objects.h"
#include "world/unit_services.h"

void ComputeObjectBounds(int32_t obj) {
  if (!IsValidSlot(obj)) return;
  const PlacementRecord& p = gPlacements[obj];
  float* b = gObjects[obj].bounds;
  b[0] = p.x - 2.0f;
  b[1] = p.y - 2.0f;
  b[2] = p.x + 2.0f;
  b[3] = p.y + 2.0f;
}

void ReleaseFromOwner(int32_t) {}
void RemoveDependentObjects(int32_t) {}
