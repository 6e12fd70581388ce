// Inputs that are hard on the bundle packer, shared by its tests and its
// benchmark.
#pragma once
#include <cstdint>
#include <vector>

// Every four bytes repeat, no five do: the start of a de Bruijn sequence of
// order 5 over six symbols (each 5-byte window once, each 4-byte one up to
// six times). No candidate ever reaches a match.
inline std::vector<uint8_t> FourByteRepeats(int32_t n) {
  std::vector<uint8_t> b;
  int32_t a[6] = {0, 0, 0, 0, 0, 0};
  auto walk = [&](auto& self, int32_t t, int32_t period) -> void {
    if (static_cast<int32_t>(b.size()) >= n) return;
    if (t > 5) {
      if (5 % period == 0)
        for (int32_t j = 1; j <= period; ++j) b.push_back(static_cast<uint8_t>(0x30 + a[j]));
      return;
    }
    a[t] = a[t - period];
    self(self, t + 1, period);
    for (int32_t j = a[t - period] + 1; j < 6; ++j) {
      a[t] = j;
      self(self, t + 1, t);
    }
  };
  walk(walk, 1, 1);
  b.resize(static_cast<size_t>(n));
  return b;
}
