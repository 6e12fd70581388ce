// The map writer: builds a map project and all seven map files from a simple
// description (a painted grid of terrain kinds, overlays, lodgments), the
// only source of maps the game has.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "map_formats.h"

enum class TileSplit : uint8_t {
  NONE,      // every pixel type A
  HALF,      // right half type B
  DIAGONAL,  // above the diagonal type B
};

// One kind of tile: a flat coloured 32 x 32 block with a darker border, or,
// on a textured map, its terrain's texture in its colours.
struct MapTileKind {
  char key = '.';
  uint8_t terrainA = 0;
  uint16_t colourA = 0;
  uint8_t terrainB = 0;
  uint16_t colourB = 0;
  TileSplit split = TileSplit::NONE;
  bool maskA = false;
  bool maskB = false;
  int8_t height = 0;      // height of every 32-unit cell painted with it
  char nextFrame = 0;     // key of the next animation frame (0 none)
  char damagedTo = 0;     // key of the damaged version: a damageable tile (0 none)
  uint16_t chainId = 0;
};

struct MapOverlayKind {
  uint32_t width = 16;
  uint32_t height = 16;
  uint16_t colour = 0x4210;
  uint16_t keyColour = 0;
  uint8_t animationKind = 0;
  int32_t next = -1;  // description index of the next frame (-1 none)
  // Description index of the overlay a lodgment shows once a damage stage
  // completes (-1: the lodgment is not destructible); the last of a chain
  // (one with no damaged overlay of its own) is what a destroyed one leaves.
  int32_t damagedTo = -1;
  std::vector<uint16_t> picture{};  // width x height pixels; empty: the flat colour in a darker border
};

struct MapLodgmentSpec {
  int32_t overlay = 0;  // description index
  float x = 0;
  float y = 0;
  uint8_t side = 0;
  uint8_t buildingName = 0;
};

struct MapDescription {
  std::string name;     // base name of every file under data\maps
  uint32_t width = 0;   // map cells across
  uint32_t height = 0;  // map cells down
  std::vector<std::string> paint;  // height x 10 rows of width x 10 tile keys
  std::vector<MapTileKind> kinds;
  std::vector<MapOverlayKind> overlays;
  std::vector<MapLodgmentSpec> lodgments;
  std::vector<std::string> buildingNames;  // slots 0..15
  bool lodgmentsInMapFile = false;  // in the .MAP, else in a .LOD of their own
  bool writeMaskFile = true;
  // Tiles drawn as textures without borders; water and road tiles get banks
  // and kerbs where they meet other ground (extra tile records after the
  // kinds' own, one per kind and edge set in use).
  bool textured = false;
};

struct MapFileEntry {
  std::string path;  // under the data root, with "/"
  Bytes bytes;
};

struct MapFileSet {
  std::string projectPath;  // as the mission names it: data\maps\NAME.prj
  std::vector<std::string> projectLines;
  std::vector<MapFileEntry> files;
};

// The game's form of a data path ("data\maps\x.MAP") for a file under the root.
std::string GamePath(const std::string& path);
// Null when the set has no file whose path ends in suffix.
MapFileEntry* FindMapFile(MapFileSet* set, const std::string& suffix);

// Fills *set from the description; false with *error for a description the
// formats cannot hold (paint of the wrong size, unknown keys, too many sectors).
bool BuildMapFiles(const MapDescription& map, MapFileSet* set, std::string* error);
// Writes the project and every file under root.
bool WriteMapFileSet(const std::string& root, const MapFileSet& set, std::string* error);
// Pixels of a tile kind, bit 15 set on its type-B pixels.
TileFileEntry MakeTileEntry(const MapTileKind& kind);
// The textured form, with the banks or kerbs of edges (TILE_EDGE_* bits), in
// grain look (0 the kind's own).
TileFileEntry MakeTexturedTileEntry(const MapTileKind& kind, uint32_t edges, uint32_t look = 0);

// The sample data set's maps.
MapDescription SampleMapDescription();
bool WriteSampleMaps(const std::string& root, std::string* error);
