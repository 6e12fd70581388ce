// Painting a team's camouflage into a 128 x 128 model texture through its
// mask (what every model texture gets at load), beside a memcpy of the
// texture's pixels: once with noise for pixels, mask and pattern (every
// texel painted), once with the sample jeep's texture, mask and first
// pattern (a mask in flat colours over a quarter of the texture).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "bench_pair.h"
#include "src/platform/graphics/image.h"
#include "platform/random.h"
#include "platform/graphics/targa.h"
#include "platform/memory.h"
#include "render/model_slots.h"
#include "tools/sample/sample_data.h"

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

void BM_PaintCammoPatternSampleJeep(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "dovrak-cammo-paint-bench";
  fs::remove_all(folder);
  std::string error;
  if (!WriteSampleData(folder.string(), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  ImageRecord fresh{}, mask{}, pattern{};
  LoadTarga("data\\models\\jeep.TGA", &fresh);
  LoadTarga("data\\models\\jeepa.TGA", &mask);
  LoadTarga("data\\models\\cammo0.tga", &pattern);
  fs::current_path(previous);
  fs::remove_all(folder);
  if (!fresh.pixels || !mask.pixels || !pattern.pixels || fresh.width != mask.width || fresh.height != mask.height) {
    state.SkipWithError("the sample jeep's texture, mask or pattern did not load");
    return;
  }
  const size_t n = static_cast<size_t>(fresh.width) * fresh.height;
  std::vector<uint16_t> texture(n), copy(n);
  ImageRecord tex = fresh;
  tex.pixels = texture.data();
  RunBesideBaseline(
      state,
      [&] {
        std::memcpy(texture.data(), fresh.pixels, n * 2);
        PaintCammoPattern(&tex, &mask, &pattern, nullptr);
        benchmark::DoNotOptimize(texture.data());
      },
      [&] {
        std::memcpy(copy.data(), fresh.pixels, n * 2);
        benchmark::DoNotOptimize(copy.data());
      },
      [] {});
  FreeMemory(fresh.pixels);
  FreeMemory(mask.pixels);
  FreeMemory(pattern.pixels);
}
BENCHMARK(BM_PaintCammoPatternSampleJeep)->Unit(benchmark::kMicrosecond);

}  // namespace
