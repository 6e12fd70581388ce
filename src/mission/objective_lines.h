// The objective lines of the briefing (gObjectiveLines, mission/trigger_records.h)
// as the teardown frees them. Stand-in until its owner lands
// (mission/objective_lines_standin.cpp): a no-op.
#pragma once
#include <cstdint>

void FreeObjectiveLines();
