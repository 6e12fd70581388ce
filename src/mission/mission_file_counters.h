// The counters the mission file readers keep. Stand-in until its owner
// lands (mission/mission_file_counters_standin.cpp): resetting does nothing.
#pragma once
#include <cstdint>

void ResetMissionFileCounters();
