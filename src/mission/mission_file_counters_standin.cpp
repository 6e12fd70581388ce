/*
 * Gives callers of ResetMissionFileCounters an empty body; no counter changes.
 */
#include "mission/mission_file_counters.h"

void ResetMissionFileCounters() {}
