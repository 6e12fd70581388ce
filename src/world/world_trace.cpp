/*
 * Keeps the first 256 step names as bare pointers; later ones are dropped.
 */
#include "world/world_trace.h"

int32_t gWorldTraceOn;
int32_t gWorldTraceCount;
const char* gWorldTrace[WORLD_TRACE_SIZE];

void TraceWorldStep(const char* name) {
  if (!gWorldTraceOn || gWorldTraceCount >= WORLD_TRACE_SIZE) return;
  gWorldTrace[gWorldTraceCount++] = name;
}
