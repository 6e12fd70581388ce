// The interface stand-ins of the mission frame, for tests. Included only by
// the stand-ins and tests.
#pragma once
#include <cstdint>

extern const char* const kMissionInterfaceStandIns[];
extern const int32_t kMissionInterfaceStandInCount;
