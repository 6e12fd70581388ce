// The blits of every frame at 1280 x 960, in pixels per second (Mpixel/s as
// reported by the items-per-second counter).
#include <benchmark/benchmark.h>

#include <vector>

#include "src/platform/graphics/blitters.h"
#include "src/platform/graphics/colour_tables.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "src/platform/graphics/render_target.h"

namespace {

constexpr int32_t kW = 1280, kH = 960;

// The image records point into the vectors of the same object, so a Scene must stay where it was
// built: a copy's records would still point at the first one's pixels.
struct Scene {
  std::vector<uint16_t> target, source, light;
  ImageRecord targetImage{}, image{}, half{};
  uint16_t table[32] = {};

  Scene() : target(kW * kH), source(kW * kH), light(kW * kH) {
    SeedRandom(1);
    for (auto& p : source) p = static_cast<uint16_t>(Random() & 0x7FFF);
    for (auto& p : target) p = static_cast<uint16_t>(Random() & 0x7FFF);
    // The masks leave green at 0, red odd from 1 to 15 and blue free, so no light value is 0 or
    // equal to the key colour 0x7C1F.
    for (auto& p : light) p = static_cast<uint16_t>((Random() & 0x3C1F) | 0x0400);
    // 0x0421 is one step in each of the three channels, so entry i is the grey of level i, up to
    // 31 * 0x0421 = 0x7FFF.
    for (int i = 0; i < 32; ++i) table[i] = static_cast<uint16_t>(i * 0x0421);
    // Every eighth pixel is the key colour, as in typical interface art.
    for (size_t i = 0; i < source.size(); i += 8) source[i] = 0x7C1F;
    targetImage = ImageRecord{target.data(), kW, kH, 0, 0, 0, 0};
    image = ImageRecord{source.data(), kW, kH, 0x7C1F, 0, 0, 0};
    // Not a shrunken picture: the first 640 * 480 source pixels read again as rows of 640. Key
    // pixels still fall on every eighth column, since 640 divides by 8.
    half = ImageRecord{source.data(), kW / 2, kH / 2, 0x7C1F, 0, 0, 0};
    SetRenderTargetToImage(&targetImage);
    SetClipRect(0, 0, kW, kH);
    BuildMultiplyTable();
    BuildColourTables();
  }
};

Scene& GetScene() {
  static Scene scene;
  // Set again on each call, because the render target and clip rectangle are global and
  // BesideMemcpy below points them at its own 800 x 600 picture.
  SetRenderTargetToImage(&scene.targetImage);
  SetClipRect(0, 0, kW, kH);
  return scene;
}

template <typename Draw>
void Run(benchmark::State& state, Draw draw) {
  Scene& s = GetScene();
  for (auto _ : state) {
    draw(s);
    benchmark::DoNotOptimize(s.target.data());
    benchmark::ClobberMemory();
  }
  // Counts target pixels, 1,228,800 per iteration, including those a keyed blit leaves alone. The
  // scaled blits count their output, not their smaller source.
  state.SetItemsProcessed(state.iterations() * kW * kH);
}

void BM_BlitImage(benchmark::State& st) { Run(st, [](Scene& s) { BlitImage(&s.image, 0, 0); }); }
void BM_BlitImageKeyedClipped(benchmark::State& st) {
  Run(st, [](Scene& s) { BlitImageKeyedClipped(&s.image, 0, 0); });
}
void BM_BlitImageScaledKeyedClipped(benchmark::State& st) {
  Run(st, [](Scene& s) { BlitImageScaledKeyedClipped(&s.half, 0, 0, kW, kH); });
}
void BM_BlitImageAlphaScaled(benchmark::State& st) {
  // The alpha plane lies after the pixels: the half-size picture's plane is
  // inside the full source block.
  Run(st, [](Scene& s) { BlitImageAlphaScaled(&s.half, 0, 0, kW, kH); });
}
void BM_BlitImageScaledPaletteBlend(benchmark::State& st) {
  Run(st, [](Scene& s) {
    // The mask is a global pointer, set just for this call and cleared again so that later draws
    // do not find it. It has one value per target pixel.
    gBlendMask = s.light.data();
    BlitImageScaledPaletteBlend(&s.half, nullptr, 0, 0, kW, kH, s.table, 0x7C1F);
    gBlendMask = nullptr;
  });
}
void BM_BlitImageDarken(benchmark::State& st) { Run(st, [](Scene& s) { BlitImageDarken(&s.image, 0, 0); }); }
// There is no source picture here, and the target is not refilled between iterations, so each pass
// starts from what the last one left.
void BM_AdjustRectRGB(benchmark::State& st) { Run(st, [](Scene&) { AdjustRectRGB(0, 0, kW, kH, 1, -1, 0); }); }

}  // namespace

