/*
 * Defines the interface globals shared with the order paths and puts them back to their defaults,
 * with -1 for no marker and no followed object.
 */
#include "order_interface.h"

int32_t gIdleTauntCounter;
int32_t gSpeakOnNextOrder;
int32_t gLastOrderQueued;
int32_t gGroupOrderActive;
int32_t gRallyMarker = -1;
uint32_t gMarkerFlags[MARKER_SLOTS];
int32_t gPreviousFollowObject = -1;
OrderSteps gOrderPlan;
int32_t gOrderPlanRecording;
int32_t gOrderPlanStep;
int32_t gOrderPlanEntry;

void ResetShellState() {
  gIdleTauntCounter = 0;
  gSpeakOnNextOrder = 0;
  gLastOrderQueued = 0;
  gGroupOrderActive = 0;
  gRallyMarker = -1;
  for (uint32_t& f : gMarkerFlags) f = 0;
  gPreviousFollowObject = -1;
  gOrderPlan = OrderSteps{};
  gOrderPlanRecording = 0;
  gOrderPlanStep = 0;
  gOrderPlanEntry = 0;
}

uint32_t* CurrentMarkerFlags() {
  // Both -1 and a number past the table give nullptr, so callers must test the result.
  if (gRallyMarker < 0 || gRallyMarker >= MARKER_SLOTS) return nullptr;
  return &gMarkerFlags[gRallyMarker];
}
