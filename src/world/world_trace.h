// A call trace of the tick's steps, kept while gWorldTraceOn is set (tests
// switch it on to see the order of the steps).
//
// State: for the program; tests clear it.
#pragma once
#include <cstdint>

// A call trace of the tick's steps, on while gWorldTraceOn is set.
constexpr int32_t WORLD_TRACE_SIZE = 256;
extern int32_t gWorldTraceOn;
extern int32_t gWorldTraceCount;
extern const char* gWorldTrace[WORLD_TRACE_SIZE];
void TraceWorldStep(const char* name);
