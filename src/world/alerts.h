// The interface's command-line dash and alert lines as the world raises them.
// Stand-ins until the owner lands (world/alerts_standin.cpp); the counters
// they keep for tests are in world/world_links_standin.h.
#pragma once
#include <cstdint>

void AdvanceCommandLineDash();
void ShowAlertLine(const char* text);
void SetAlertPosition(int32_t x, int32_t y);
