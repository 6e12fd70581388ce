// The behaviour through which an object runs its command script (behaviour
// 17 "Run C&C", lodgment behaviour 1 "Run C2"). It may sit in either handler
// slot; the script's own code lives in mission/ (compiler and interpreter).
#pragma once
#include <cstdint>

// One script step a tick (the first call compiles the script instead). Once
// the script has ended, or never started, the call takes RunC2 out of both
// handler slots, leaving them empty. Answers 1.
int32_t RunC2(int32_t obj);
