// A mission-sized frame on the hardware 3D path: 500 models of 28 faces and
// 1,000 sprite frames from an atlas, queued and drawn through the game's own
// OpenGL device on Mesa's llvmpipe (one thread, SDL's offscreen driver),
// beside the same triangles drawn by raw llvmpipe with no game code (the
// baseline: fixed-function, one draw), and the same frame on the software
// path (the rasterizer for the faces, keyed blits for the sprites).
// Counters: hardware_ms (queue appends + flush + finish), llvmpipe_ms,
// software_ms; ratio = hardware / llvmpipe (our device's cost over the bare
// driver), software_over_hardware = software / hardware (above 1: the card
// path is faster). Draw calls per frame as draws. Skips when no OpenGL 3.3
// context or no llvmpipe baseline can be made.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/baselines/baselines.h"
#include "os/os_gfx3d.h"
#include "os/os_window.h"
#include "src/platform/graphics/blitters.h"
#include "platform/device3d.h"
#include "platform/display.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "src/platform/graphics/render_target.h"
#include "render/depth_layers.h"
#include "render/device3d_state.h"
#include "render/gfx_backend.h"
#include "render/rasterizer.h"
#include "render/soft_target.h"
#include "render/texture_keys.h"
#include "render/texture_pages.h"
#include "render/triangle_queue.h"
#include "tools/formats/sprite_writers.h"

namespace {

constexpr int32_t kW = 800, kH = 600;
constexpr int32_t kModels = 500, kFaces = 28, kSprites = 1000, kSpriteSize = 30;

float Uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Random()) / 32767.0f; }

struct Frame {
  std::vector<QueueVertex> faces;           // 3 per face, screen pixels, texel coordinates / 127
  std::vector<PolygonRecord> polygons;      // the same faces for the rasterizer
  std::vector<float> glVertices;            // the same faces and sprite quads for the baseline
  std::vector<std::pair<int32_t, int32_t>> sprites;  // top-left corners
};

struct Fixture {
  bool ok = false;
  const char* why = "";
  std::vector<uint16_t> texture = std::vector<uint16_t>(128 * 128);
  std::vector<uint16_t> target = std::vector<uint16_t>(kW * kH);
  std::vector<uint8_t> animation;
  ImageRecord spriteImage{};
  std::vector<uint16_t> spritePixels;
  uint32_t key = 0;
  int32_t page = 0, atlas = 0;
  Frame frame;

  Fixture() {
    SeedRandom(11);
    for (auto& t : texture) t = static_cast<uint16_t>((Random() & 0x7FFF) | 0x0421);
    // The raw driver first: it asks llvmpipe for one thread before it loads.
    if (!BaselineGlOpen(kW, kH, texture.data(), 128, 128)) {
      why = "llvmpipe is not available (EGL surfaceless with Mesa's software driver)";
      return;
    }
    if (!OsHasMainWindow() && !OsCreateMainWindow("bench", false, kW, kH, 0, 0)) {
      why = "no window";
      return;
    }
    Enter();
    if (!CreateDirect3DDevice()) {
      why = "no OpenGL 3.3 context on the offscreen driver";
      return;
    }
    page = CreateTexturePage("bench", texture.data(), 128, 128, 0);
    std::vector<SpriteFrameSpec> frames;
    for (int32_t k = 0; k < 16; ++k) frames.push_back(MakeFlatFrame(kSpriteSize, kSpriteSize, 0x7C00 + k, 0x03E0));
    animation = MakeSpriteAnimation(frames, SpriteStorage::Plain);
    atlas = CreateSpriteSheetTexture(animation.data(), 1);
    spritePixels.assign(kSpriteSize * kSpriteSize, 0x7C00);
    spritePixels[0] = 0;
    spriteImage = ImageRecord{spritePixels.data(), kSpriteSize, kSpriteSize, 0, 0, 0, 0};
    key = RegisterTextureKey(texture.data(), 128, 128);
    Build();
    ok = page > 0 && atlas > 0;
    if (!ok) why = "no texture pages";
  }

  // The game's switches for the card path at the frame's size, set for one
  // benchmark and put back after it. The device and the baselines stay open
  // for the process (llvmpipe takes its thread count once, when it loads),
  // but a mission loaded by a later benchmark with the card path still on
  // would make card textures of all its art.
  // (As found, should the fixture fail before it enters.)
  int32_t savedWidth = gScreenWidth, savedHeight = gScreenHeight, savedHardware3D = gHardware3D;
  const Gfx3dBackend* savedBackend = gGfx3dBackend;
  void Enter() {
    savedWidth = gScreenWidth, savedHeight = gScreenHeight, savedHardware3D = gHardware3D;
    savedBackend = gGfx3dBackend;
    gScreenWidth = kW, gScreenHeight = kH;
    gHardware3D = 1;
    gGfx3dBackend = &gOpenGlBackend;
  }
  void Leave() {
    gScreenWidth = savedWidth, gScreenHeight = savedHeight;
    gHardware3D = savedHardware3D;
    gGfx3dBackend = savedBackend;
  }

