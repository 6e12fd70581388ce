// The map's order display and the mini-map on a 64 x 64-cell map:
// - the dashed command lines and icons of 256 selected units with a current
//   order and 4 queued moves each (1280 segments and icons, the per-frame
//   memo, every pixel clip-tested, each icon alpha-blended), beside a plain
//   solid line loop over the same segments with a keyed copy of the icon at
//   each end;
// - the mini-map's first render (the whole map scaled into 128 x 128 with
//   fog display off), beside a memcpy of an 800 x 600 frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_pair.h"
#include "tools/art/map_ui_art_writer.h"
#include "tools/formats/map_writer.h"
#include "src/platform/graphics/colour_tables.h"
#include "platform/display.h"
#include "src/platform/graphics/render_target.h"
#include "src/shell/mission/command_lines.h"
#include "view/mini_map.h"
#include "src/world/map/map_files.h"
#include "src/world/map/map_store.h"
#include "src/world/objects/objects.h"
#include "src/world/orders/order_codes.h"
#include "src/world/orders/queued_commands.h"
#include "src/world/objects/resource_record.h"
#include "src/world/map/tile_store.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kW = 800, kH = 600;
constexpr int32_t kUnits = 256, kQueued = 4;
constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>((r << 10) | (g << 5) | b); }

// 64 x 64 cells of land with a river, a coast and sea.
MapDescription BenchMap() {
  MapDescription map;
  map.name = "minimap";
  map.width = 64;
  map.height = 64;
  map.kinds = {
      {.key = '.', .terrainA = 6, .colourA = Rgb(10, 18, 6)},
      {.key = '~', .terrainA = 10, .colourA = Rgb(6, 10, 24)},
      {.key = 'r', .terrainA = 11, .colourA = Rgb(6, 12, 26)},
      {.key = 'c', .terrainA = 6, .colourA = Rgb(10, 18, 6), .terrainB = 9, .colourB = Rgb(26, 24, 14),
       .split = TileSplit::HALF},
  };
  map.paint.assign(640, std::string(640, '.'));
  for (int y = 0; y < 640; ++y) {
    map.paint[y][100 + y / 8] = 'r';
    map.paint[y][479] = 'c';
    for (int x = 480; x < 640; ++x) map.paint[y][x] = '~';
  }
  return map;
}

struct MapUiScene {
  std::vector<uint16_t> back = std::vector<uint16_t>(kW * kH, 0x0421), copy = std::vector<uint16_t>(kW * kH);
  ImageRecord target{};
  fs::path folder;
  struct Segment {
    int32_t x0, y0, x1, y1;
  };
  std::vector<Segment> segments;

  MapUiScene() {
    folder = fs::temp_directory_path() / "dovrak-map-ui-bench";
    fs::remove_all(folder);
    fs::create_directories(folder / "data" / "maps");
    MapFileSet set;
    std::string error;
    if (!BuildMapFiles(BenchMap(), &set, &error) || !WriteMapFileSet(folder.string(), set, &error) ||
        !WriteMapInterfaceArt(folder.string(), &error))
      std::abort();
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    FreeTileTables();
    AllocateTileTables();
    LoadMapProject(set.projectPath.c_str());
    LoadCommandIcons();
    fs::current_path(previous);
    gMapWaterFlag = 1;
    gTileSet = 1;
    BuildColourTables();
    target = ImageRecord{back.data(), kW, kH, 0, 0, 0, 0};
    MakeUnits();
  }
  // A 16 x 16 block of selected tanks, each moving right and down in five steps.
  void MakeUnits() {
    gResourceCount = 2;
    SetResourceDefaults(&gResources[0], "Placeholder", 0);
    SetResourceDefaults(&gResources[1], "Tank", 0);
    gResources[1].type = RESOURCE_LAND;
    gLodgmentCount = 0;
    ClearQueuedCommands();
    for (int32_t i = 0; i < kUnits; ++i) {
      const int32_t slot = i + 1;
      ObjectRecord& o = gObjects[slot];
      PlacementRecord& p = gPlacements[slot];
      o = ObjectRecord{};
      p = PlacementRecord{};
      o.resourceIndex = 1;
      o.uniqueId = p.uniqueId = 0x800000u + static_cast<uint32_t>(slot);
      o.primaryCommand = 1;
      o.selectionMark = 1;
      o.target = -1;
      p.side = SIDE_LOCAL;
      const int32_t x = 40 + (i % 16) * 45, y = 40 + (i / 16) * 30;
      p.x = static_cast<float>(x);
      p.y = static_cast<float>(y);
      o.currentOrder = ORDER_MOVE;
      o.destinationX = x + 9;
      o.destinationY = y + 5;
      segments.push_back({x, y, x + 9, y + 5});
      for (int32_t k = 1; k <= kQueued; ++k) {
        QueueCommand(slot, ORDER_MOVE, x + 9 + 7 * k, y + 5 + 4 * k, 0);
        segments.push_back({x + 9 + 7 * (k - 1), y + 5 + 4 * (k - 1), x + 9 + 7 * k, y + 5 + 4 * k});
      }
    }
    gObjectCount = kUnits + 1;
  }
  void Aim() {
    SetRenderTargetToImage(&target);
    SetClipRect(0, 0, kW, kH);
  }
};

