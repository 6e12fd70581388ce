// Test counters of the skirmish screen stand-ins.
#pragma once
#include <cstdint>

extern const char* const kFrontEndScreenStandIns[];
extern const int32_t kFrontEndScreenStandInCount;

struct FrontEndScreenCalls {
  int32_t skirmish, randomSkirmish;
  int32_t lastMap;
};
extern FrontEndScreenCalls gFrontEndScreenCalls;
