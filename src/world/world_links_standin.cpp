/*
 * Turns fog and step tracing off and empties the trace.
 */
#include "world/world_links_standin.h"

#include "world/fog.h"
#include "world/world_trace.h"

void ResetWorldLinks() {
  gFogMode = 0;
  gWorldTraceOn = 0;
  gWorldTraceCount = 0;
}
