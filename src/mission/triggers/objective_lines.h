// The objective lines of the pause screen (gObjectiveLines,
// mission/triggers/trigger_records.h), emptied before a trigger file stores new ones
// and by the main flow and the mission teardown.
#pragma once
#include <cstdint>

void FreeObjectiveLines();
