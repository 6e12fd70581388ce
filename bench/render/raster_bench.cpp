// The software rasterizer against Mesa's llvmpipe on one thread
// (LP_NUM_THREADS=0), both drawing the same point-sampled, keyed, textured,
// depth-tested triangles into an 800 x 600 16-bit frame: triangles per second
// and Mpixel/s of each side by side, and their ratio (speed_ratio above 1:
// the rasterizer is faster). The figures are of processor time (llvmpipe on
// one thread draws in the calling thread), so a busy machine shifts them
// less; speed_ratio_wall is the same ratio of elapsed time. Skips when
// llvmpipe cannot be opened.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "bench/baselines/baselines.h"
#include "platform/device3d.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "src/platform/graphics/render_target.h"
#include "render/depth_layers.h"
#include "render/rasterizer.h"
#include "render/soft_target.h"
#include "render/texture_keys.h"

namespace {

constexpr int32_t kW = 800, kH = 600;
constexpr int32_t kTexW = 128, kTexH = 128;

struct Scene {
  std::vector<PolygonRecord> polygons;
  std::vector<float> glVertices;  // per vertex x, y (pixels), depth 0..1, u, v (texels)
  double pixels = 0.0;            // covered area, the same for both
};

float Uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Random()) / 32767.0f; }

// count triangles with legs of minSize..maxSize pixels at places spread over
// the frame, each at its own depth, texel coordinates inside the texture.
Scene MakeScene(int32_t count, float minSize, float maxSize, uint32_t textureKey) {
  SeedRandom(7);
  Scene s;
  for (int32_t t = 0; t < count; ++t) {
    float size = Uniform(minSize, maxSize);
    float cx = Uniform(size, kW - size), cy = Uniform(size, kH - size);
    float angle = Uniform(0.0f, 6.2831853f);
    float z = Uniform(-300.0f, 30.0f);
    PolygonRecord p{};
    p.countAndStep = 3;
    p.textured = POLY_TEXTURED;
    p.textureWidth = p.textureRowLength = kTexW;
    p.textureHeight = kTexH;
    p.textureKey = textureKey;
    float x[3], y[3];
    for (int32_t i = 0; i < 3; ++i) {
      float a = angle + 2.0943951f * static_cast<float>(i) + Uniform(-0.4f, 0.4f);
      x[i] = std::floor(cx + size * 0.6f * std::cos(a));
      y[i] = std::floor(cy + size * 0.6f * std::sin(a));
      p.screenX[i] = x[i] - kW / 2;
      p.screenY[i] = y[i] - kH / 2;
      p.screenZ[i] = z;
      p.red[i] = p.green[i] = p.blue[i] = 255;
      p.u[i] = static_cast<int32_t>(Uniform(0.0f, kTexW - 1));
      p.v[i] = static_cast<int32_t>(Uniform(0.0f, kTexH - 1));
      float depth = (static_cast<float>(static_cast<int32_t>(SOFTWARE_DEPTH_BASE)) + z) / 65535.0f;
      s.glVertices.insert(s.glVertices.end(), {x[i], y[i], depth, static_cast<float>(p.u[i]) + 0.5f,
                                               static_cast<float>(p.v[i]) + 0.5f});
    }
    s.pixels += std::fabs((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0])) * 0.5;
    s.polygons.push_back(p);
  }
  return s;
}

struct Fixture {
  std::vector<uint16_t> target = std::vector<uint16_t>(kW * kH);
  std::vector<uint16_t> texture = std::vector<uint16_t>(kTexW * kTexH);
  uint32_t key = 0;
  bool baseline = false;

  Fixture() {
    SeedRandom(3);
    // Texels as in model art: no key colour but for a few holes.
    for (auto& t : texture) t = static_cast<uint16_t>((Random() & 0x7FFF) | 0x0421);
    for (size_t i = 0; i < texture.size(); i += 61) texture[i] = 0;
    key = RegisterTextureKey(texture.data(), kTexW, kTexH);
    SetSoftwareRenderTarget(target.data(), kW, kH);
    ImageRecord image{target.data(), kW, kH, 0, 0, 0, 0};
    SetRenderTargetToImage(&image);
    SetClipRect(0, 0, kW, kH);
    gHardware3D = 0;
    SetZBufferEnabled(1);
    ResetFrameDepth();
    baseline = BaselineGlOpen(kW, kH, texture.data(), kTexW, kTexH);
    if (baseline) std::printf("baseline: %s\n", BaselineGlRenderer());
  }
};

