// What the frame benchmarks share: a microsecond clock and the game's
// profiling timers that split a drawn frame into its steps (the tile map,
// the object passes, the fog, the interface and the present), reported as
// each step's share of the frame.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/profile_timers.h"

inline uint32_t FrameMicroseconds() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

struct FrameShare {
  int32_t slot;
  const char* name;
};
inline constexpr FrameShare kFrameShares[] = {
    {6, "tile_map"},      {16, "models"}, {17, "pictures"}, {18, "animations"},
    {19, "base_objects"}, {12, "fog"},    {5, "interface"}, {31, "present"},
};
inline constexpr size_t kFrameShareCount = sizeof kFrameShares / sizeof kFrameShares[0];

// Sums of each step's timer over the measured frames.
struct FrameShareSums {
  double sums[kFrameShareCount] = {};
  void Reset() {
    for (const FrameShare& share : kFrameShares) ResetTimer(share.slot);
  }
  // After a measured frame: add each step's time and start it again.
  void Take() {
    for (size_t k = 0; k < kFrameShareCount; ++k) {
      sums[k] += gProfileTimers[kFrameShares[k].slot].value;
      ResetTimer(kFrameShares[k].slot);
    }
  }
  void Report(benchmark::State& state, double frameUs) const {
    for (size_t k = 0; k < kFrameShareCount; ++k)
      state.counters[std::string("share_") + kFrameShares[k].name] = sums[k] / frameUs;
  }
};