  // Models as clusters of faces wound counter-clockwise on the screen, each
  // face 8 to 20 pixels, at its own depth; sprites spread over the frame.
  void Build() {
    for (int32_t m = 0; m < kModels; ++m) {
      const float cx = Uniform(30, kW - 30), cy = Uniform(30, kH - 30);
      for (int32_t f = 0; f < kFaces; ++f) {
        const float size = Uniform(8, 20), a = Uniform(0, 6.2831853f);
        const float fx = cx + Uniform(-12, 12), fy = cy + Uniform(-12, 12), z = Uniform(-300, 30);
        PolygonRecord p{};
        p.countAndStep = 3;
        p.textured = POLY_TEXTURED;
        p.textureWidth = p.textureRowLength = 128;
        p.textureHeight = 128;
        p.textureKey = key;
        for (int32_t i = 0; i < 3; ++i) {
          const float angle = a - 2.0943951f * static_cast<float>(i);
          const float x = std::floor(fx + size * std::cos(angle)), y = std::floor(fy + size * std::sin(angle));
          const int32_t u = static_cast<int32_t>(Uniform(0, 127)), v = static_cast<int32_t>(Uniform(0, 127));
          const float depth = z / 32768.0f + 0.5f;
          frame.faces.push_back(QueueVertex{x, y, depth, 1.0f, 0, 0, (u + 0.5f) / 127.0f, (v + 0.5f) / 127.0f});
          p.screenX[i] = x - kW / 2, p.screenY[i] = y - kH / 2, p.screenZ[i] = z;
          p.red[i] = p.green[i] = p.blue[i] = 255;
          p.u[i] = u, p.v[i] = v;
          frame.glVertices.insert(frame.glVertices.end(), {x, y, depth, u + 0.5f, v + 0.5f});
        }
        frame.polygons.push_back(p);
      }
    }
    for (int32_t s = 0; s < kSprites; ++s) {
      const int32_t x = static_cast<int32_t>(Uniform(0, kW - kSpriteSize)), y = static_cast<int32_t>(Uniform(0, kH - kSpriteSize));
      frame.sprites.push_back({x, y});
      const float fx = static_cast<float>(x), fy = static_cast<float>(y), e = kSpriteSize;
      const float quad[6][2] = {{fx, fy}, {fx, fy + e}, {fx + e, fy + e}, {fx, fy}, {fx + e, fy + e}, {fx + e, fy}};
      for (const auto& q : quad) frame.glVertices.insert(frame.glVertices.end(), {q[0], q[1], 0.2f, 1.0f, 1.0f});
    }
  }
};

Fixture& GetFixture() {
  static Fixture f;
  return f;
}

int64_t DrawHardware(Fixture& f) {
  OsGfxMakeCurrent();
  const int32_t white[3] = {280, 280, 280};
  gClipRect = {0, 0, kW, kH};
  gDepthBase = 0.95f;
  ResetTriangleQueue();
  const int32_t faces = static_cast<int32_t>(f.frame.faces.size() / 3);
  for (int32_t t = 0; t < faces; ++t) {
    SetQueueVertexColours(0, 1.0f, white, white, white);
    QueueTriangle(&f.frame.faces[static_cast<size_t>(t) * 3], f.page - 1, 0);
  }
  int32_t k = 0;
  for (const auto& s : f.frame.sprites) {
    QueueSpriteFrame(f.atlas, static_cast<float>(s.first), static_cast<float>(s.second), kSpriteSize, kSpriteSize, k++ % 16);
    gDepthBase -= 0.00001f;
  }
  const int64_t before = OsGfxDrawCount();
  OsGfxDrawPicture(f.target.data(), kW, kH);
  const int32_t n = gFrameTriangleCount;
  gFrameTriangleCount = 0;
  FlushTriangleQueue(n);
  OsGfxFinish();
  return OsGfxDrawCount() - before;
}

void DrawSoftware(Fixture& f) {
  SetSoftwareRenderTarget(f.target.data(), kW, kH);
  ImageRecord image{f.target.data(), kW, kH, 0, 0, 0, 0};
  SetRenderTargetToImage(&image);
  SetClipRect(0, 0, kW, kH);
  FillWords(f.target.data(), 0, kW * kH);
  const int32_t saved = gHardware3D;
  gHardware3D = 0;
  SetZBufferEnabled(1);
  ResetFrameDepth();
  for (const PolygonRecord& p : f.frame.polygons) RasterTexturedZ(&p, 0);
  for (const auto& s : f.frame.sprites) BlitImageKeyedClipped(&f.spriteImage, s.first, s.second);
  gHardware3D = saved;
}

void BM_MissionFrameOnTheCard(benchmark::State& state) {
  static bool made = false;
  Fixture& f = GetFixture();
  if (made) f.Enter();
  made = true;
  struct LeaveAfter {
    Fixture& f;
    ~LeaveAfter() { f.Leave(); }
  } leave{f};
  if (!f.ok) {
    state.SkipWithError(f.why);
    return;
  }
  using Clock = std::chrono::steady_clock;
  double hwNs = 0, glNs = 0, swNs = 0;
  int64_t rounds = 0, draws = 0;
  const int32_t triangles = static_cast<int32_t>(f.frame.glVertices.size() / 15);
  for (auto _ : state) {
    const auto t0 = Clock::now();
    draws = DrawHardware(f);
    const auto t1 = Clock::now();
    BaselineGlDraw(f.frame.glVertices.data(), triangles);
    const auto t2 = Clock::now();
    DrawSoftware(f);
    benchmark::ClobberMemory();
    const auto t3 = Clock::now();
    hwNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    glNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    swNs += std::chrono::duration<double, std::nano>(t3 - t2).count();
    ++rounds;
  }
  if (rounds == 0) return;
  state.counters["hardware_ms"] = hwNs / rounds / 1e6;
  state.counters["llvmpipe_ms"] = glNs / rounds / 1e6;
  state.counters["software_ms"] = swNs / rounds / 1e6;
  state.counters["ratio"] = glNs > 0 ? hwNs / glNs : 0;
  state.counters["software_over_hardware"] = hwNs > 0 ? swNs / hwNs : 0;
  state.counters["draws"] = static_cast<double>(draws);
  state.counters["triangles"] = triangles;
}
BENCHMARK(BM_MissionFrameOnTheCard)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