MapUiScene& Scene() {
  static MapUiScene scene;
  scene.Aim();
  return scene;
}

// The least a frame of order lines must do: each segment as a solid line,
// each pixel clip-tested, and the icon copied (key colour left out) at its end.
void PlainLines(MapUiScene& s) {
  const ImageRecord& icon = gCommandIcons[ORDER_MOVE];
  for (const MapUiScene::Segment& g : s.segments) {
    if (icon.pixels != nullptr)
      for (int32_t j = 0; j < 24; ++j)
        for (int32_t i = 0; i < 32; ++i) {
          const int32_t x = g.x1 - 16 + i, y = g.y1 - 12 + j;
          const uint16_t p = icon.pixels[j * 32 + i];
          if (p != icon.keyColour && x >= 0 && y >= 0 && x < kW && y < kH)
            s.back[static_cast<size_t>(y) * kW + static_cast<size_t>(x)] = p;
        }
    const int32_t dx = g.x1 - g.x0, dy = g.y1 - g.y0;
    const int32_t n = std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
    for (int32_t k = 0; k <= n; ++k) {
      const int32_t x = g.x0 + (n ? dx * k / n : 0), y = g.y0 + (n ? dy * k / n : 0);
      if (x >= 0 && y >= 0 && x < kW && y < kH) s.back[static_cast<size_t>(y) * kW + static_cast<size_t>(x)] = 0x7FE0;
    }
  }
}

void BM_CommandLinesOf256UnitsWith4QueuedBesidePlainLines(benchmark::State& state) {
  MapUiScene& s = Scene();
  RunBesideBaseline(
      state,
      [&] {
        ResetCommandLineMemo();
        for (int32_t u = 1; u <= kUnits; ++u) DrawQueuedCommandLines(u, 0, 0, kW, kH, 0, 0, 1.0f);
      },
      [&] { PlainLines(s); });
  state.counters["segments"] = static_cast<double>(s.segments.size());
}
BENCHMARK(BM_CommandLinesOf256UnitsWith4QueuedBesidePlainLines)->Unit(benchmark::kMicrosecond);

void BM_MiniMapFirstRender64x64BesideAFrameCopy(benchmark::State& state) {
  MapUiScene& s = Scene();
  const MiniMapSize size = MiniMapSizeFor(gMapWidth, gMapHeight);
  RunBesideBaseline(
      state, [&] { RenderMiniMapImage(size); },
      [&] { std::memcpy(s.copy.data(), s.back.data(), s.back.size() * sizeof(uint16_t)); }, [] { FreeMiniMap(); });
  state.counters["pixels"] = size.w * size.h;
}
BENCHMARK(BM_MiniMapFirstRender64x64BesideAFrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
