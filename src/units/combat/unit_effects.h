// Kill statistics as the motion step uses them (CountUnitDestroyed, declared
// in world/motion_neighbours.h, counted by units/statistics.cpp). (The
// animation rows are units/animation_rows.cpp's.)
#pragma once
#include <cstdint>

#include "world/motion_neighbours.h"  // declared there, answered here
