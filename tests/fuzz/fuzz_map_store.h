// The map store of the map targets, emptied before and after each run.
#pragma once

void ResetFuzzMapStore();
