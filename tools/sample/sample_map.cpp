// The sample data set's map: four cells across and three down, with land,
// sea, a coast, a river, a road, a cliff and three lodged buildings.
#include <cstdint>
#include <string>
#include <vector>

#include "art/art_canvas.h"
#include "art/lodgment_art.h"
#include "formats/map_writer.h"

namespace {

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>((r << 10) | (g << 5) | b); }

// Terrain types of the tiles.
constexpr uint8_t ROAD = 3, HARD_DIRT = 6, OCEAN_BEACH = 9, OCEAN = 10, RIVER = 11, CLIFF = 15;

std::vector<MapTileKind> SampleKinds() {
  std::vector<MapTileKind> kinds(9);
  kinds[0] = {.key = '.', .terrainA = HARD_DIRT, .colourA = Rgb(10, 18, 6), .height = 8};
  kinds[1] = {.key = '~', .terrainA = OCEAN, .colourA = Rgb(3, 8, 22), .nextFrame = '`'};
  kinds[2] = {.key = '`', .terrainA = OCEAN, .colourA = Rgb(4, 10, 24), .nextFrame = '~'};
  kinds[3] = {.key = 'r', .terrainA = RIVER, .colourA = Rgb(6, 12, 26), .height = 2};
  kinds[4] = {.key = '=', .terrainA = ROAD, .colourA = Rgb(16, 16, 16), .height = 8, .damagedTo = 'x', .chainId = 1};
  kinds[5] = {.key = 'x', .terrainA = ROAD, .colourA = Rgb(11, 9, 7), .height = 8, .chainId = 1};
  kinds[6] = {.key = '#', .terrainA = CLIFF, .colourA = Rgb(14, 11, 8), .maskA = true, .height = 40};
  kinds[7] = {.key = 'c', .terrainA = HARD_DIRT, .colourA = Rgb(10, 18, 6), .terrainB = OCEAN_BEACH,
              .colourB = Rgb(26, 24, 14), .split = TileSplit::HALF, .height = 4};
  // A timber bridge over the river: road to the units, water left and right.
  kinds[8] = {.key = 'b', .terrainA = ROAD, .colourA = Rgb(19, 13, 7), .height = 4};
  return kinds;
}

// Land to the west, the sea to the east behind a coast; a river comes down
// from the north and turns east to the sea; a road runs along the south; a
// cliff crosses the north. Two bridges lead into the north-east quarter the
// river closes off: one over the river's southern arm on the road north from
// the player's ground, one over its western arm north of the cliff.
std::vector<std::string> SamplePaint() {
  std::vector<std::string> paint(30, std::string(40, '.'));
  for (int y = 0; y < 30; ++y) {
    paint[y][31] = 'c';
    for (int x = 32; x < 40; ++x) paint[y][x] = '~';
  }
  for (int y = 0; y <= 14; ++y) paint[y][12] = 'r';
  for (int x = 12; x < 31; ++x) paint[14][x] = 'r';
  for (int x = 0; x < 31; ++x) paint[22][x] = '=';
  for (int x = 18; x <= 28; ++x) paint[6][x] = '#';
  for (int y = 13; y <= 15; ++y) paint[y][20] = paint[y][21] = 'b';
  for (int x = 11; x <= 13; ++x) paint[4][x] = paint[5][x] = 'b';
  return paint;
}

// The lodged buildings: a depot's shed and a watch tower. A damage stage
// holes and scorches the roof, and each later one sets it burning or lets
// it smoulder, in turn: the chain never ends, so the lodgments still stand
// however much fire they take, as before they had a damaged look.
std::vector<MapOverlayKind> SampleOverlays() {
  struct Look {
    uint32_t w, h;
    uint16_t roof;
  };
  const Look looks[] = {{48, 40, ArtRgb(120, 128, 136)}, {24, 48, ArtRgb(150, 96, 56)}};
  constexpr int32_t kinds = 2;
  std::vector<MapOverlayKind> overlays(3 * kinds);
  for (int32_t k = 0; k < kinds; ++k) {
    const Look& l = looks[k];
    const int32_t w = static_cast<int32_t>(l.w), h = static_cast<int32_t>(l.h);
    const int32_t holed = kinds + k, burning = 2 * kinds + k;
    overlays[k] = {.width = l.w, .height = l.h, .keyColour = ART_KEY, .damagedTo = holed,
                   .picture = LodgedBuildingPicture(w, h, l.roof, LODGMENT_INTACT)};
    overlays[holed] = {.width = l.w, .height = l.h, .keyColour = ART_KEY, .damagedTo = burning,
                       .picture = LodgedBuildingPicture(w, h, l.roof, LODGMENT_HOLED)};
    overlays[burning] = {.width = l.w, .height = l.h, .keyColour = ART_KEY, .damagedTo = holed,
                         .picture = LodgedBuildingPicture(w, h, l.roof, LODGMENT_BURNING)};
  }
  return overlays;
}

}  // namespace

MapDescription SampleMapDescription() {
  MapDescription map;
  map.name = "sample";
  map.width = 4;
  map.height = 3;
  map.kinds = SampleKinds();
  map.textured = true;
  map.paint = SamplePaint();
  map.overlays = SampleOverlays();
  map.lodgments = {
      {.overlay = 0, .x = 700, .y = 500, .side = 1, .buildingName = 0},
      {.overlay = 1, .x = 1500, .y = 1200, .side = 2, .buildingName = 1},
      {.overlay = 0, .x = 400, .y = 800, .side = 1, .buildingName = 2},
  };
  map.buildingNames = {"Depot", "Watch Tower", "Supply Shed"};
  return map;
}

bool WriteSampleMaps(const std::string& root, std::string* error) {
  MapFileSet set;
  return BuildMapFiles(SampleMapDescription(), &set, error) && WriteMapFileSet(root, set, error);
}
