// Text drawing in glyphs per second (a 40-character line with shading and
// shadow), sprite frame drawing (a 64 x 64 run-length frame at scale 1 and
// 0.5, decoded on every draw) and the ocean fill of a 1280 x 960 target.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "src/platform/text/fonts.h"
#include "platform/memory.h"
#include "src/world/map/ocean.h"
#include "src/platform/graphics/render_target.h"
#include "src/platform/graphics/sprite_animation.h"
#include "render/view_transform.h"
#include "platform/cpu_speed.h"
#include "tools/formats/sprite_writers.h"

namespace {

constexpr int32_t kW = 1280, kH = 960;

// Drawing goes to whatever target was set last, so each benchmark builds one of these first and
// keeps it alive until its loop ends. The pixels must stay declared before the image: members are
// initialised in that order, and the image takes a raw pointer into the vector.
struct Target {
  std::vector<uint16_t> pixels = std::vector<uint16_t>(kW * kH, 0x1234);
  ImageRecord image{pixels.data(), kW, kH, 0, 0, 0, 0};
  Target() {
    SetRenderTargetToImage(&image);
    SetClipRect(0, 0, kW, kH);
  }
};

// The library may call this several times while it settles on an iteration count, so each call
// loads the fonts and frees them again, outside the timed loop.
void BM_TextLineShadedWithShadow(benchmark::State& state) {
  Target t;
  LoadFontLookup();
  LoadFont(0, nullptr);
  gCpuScore = 1000.0f;
  SetFont(0, 200, 180, 90);
  SetTextShading(1);
  SetTextShadow(1, 1, 1);
  const char* line = "The quick brown fox jumps over 12 dogs!!";  // 40 characters
  for (auto _ : state) benchmark::DoNotOptimize(DrawTextAt(line, 10, 100));
  // Counting 40 items per pass makes the reported rate glyphs per second, with the spaces counted
  // as glyphs.
  state.SetItemsProcessed(state.iterations() * 40);
  SetTextShadow(0, 0, 0);
  FreeAllFonts();
}
BENCHMARK(BM_TextLineShadedWithShadow);

void BM_RunLengthSpriteFrame(benchmark::State& state) {
  Target t;
  SpriteFrameSpec f = MakeFlatFrame(64, 64, 0x7C1F, 0x03E0);
  // Every seventh pixel gets its own index as colour, 586 of the 4096, so at most six untouched
  // pixels lie between two changed ones and the encoder gets no long flat runs.
  for (uint32_t i = 0; i < 64 * 64; i += 7) f.pixels[i] = static_cast<uint16_t>(i & 0x7FFF);
  std::vector<uint8_t> bytes = MakeSpriteAnimation({f}, SpriteStorage::RunLength);
  auto* block = static_cast<uint8_t*>(AllocateMemory(static_cast<uint32_t>(bytes.size())));
  std::memcpy(block, bytes.data(), bytes.size());
  // The argument is a percentage: 50 gives a scale of 0.5.
  const float scale = static_cast<float>(state.range(0)) / 100.0f;
  gSpriteKeyed = 1;
  for (auto _ : state) benchmark::DoNotOptimize(DrawSpriteFrame2D(block, 400, 300, 0, scale, 0));
  gSpriteKeyed = 0;
  // An item is one whole frame whatever the scale, so the rates for 100 and 50 compare frames, not
  // pixels.
  state.SetItemsProcessed(state.iterations());
  FreeMemory(block);
}
BENCHMARK(BM_RunLengthSpriteFrame)->Arg(100)->Arg(50);

void BM_OceanFill(benchmark::State& state) {
  Target t;
  gCameraX = 37, gCameraY = -11;
  gCameraZoom = static_cast<float>(state.range(0)) / 100.0f;
  // The sample ocean art, written into a folder of its own.
  const std::filesystem::path previous = std::filesystem::current_path();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dovrak-ocean-bench";
  std::string error;
  std::filesystem::create_directories(folder);
  WriteSpriteSamples(folder.string(), &error);
  // The sample folder is the working directory for this one call only, made ahead of the loop so
  // that its cost stays out of the timing.
  std::filesystem::current_path(folder);
  UpdateOceanAnimation();
  std::filesystem::current_path(previous);
  for (auto _ : state) benchmark::DoNotOptimize(DrawOceanBackground());
  // Items are target pixels, 1280 x 960 = 1228800 a pass at either zoom.
  state.SetItemsProcessed(state.iterations() * kW * kH);
  gCameraZoom = 1.0f;
  FreeOceanImages();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OceanFill)->Arg(100)->Arg(50);

}  // namespace
