// What loading a map needs from the mission: its night and weather values.
// The path cache is world/path_cache.h's, the map tint world/map_tint.h's,
// lodgment appending world/object_slots.h's.
#pragma once
#include <cstdint>

// Set by the mission header (NIGHTMISSION) and the trigger file (WEATHER).
extern int32_t gNightMission;
extern int32_t gWeather[3];