BENCHMARK(BM_BlitImage);
BENCHMARK(BM_BlitImageKeyedClipped);
BENCHMARK(BM_BlitImageScaledKeyedClipped);
BENCHMARK(BM_BlitImageAlphaScaled);
BENCHMARK(BM_BlitImageScaledPaletteBlend);
BENCHMARK(BM_BlitImageDarken);
BENCHMARK(BM_AdjustRectRGB);

// A 64 x 64 sprite frame decoded per draw.
#include "tools/formats/image_writers.h"
#include "src/platform/graphics/rle16.h"

namespace {
void BM_DecodeRle16Frame64(benchmark::State& state) {
  std::vector<uint16_t> frame(64 * 64, 0x7C1F);
  SeedRandom(2);
  // Paints rows 16 to 47 with a left edge that shifts by row, so runs are 41 to 48 pixels long and
  // 1,424 of the 4,096 pixels are written; the rest keep the key colour.
  for (int y = 16; y < 48; ++y)
    for (int x = 8 + (y & 7); x < 56; ++x) frame[y * 64 + x] = static_cast<uint16_t>(Random() & 0x7FFF);
  std::vector<uint8_t> stream = EncodeRle16(frame.data(), 64 * 64);
  std::vector<uint16_t> out(64 * 64);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeRle16(stream.data(), static_cast<uint32_t>(stream.size()), out.data(), 64 * 64));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 64 * 64);
}
}  // namespace
BENCHMARK(BM_DecodeRle16Frame64);

// Beside their baseline: a 640 x 480 picture onto an 800 x 600 target, and
// memcpy of the same rows (the least any copy of them can cost).
#include <cstring>

#include "bench_pair.h"

namespace {

struct SmallScene {
  std::vector<uint16_t> target, source;
  ImageRecord targetImage{}, image{};
  SmallScene() : target(800 * 600), source(640 * 480) {
    SeedRandom(3);
    for (auto& p : source) p = static_cast<uint16_t>(Random() & 0x7FFF);
    for (size_t i = 0; i < source.size(); i += 8) source[i] = 0x7C1F;
    targetImage = ImageRecord{target.data(), 800, 600, 0, 0, 0, 0};
    image = ImageRecord{source.data(), 640, 480, 0x7C1F, 0, 0, 0};
  }
};

void MemcpyRows(SmallScene& s) {
  // Offsets 80 and 60 centre the picture, (800 - 640) / 2 and (600 - 480) / 2, and match the blits
  // below. Row 0 starts at pixel 60 * 800 + 80 = 48,080.
  for (int32_t y = 0; y < 480; ++y) std::memcpy(&s.target[(y + 60) * 800 + 80], &s.source[y * 640], 640 * 2);
  benchmark::DoNotOptimize(s.target.data());
}

template <typename Blit>
void BesideMemcpy(benchmark::State& state, Blit blit) {
  // Each lambda has its own type, so each benchmark gets its own instance of this function and its
  // own scene.
  static SmallScene s;
  SetRenderTargetToImage(&s.targetImage);
  SetClipRect(0, 0, 800, 600);
  RunBesideBaseline(
      state,
      [&] {
        blit(s);
        benchmark::DoNotOptimize(s.target.data());
      },
      [&] { MemcpyRows(s); });
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}

void BM_KeyedBlit640On800BesideMemcpy(benchmark::State& st) {
  BesideMemcpy(st, [](SmallScene& s) { BlitImageKeyedClipped(&s.image, 80, 60); });
}
void BM_OpaqueBlit640On800BesideMemcpy(benchmark::State& st) {
  BesideMemcpy(st, [](SmallScene& s) { BlitImageClipped(&s.image, 80, 60); });
}
void BM_ScaledKeyedBlit640On800BesideMemcpy(benchmark::State& st) {
  // Source and output sizes are equal, so set against the plain keyed blit this shows what the
  // scaling path itself costs.
  BesideMemcpy(st, [](SmallScene& s) { BlitImageScaledKeyedClipped(&s.image, 80, 60, 640, 480); });
}

}  // namespace

BENCHMARK(BM_KeyedBlit640On800BesideMemcpy);
BENCHMARK(BM_OpaqueBlit640On800BesideMemcpy);
BENCHMARK(BM_ScaledKeyedBlit640On800BesideMemcpy);
