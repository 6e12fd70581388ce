/*
 * Times loading a complete map project from disk. LargeMap builds every table in memory and
 * encodes it into a file set, which the benchmark writes once to a temporary folder; the timed
 * loop then loads the same project again and again. The paths are relative, so the working
 * directory must be that folder while loading. Afterwards the global map and tile tables are reset
 * and the old directory comes back.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "tools/formats/map_writer.h"
#include "src/world/map/map_files.h"
#include "src/world/map/map_store.h"
#include "src/world/map/tile_store.h"

namespace fs = std::filesystem;

namespace {

// A 64 x 64-cell map with 2048 sectors and 8000 tiles (the full direct load),
// with masks, heights, overlays and lodgments.
MapFileSet LargeMap() {
  MapFileSet set;
  std::vector<uint32_t> cells(64 * 64);
  // Cells use sectors 1 to 2047 and skip 0; cell 2047 wraps back to sector 1.
  for (uint32_t c = 0; c < cells.size(); ++c) cells[c] = 1 + c % 2047;
  std::vector<SectorFileRecord> sectors(2048);
  // Tile numbers stay within 1 to 7999: sector 79, place 99 gives 7999 % 7999 + 1 = 1.
  for (uint32_t s = 1; s < 2048; ++s)
    for (uint32_t i = 0; i < 100; ++i) sectors[s].tiles[i] = static_cast<uint16_t>(1 + (s * 100 + i) % 7999);
  std::vector<TileFileEntry> tiles(TILE_CAPACITY);
  std::vector<TileMask> masks(TILE_CAPACITY);
  for (uint32_t t = 1; t < tiles.size(); ++t) {
    MapTileKind kind{.terrainA = 6, .colourA = static_cast<uint16_t>(t & 0x7FFF), .terrainB = 10,
                     .colourB = 0x001F, .split = TileSplit::DIAGONAL, .maskB = (t % 3) == 0};
    tiles[t] = MakeTileEntry(kind);
    // The mask is computed from the encoded entry, so the two files agree tile by tile.
    masks[t] = ComputeTileFileMask(tiles[t]);
  }
  std::vector<OverlayFileEntry> overlays(64);
  std::vector<PlacementRecord> lodgments;
  for (uint32_t o = 1; o < overlays.size(); ++o) {
    overlays[o].record.pixels = 1;
    overlays[o].record.width = 48;
    overlays[o].record.height = 48;
    // The pixel count must match the width and height set above.
    overlays[o].pixels.assign(48 * 48, static_cast<uint16_t>(o));
    PlacementRecord r{};
    r.graphicWord = o;
    r.x = static_cast<float>(o * 300);
    r.y = static_cast<float>(o * 200);
    r.uniqueId = o;
    lodgments.push_back(r);
  }
  set.projectPath = "data\\maps\\large.prj";
  set.projectLines = {"MAPFILE data\\maps\\large.MAP", "SECTORFILE data\\maps\\large.OCT",
                      "TILEFILE data\\maps\\large.TIL", "OVERLAYFILE data\\maps\\large.OVL",
                      "LODGEFILE data\\maps\\large.LOD"};
  set.files.push_back({"data/maps/large.MAP", EncodeMapFile(64, 64, cells, {})});
  // One height for each tile: 64 cells of 10 tiles make 640 a side.
  set.files.push_back({"data/maps/large.hmp", Bytes(640 * 640, 3)});
  set.files.push_back({"data/maps/large.OCT", EncodeSectorFile(sectors)});
  set.files.push_back({"data/maps/large.TIL", EncodeTileFile(tiles)});
  set.files.push_back({"data/maps/large.MSK", EncodeMaskFile(masks)});
  set.files.push_back({"data/maps/large.OVL", EncodeOverlayFile(overlays)});
  set.files.push_back({"data/maps/large.LOD", EncodeLodgmentFile(lodgments)});
  return set;
}

void BM_LoadMapProject64x64With8000Tiles(benchmark::State& state) {
  fs::path folder = fs::temp_directory_path() / "dovrak-map-bench";
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::path previous = fs::current_path();
  fs::current_path(folder);
  MapFileSet set = LargeMap();
  std::string error;
  if (!WriteMapFileSet(".", set, &error)) state.SkipWithError(error.c_str());
  for (auto _ : state) {
    LoadMapProject(set.projectPath.c_str());
    benchmark::DoNotOptimize(gTileCount);
  }
  // Checks the count left by the last load, so a partial load is not reported as a time.
  if (gTileCount != TILE_CAPACITY) state.SkipWithError("the tiles did not all load");
  SetMapSize(0, 0);
  ResetTileTables(0);
  // Leave the folder before deleting it, as some systems refuse to remove the current directory.
  fs::current_path(previous);
  fs::remove_all(folder);
}
BENCHMARK(BM_LoadMapProject64x64With8000Tiles)->Unit(benchmark::kMillisecond);

}  // namespace
