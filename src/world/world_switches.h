// Resets the world's shared switches between tests: the fog mode and the
// step trace. Included only by tests.
#pragma once
#include <cstdint>

void ResetWorldSwitches();
