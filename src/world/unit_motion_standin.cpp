// Stand-ins until the owner of world/unit_motion.h lands: plain answers.
#include "world/unit_motion.h"
#include "world/world_links_standin.h"
#include "world/world_trace.h"

void MoveObject(int32_t) {
  ++gWorldLinks.motionSteps;
  TraceWorldStep("MoveObject");
}

void UpdateLinkedObjects(int32_t) {}

void AvoidMidAirCollision(int32_t) {}

void AvoidObstacle(int32_t) {}

void PushApartUnits(int32_t) {}

void SetGroundUnitTerrainMode(int32_t) {}

bool IsStraightLineClear(int32_t, int32_t, int32_t) { return true; }


void AdjustFlightAltitude(int32_t) {}
