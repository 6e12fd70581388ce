// One frame of the world-object drawing with 500 units in view of a 1024 x 768
// picture, beside a baseline that draws the same units with the same blits
// (or model draws) in an order found by std::sort of their ground rows: the
// least a frame of depth-ordered objects costs. The ratio shows what the
// pass adds (collection, fog and exclusion tests, buckets, links, boxes).
// Units are spread over the view at random points; half are still images,
// or (second benchmark) every one is a software-drawn tank model.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_pair.h"
#include "platform/angles.h"
#include "src/platform/graphics/blitters.h"
#include "platform/device3d.h"
#include "platform/random.h"
#include "src/platform/graphics/render_target.h"
#include "render/depth_layers.h"
#include "render/model_draw.h"
#include "render/model_slots.h"
#include "render/soft_target.h"
#include "render/view_transform.h"
#include "tools/sample/sample_models.h"
#include "view/world_objects.h"
#include "world/fog.h"
#include "src/world/objects/graphic_word.h"
#include "src/world/objects/objects.h"
#include "src/world/objects/resource_record.h"
#include "src/world/objects/resource_store.h"
#include "src/world/map/tile_drawing.h"

namespace {

constexpr int32_t kW = 1024, kH = 768;
constexpr int32_t kUnits = 500;

struct Scene {
  std::vector<uint16_t> frame = std::vector<uint16_t>(static_cast<size_t>(kW) * kH, 0x0421);
  std::vector<uint16_t> picture = std::vector<uint16_t>(40 * 40, 0x4210);
  ImageRecord target{};
  int32_t slot = -1;
};

void PrepareWorld(Scene& s, bool models) {
  InitAngleMath();
  ClearObjectTables();
  ClearResourceTable();
  AddResourceRecord("Unused", -1);
  int32_t res = AddResourceRecord("Unit", -1);
  ResourceRecord& r = gResources[res];
  r.objZoom = 1.0f;
  if (models) {
    r.graphicWord = GRAPHIC_3D | static_cast<uint32_t>(s.slot);
  } else {
    r.graphicWord = GRAPHIC_2DFILE;
    for (size_t i = 0; i < s.picture.size(); ++i)
      s.picture[i] = (i % 40 < 4 || i / 40 < 4) ? 0x7C1F : 0x4210;  // keyed border
    r.image = ImageRecord{s.picture.data(), 40, 40, 0x7C1F, 0, 0, 0};
  }
  SeedRandom(11);
  for (int32_t i = 0; i < kUnits; ++i) {
    int32_t slot = gObjectCount++;
    ClearObjectSlot(slot);
    ObjectRecord& o = gObjects[slot];
    PlacementRecord& p = gPlacements[slot];
    o.resourceIndex = res;
    o.cellX = 20 + Random() % (kW - 40);
    o.cellY = 20 + Random() % (kH - 40);
    o.drawHeading = Random() % 4096;
    o.scale = 1.0f;
    o.imageRef = IMAGE_REF_MAIN;
    p.graphicWord = r.graphicWord;
    p.x = static_cast<float>(o.cellX);
    p.y = static_cast<float>(o.cellY);
    p.side = SIDE_LOCAL;
  }
  gFogMode = 0;
  gTileMapScrollX = gTileMapScrollY = gTileMapScreenX = gTileMapScreenY = 0;
  s.target = ImageRecord{s.frame.data(), kW, kH, 0, 0, 0, 0};
  SetRenderTargetToImage(&s.target);
  SetClipRect(0, 0, kW, kH);
  SetSoftwareRenderTarget(s.frame.data(), kW, kH);
  gHardware3D = 0;
}

// The baseline: every unit's box from the same formulas, sorted by ground
// row, then drawn.
void DrawSorted(bool models) {
  std::vector<int32_t> order;
  order.reserve(kUnits);
  for (int32_t i = 0; i < gObjectCount; ++i) order.push_back(i);
  std::sort(order.begin(), order.end(), [](int32_t a, int32_t b) { return gObjects[a].cellY < gObjects[b].cellY; });
  for (int32_t i : order) {
    const ObjectRecord& o = gObjects[i];
    SetDrawAltitude(0, 1.0f, 0);
    if (models) {
      DrawModel(static_cast<int32_t>(gPlacements[i].graphicWord & GRAPHIC_SLOT_MASK), o.cellX, o.cellY, 0,
                o.drawHeading, 0, 1.0f, 0, 0);
      NextDepthLayer();
    } else {
      ImageRecord& image = gResources[o.resourceIndex].image;
      BlitImageScaledKeyedClipped(&image, o.cellX - 20, o.cellY - 20, 40, 40);
    }
  }
}

void BM_WorldObjects500Images(benchmark::State& state) {
  Scene s;
  PrepareWorld(s, false);
  RunBesideBaseline(
      state, [] { DrawWorldObjects(0, 0, kW, kH, 0, 0, 1.0f); }, [] { DrawSorted(false); });
  FollowBackBuffer();
  SetSoftwareRenderTarget(nullptr, 0, 0);
  ClearObjectTables();
  ClearResourceTable();
}
BENCHMARK(BM_WorldObjects500Images)->Unit(benchmark::kMicrosecond);

void BM_WorldObjects500Models(benchmark::State& state) {
  Scene s;
  const std::filesystem::path previous = std::filesystem::current_path();
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "dovrak-bench-world-objects";
  std::filesystem::create_directories(root);
  std::string error;
  if (!WriteSampleModels(root.string(), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::filesystem::current_path(root);
  ReleaseAllModels();
  s.slot = LoadModel("data\\models\\tank.BSE", 2.0f, 0, 0);
  std::filesystem::current_path(previous);
  if (s.slot < 0) {
    state.SkipWithError("the tank did not load");
    return;
  }
  gModelSlots[s.slot].shadowImage = -1;
  gShadowsLoaded = 1;
  PrepareWorld(s, true);
  SetZBufferEnabled(1);
  auto frame = [] { ResetFrameDepth(); };
  RunBesideBaseline(
      state,
      [&] {
        frame();
        DrawWorldObjects(0, 0, kW, kH, 0, 0, 1.0f);
      },
      [&] {
        frame();
        DrawSorted(true);
      });
  SetZBufferEnabled(0);
  ResetFrameDepth();
  FollowBackBuffer();
  SetSoftwareRenderTarget(nullptr, 0, 0);
  ReleaseAllModels();
  ClearObjectTables();
  ClearResourceTable();
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_WorldObjects500Models)->Unit(benchmark::kMicrosecond);

}  // namespace
