// What the key-frame load stand-in records, for tests.
#pragma once
#include <cstdint>

extern int32_t gKeyframeLoadCalls;
