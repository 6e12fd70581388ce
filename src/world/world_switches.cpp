/*
 * Turns fog and tracing off; a zero count forgets recorded steps.
 */
#include "world/world_switches.h"

#include "world/fog.h"
#include "world/world_trace.h"

void ResetWorldSwitches() {
  gFogMode = 0;
  gWorldTraceOn = 0;
  gWorldTraceCount = 0;
}
