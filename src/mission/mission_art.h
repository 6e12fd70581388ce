// The art a mission loads for itself. Stand-in until its owner lands
// (mission/mission_art_standin.cpp): freeing does nothing.
#pragma once
#include <cstdint>

void FreeMissionArt();