Fixture& GetFixture() {
  static Fixture f;
  SetSoftwareRenderTarget(f.target.data(), kW, kH);
  gClipRect = {0, 0, kW, kH};
  return f;
}

void DrawSoftware(Fixture& f, const Scene& s) {
  FillWords(f.target.data(), 0, kW * kH);
  ResetFrameDepth();
  for (const PolygonRecord& p : s.polygons) RasterTexturedZ(&p, 0);
}

int64_t CoveredSoftware(const Fixture& f) {
  int64_t n = 0;
  for (uint16_t p : f.target) n += p != 0;
  return n;
}

void BM_TexturedTrianglesBesideLlvmpipe(benchmark::State& state) {
  Fixture& f = GetFixture();
  if (!f.baseline) {
    state.SkipWithError("llvmpipe is not available (EGL surfaceless with Mesa's software driver)");
    return;
  }
  Scene s = MakeScene(static_cast<int32_t>(state.range(0)), static_cast<float>(state.range(1)),
                      static_cast<float>(state.range(2)), f.key);
  int32_t triangles = static_cast<int32_t>(s.polygons.size());
  using Clock = std::chrono::steady_clock;
  double softNs = 0.0, glNs = 0.0, softCpu = 0.0, glCpu = 0.0;
  int64_t rounds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    std::clock_t c0 = std::clock();
    DrawSoftware(f, s);
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    std::clock_t c1 = std::clock();
    BaselineGlDraw(s.glVertices.data(), triangles);
    auto t2 = Clock::now();
    std::clock_t c2 = std::clock();
    softNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    glNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    softCpu += static_cast<double>(c1 - c0) / CLOCKS_PER_SEC;
    glCpu += static_cast<double>(c2 - c1) / CLOCKS_PER_SEC;
    ++rounds;
  }
  if (rounds == 0 || softCpu <= 0.0 || glCpu <= 0.0) return;
  double softS = softCpu / rounds, glS = glCpu / rounds;
  state.counters["soft_tris_per_s"] = triangles / softS;
  state.counters["llvmpipe_tris_per_s"] = triangles / glS;
  state.counters["soft_Mpix_per_s"] = s.pixels / softS * 1e-6;
  state.counters["llvmpipe_Mpix_per_s"] = s.pixels / glS * 1e-6;
  state.counters["speed_ratio"] = glS / softS;  // above 1: the rasterizer is faster
  state.counters["speed_ratio_wall"] = glNs / softNs;
  // Both drew about the same picture: the share of pixels each left covered.
  state.counters["soft_covered"] = static_cast<double>(CoveredSoftware(f)) / (kW * kH);
  state.counters["llvmpipe_covered"] = static_cast<double>(BaselineGlCoveredPixels()) / (kW * kH);
}
// Typical model faces (10-40 pixels), large faces, and a mix at frame scale.
BENCHMARK(BM_TexturedTrianglesBesideLlvmpipe)
    ->Args({20000, 10, 40})
    ->Args({2000, 60, 160})
    ->Args({100000, 4, 14})
    ->Unit(benchmark::kMillisecond);

// Each member on its own, for the software-mode budget: Mpixel/s of 20-pixel faces.
void BM_RasterMember(benchmark::State& state) {
  Fixture& f = GetFixture();
  Scene s = MakeScene(20000, 10, 40, f.key);
  int32_t member = static_cast<int32_t>(state.range(0));
  for (PolygonRecord& p : s.polygons) {
    if (member == 1) p.red[0] = 200;        // modulated
    if (member == 2) p.flags = POLY_TRANSLUCENT;
    if (member == 3) p.red[1] = 100;        // shaded, untextured
  }
  for (auto _ : state) {
    FillWords(f.target.data(), 0, kW * kH);
    ResetFrameDepth();
    for (const PolygonRecord& p : s.polygons) {
      if (member == 3) {
        RasterShadedZ(&p, 0);
      } else if (member == 4) {
        RasterTextured(&p, 0);
      } else {
        RasterTexturedZ(&p, 0);
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(s.pixels) * state.iterations());
  static const char* const kNames[] = {"TexturedZ", "TexturedShadedZ", "TexturedZ translucent", "ShadedZ",
                                       "Textured"};
  state.SetLabel(kNames[member]);
}
BENCHMARK(BM_RasterMember)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
