// Kill statistics as the motion step uses them. A stand-in until its owner
// lands (units/unit_effects_standin.cpp): it does nothing. (The animation
// rows are units/animation_rows.cpp's.)
#pragma once
#include <cstdint>

#include "world/motion_neighbours.h"  // declared there, answered here

