// Kill statistics, impact effects and animation rows as the motion step uses
// them. Stand-ins until their owners land (units/unit_effects_standin.cpp):
// they do nothing.
#pragma once
#include <cstdint>

#include "world/motion_neighbours.h"  // declared there, answered here

