// Painting a team's camouflage into a 128 x 128 model texture through its
// mask (what every model texture gets at load), beside a memcpy of the
// texture's pixels.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_pair.h"
#include "src/platform/graphics/image.h"
#include "platform/random.h"
#include "render/model_slots.h"

namespace {

void BM_PaintCammoPatternBesideMemcpy(benchmark::State& state) {
  SeedRandom(5);
  auto fill = [](std::vector<uint16_t>& v) {
    for (uint16_t& p : v) p = static_cast<uint16_t>(Random() & 0x7FFF);
  };
  std::vector<uint16_t> texture(128 * 128), fresh(128 * 128), mask(128 * 128), pattern(32 * 33), copy(128 * 128);
  fill(fresh);
  fill(mask);
  fill(pattern);
  ImageRecord tex{texture.data(), 128, 128, 0, 0, 0, 0};
  ImageRecord maskImage{mask.data(), 128, 128, 0, 0, 0, 0};
  ImageRecord patternImage{pattern.data(), 32, 33, 0, 0, 0, 0};
  RunBesideBaseline(
      state,
      [&] {
        std::memcpy(texture.data(), fresh.data(), texture.size() * 2);
        PaintCammoPattern(&tex, &maskImage, &patternImage, nullptr);
        benchmark::DoNotOptimize(texture.data());
      },
      [&] {
        std::memcpy(copy.data(), fresh.data(), copy.size() * 2);
        benchmark::DoNotOptimize(copy.data());
      },
      [] {});
}
BENCHMARK(BM_PaintCammoPatternBesideMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
