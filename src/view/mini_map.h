// The mini-map. Stand-in until its owner lands (view/mini_map_standin.cpp):
// the calls that free and reset it do nothing.
#pragma once
#include <cstdint>

void FreeMiniMap();
void ResetMiniMapZoom(float zoom);
