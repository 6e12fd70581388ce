// Arithmetic on values from files, scripts and peers: done in 64 bits and
// brought back into the 32-bit range, so a value near the limits cannot
// overflow (which is undefined) but sticks at the nearest end.
#pragma once
#include <cstdint>

inline int32_t SaturateInt32(int64_t v) {
  return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
}
