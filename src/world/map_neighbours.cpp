/*
 * Defines the night and weather values, all zero until set.
 */
#include "world/map_neighbours.h"

int32_t gNightMission;
int32_t gWeather[3];
