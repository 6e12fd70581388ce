// Environment switches of the platform layer (headless runs, tests).
#pragma once
#include <cstdint>

// The value of an environment variable, or nullptr when unset or empty.
const char* OsGetEnv(const char* name);
// An environment variable read as a decimal integer; fallback when unset or not a number.
int64_t OsGetEnvInt(const char* name, int64_t fallback);
