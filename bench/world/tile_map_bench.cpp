// The mission view's terrain passes at 1024 x 768: the tile map at zoom 1,
// 0.5 and 0.7 with water blending and masks on, and the fog over a half-seen
// view, each beside a memcpy of the frame; the fog's reveal and decay alone.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_pair.h"
#include "tools/art/fog_art_writer.h"
#include "tools/formats/map_writer.h"
#include "src/platform/graphics/colour_tables.h"
#include "platform/display.h"
#include "src/platform/graphics/render_target.h"
#include "view/fog_drawing.h"
#include "view/tile_map.h"
#include "world/fog.h"
#include "src/world/map/map_files.h"
#include "src/world/map/map_store.h"
#include "src/world/map/tile_store.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kW = 1024, kH = 768;

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>((r << 10) | (g << 5) | b); }

// An 8 x 6-cell map (2560 x 1920 units, enough for the whole view at zoom
// 0.5): land, sea behind a coast, a river and masked cliffs.
MapDescription BenchMap() {
  MapDescription map;
  map.name = "bench";
  map.width = 8;
  map.height = 6;
  map.kinds = {
      {.key = '.', .terrainA = 6, .colourA = Rgb(10, 18, 6)},
      {.key = '~', .terrainA = 10, .colourA = Rgb(6, 10, 24)},
      {.key = 'c', .terrainA = 6, .colourA = Rgb(10, 18, 6), .terrainB = 9, .colourB = Rgb(26, 24, 14),
       .split = TileSplit::HALF},
      {.key = 'r', .terrainA = 11, .colourA = Rgb(6, 12, 26)},
      {.key = '#', .terrainA = 15, .colourA = Rgb(14, 11, 8), .terrainB = 6, .colourB = Rgb(10, 18, 6),
       .split = TileSplit::DIAGONAL, .maskA = true},
  };
  map.paint.assign(60, std::string(80, '.'));
  for (int y = 0; y < 60; ++y) {
    map.paint[y][20] = 'r';
    map.paint[y][49] = 'c';
    for (int x = 50; x < 80; ++x) map.paint[y][x] = '~';
    if (y % 7 == 3)
      for (int x = 25; x < 45; ++x) map.paint[y][x] = '#';
  }
  return map;
}

struct View {
  std::vector<uint16_t> back, copy;
  fs::path folder;

  View() : back(kW * kH), copy(kW * kH) {
    folder = fs::temp_directory_path() / "dovrak-tile-map-bench";
    fs::remove_all(folder);
    fs::create_directories(folder / "data" / "maps");
    MapFileSet set;
    std::string error;
    if (!BuildMapFiles(BenchMap(), &set, &error) || !WriteMapFileSet(folder.string(), set, &error) ||
        !WriteFogArt(folder.string(), &error))
      std::abort();
    fs::path previous = fs::current_path();
    fs::current_path(folder);
    FreeTileTables();
    AllocateTileTables();
    LoadMapProject(set.projectPath.c_str());
    gFogMode = FOG_ON | FOG_DISPLAY;
    PrepareFogGrid();
    fs::current_path(previous);
    gFogMode = 0;
    gMapWaterFlag = 1;
    gTileSet = 1;
    BuildColourTables();
    gBackBuffer = back.data();
    gScreenWidth = kW;
    gScreenHeight = kH;
    FollowBackBuffer();
  }
};

View& GetView() {
  static View view;
  return view;
}

void Frame(benchmark::State& state, float zoom) {
  View& v = GetView();
  gFogMode = 0;
  RunBesideBaseline(
      state,
      [&] {
        if (zoom == 1.0f) DrawTileMap(0, 0, 0, 0, kW, kH);
        else DrawTileMapScaled(0, 0, 0, 0, kW, kH, zoom);
        // The object drawing would take the foreground rows; the next frame starts clean.
        std::memset(gForegroundRowDirty, 0, static_cast<size_t>(kH));
      },
      [&] { std::memcpy(v.copy.data(), v.back.data(), v.back.size() * sizeof(uint16_t)); });
  state.SetItemsProcessed(state.iterations() * kW * kH);
}

void BM_TileMap1024x768Zoom1(benchmark::State& state) { Frame(state, 1.0f); }
void BM_TileMap1024x768Zoom05(benchmark::State& state) { Frame(state, 0.5f); }
void BM_TileMap1024x768Zoom07(benchmark::State& state) { Frame(state, 0.7f); }

// The fog over the view: the left half seen (its edge under clouds), the right unseen.
void BM_FogPass1024x768(benchmark::State& state) {
  View& v = GetView();
  gFogMode = 0;
  DrawTileMap(0, 0, 0, 0, kW, kH);
  gFogMode = FOG_ON | FOG_DISPLAY;
  std::memset(gFogGrid, 0, static_cast<size_t>(gFogGridWidth) * gFogGridHeight * 2);
  RevealFogCircle(0, 400, FOG_SEEN, 400);
  std::vector<uint16_t> frame = v.back;
  RunBesideBaseline(
      state,
      [&] {
        std::memcpy(v.back.data(), frame.data(), frame.size() * sizeof(uint16_t));
        DrawFogOfWar(0, 0, kW, kH, 0, 0, 1.0f, FOG_DRAW_VIEW);
      },
      [&] { std::memcpy(v.copy.data(), frame.data(), frame.size() * sizeof(uint16_t)); });
  gFogMode = 0;
}

void BM_FogReveal(benchmark::State& state) {
  GetView();
  const int32_t radius = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    RevealFogCircle(1200, 900, FOG_SEEN, radius);
    benchmark::ClobberMemory();
  }
}

// One decay step over 650 x 650 cells (a 64 x 64-cell map): 32 calls, the
// last of which decays.
void BM_FogDecay650(benchmark::State& state) {
  GetView();
  const uint32_t w = gMapWidth, h = gMapHeight;
  SetMapSize(64, 64);
  gFogMode = FOG_ON | FOG_DISPLAY;
  PrepareFogGrid();
  std::memset(gFogGrid, FOG_SEEN, static_cast<size_t>(gFogGridWidth) * gFogGridHeight * 2);
  for (auto _ : state) {
    for (int32_t i = 0; i < 32; ++i) UpdateFog();
    benchmark::ClobberMemory();
  }
  state.counters["cells"] = static_cast<double>(gFogGridWidth) * gFogGridHeight;
  FreeFogGrid();
  gFogMode = 0;
  SetMapSize(w, h);
}

}  // namespace

BENCHMARK(BM_TileMap1024x768Zoom1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TileMap1024x768Zoom05)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TileMap1024x768Zoom07)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FogPass1024x768)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FogReveal)->Arg(128)->Arg(512)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FogDecay650)->Unit(benchmark::kMicrosecond);
