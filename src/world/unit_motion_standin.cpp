// Stand-ins until the owner of world/unit_motion.h lands: plain answers.
#include "world/unit_motion.h"
#include "world/objects.h"
#include "world/world_links_standin.h"
#include "world/world_trace.h"

// Nothing moves yet; the whole-unit position is kept, as the motion step
// keeps it, so that what reads it (the fog reveal) finds the unit.
void MoveObject(int32_t obj) {
  ++gWorldLinks.motionSteps;
  TraceWorldStep("MoveObject");
  if (!IsValidSlot(obj)) return;
  gObjects[obj].cellX = static_cast<int32_t>(gPlacements[obj].x);
  gObjects[obj].cellY = static_cast<int32_t>(gPlacements[obj].y);
}

void UpdateLinkedObjects(int32_t) {}

void AvoidMidAirCollision(int32_t) {}

void AvoidObstacle(int32_t) {}

void PushApartUnits(int32_t) {}

void SetGroundUnitTerrainMode(int32_t) {}

bool IsStraightLineClear(int32_t, int32_t, int32_t) { return true; }


void AdjustFlightAltitude(int32_t) {}
