/*
 * Compiles a painted map description into a set of map files in memory and writes such a set to
 * disk. The paint is checked first, because the later steps index the kinds by key without testing
 * for a miss. Painted cells are then given tile record numbers, 10 x 10 blocks of those numbers
 * become shared sectors, and the map cells refer to the sectors. BuildTiles must emit its records
 * in just the order the numbers were given out, which is why both steps share one TileRecords.
 * Only WriteMapFileSet touches the disk.
 */
#include "map_writer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

#include "art/terrain_tile_art.h"
#include "world/objects/object_record.h"

namespace fs = std::filesystem;

namespace {

// Halves each 5-bit channel and drops bit 15: 0x7FFF gives 15 in each channel, 0x3DEF.
uint16_t Darker(uint16_t c) {
  uint16_t r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
  return static_cast<uint16_t>(((r / 2) << 10) | ((g / 2) << 5) | (b / 2));
}

bool IsTypeB(TileSplit split, int x, int y) {
  if (split == TileSplit::HALF) return x >= 16;
  if (split == TileSplit::DIAGONAL) return x > y;
  return false;
}

// If two kinds share a key the first one wins; -1 means no kind has it.
int FindKind(const MapDescription& map, char key) {
  for (size_t i = 0; i < map.kinds.size(); ++i)
    if (map.kinds[i].key == key) return static_cast<int>(i);
  return -1;
}

// Record 0 of the tile file is the placeholder the reader turns into tile 0;
// kind i is record i + 1.
uint16_t KindRecord(const MapDescription& map, char key) {
  // A key without a kind gives 0, which also serves as "none" in the next-frame and replacement
  // words.
  int k = FindKind(map, key);
  return k < 0 ? 0 : static_cast<uint16_t>(k + 1);
}

// Sizes are in tiles, ten to a sector: a map 2 wide and 3 high needs 30 rows of 20 keys.
bool CheckPaint(const MapDescription& map, std::string* error) {
  if (map.paint.size() != map.height * 10) {
    *error = map.name + ": the paint needs " + std::to_string(map.height * 10) + " rows";
    return false;
  }
  for (const std::string& row : map.paint) {
    if (row.size() != map.width * 10) {
      *error = map.name + ": a paint row needs " + std::to_string(map.width * 10) + " keys";
      return false;
    }
    for (char c : row)
      if (FindKind(map, c) < 0) {
        *error = map.name + ": unknown tile key '" + std::string(1, c) + "'";
        return false;
      }
  }
  return true;
}

// The tile record of each painted cell. Kind i is record i + 1; on a
// textured map a water or road cell whose neighbours are of another family
// gets a record of its own per edge set, and plain ground is drawn in one of
// TILE_LOOKS grains chosen by its place, so the map does not repeat every
// tile; these records come after the kinds'.
constexpr uint32_t TILE_LOOKS = 4, LOOK_SHIFT = 4;
struct TileRecords {
  std::vector<uint16_t> cellRecord;                // per painted cell, row after row
  // The position in this list fixes the record number, so entries may be appended but not removed
  // or reordered.
  std::vector<std::pair<int, uint32_t>> variants;  // (kind, edges | look << LOOK_SHIFT) of records kinds + 1 ...
};

// The grain of a plain cell: 0 (the kind's own record) for kinds that animate,
// can be damaged, are split or draw edges.
uint32_t CellLook(const MapDescription& map, uint32_t x, uint32_t y) {
  const MapTileKind& k = map.kinds[FindKind(map, map.paint[y][x])];
  // Other records may point at such a kind or its edges matter, so it keeps a single plain look.
  if (k.nextFrame || k.damagedTo || k.split != TileSplit::NONE || TileEdgeFamily(k.terrainA) != 0) return 0;
  // The choice depends on the place alone, so the same map gives the same files each time. Cell
  // (1, 0) gives 7919 + 31 = 7950, look 2; cell (1, 1) gives 112648, look 0.
  return (x * 7919u + y * 104729u + (x ^ y) * 31u) % TILE_LOOKS;
}

uint32_t CellEdges(const MapDescription& map, uint32_t x, uint32_t y) {
  const int32_t family = TileEdgeFamily(map.kinds[FindKind(map, map.paint[y][x])].terrainA);
  if (family == 0) return 0;
  const uint32_t w = map.width * 10, h = map.height * 10;
  auto other = [&](int32_t nx, int32_t ny) {
    // A neighbour outside the map does not count as another family, so no edge is drawn along the
    // map's border.
    if (nx < 0 || ny < 0 || nx >= static_cast<int32_t>(w) || ny >= static_cast<int32_t>(h)) return false;
    return TileEdgeFamily(map.kinds[FindKind(map, map.paint[ny][nx])].terrainA) != family;
  };
  const int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
  return (other(ix, iy - 1) ? TILE_EDGE_NORTH : 0) | (other(ix + 1, iy) ? TILE_EDGE_EAST : 0) |
         (other(ix, iy + 1) ? TILE_EDGE_SOUTH : 0) | (other(ix - 1, iy) ? TILE_EDGE_WEST : 0);
}

// Finds or adds the record for a kind with the given edge and look bits. With five kinds the first
// variant is record 6, the next 7; without bits the kind's own record serves.
uint16_t VariantRecord(const MapDescription& map, TileRecords* r, int kind, uint32_t edges) {
  if (edges == 0) return static_cast<uint16_t>(kind + 1);
  for (size_t i = 0; i < r->variants.size(); ++i)
    if (r->variants[i] == std::make_pair(kind, edges)) return static_cast<uint16_t>(map.kinds.size() + 1 + i);
  r->variants.emplace_back(kind, edges);
  // The number is taken before the call below, which may lengthen the list. This variant is
  // already listed by then, so a loop of frames such as A, B, A ends when the search finds A
  // again.
  const uint16_t record = static_cast<uint16_t>(map.kinds.size() + r->variants.size());
  // An animated tile's next frame keeps the same edges.
  if (map.kinds[kind].nextFrame) VariantRecord(map, r, FindKind(map, map.kinds[kind].nextFrame), edges);
  return record;
}

TileRecords AssignTileRecords(const MapDescription& map) {
  TileRecords r;
  for (uint32_t y = 0; y < map.height * 10; ++y)
    for (uint32_t x = 0; x < map.width * 10; ++x) {
      const int kind = FindKind(map, map.paint[y][x]);
      // The shift binds before the OR: edges fill the low four bits, the look the bits above. At
      // most one of them is nonzero, since looks are for family 0 and edges for the others. Look 2
      // gives 32.
      r.cellRecord.push_back(map.textured ? VariantRecord(map, &r, kind, CellEdges(map, x, y) | CellLook(map, x, y) << LOOK_SHIFT)
                                          : static_cast<uint16_t>(kind + 1));
    }
  return r;
}

TileFileEntry KindTile(const MapDescription& map, const MapTileKind& kind, uint16_t next) {
  TileFileEntry t = map.textured ? MakeTexturedTileEntry(kind, 0) : MakeTileEntry(kind);
  // MakeTileEntry fills only word 0 and the pixels; the links to other records are set here.
  t.words[1] = next;
  if (kind.damagedTo) {
    // The damageable flag sits in the high byte of the kind word, and word 4 names the record that
    // takes the tile's place.
    t.words[3] = static_cast<uint16_t>(TILE_KIND_DAMAGEABLE << 8);
    t.words[4] = KindRecord(map, kind.damagedTo);
  }
  t.words[5] = kind.chainId;
  return t;
}

std::vector<TileFileEntry> BuildTiles(const MapDescription& map, TileRecords* records) {
  std::vector<TileFileEntry> tiles(1);  // the placeholder record 0
  for (const MapTileKind& kind : map.kinds) tiles.push_back(KindTile(map, kind, KindRecord(map, kind.nextFrame)));
  for (size_t i = 0; i < records->variants.size(); ++i) {
    // The pair is copied, not referenced, because VariantRecord can append to the list and move
    // its storage. The loop reads the size afresh on each turn for the same reason.
    const auto [k, edges] = records->variants[i];
    const MapTileKind& kind = map.kinds[k];
    const uint16_t next = kind.nextFrame ? VariantRecord(map, records, FindKind(map, kind.nextFrame), edges) : 0;
    TileFileEntry t = KindTile(map, kind, next);
    // Only the pixels are taken from this entry; the words set by KindTile stay.
    const TileFileEntry edged = MakeTexturedTileEntry(kind, edges & 15, edges >> LOOK_SHIFT);
    std::copy(std::begin(edged.pixels), std::end(edged.pixels), std::begin(t.pixels));
    tiles.push_back(t);
  }
  return tiles;
}

// Sector 0 is the empty sector the map never draws; each distinct 10 x 10
// block of the paint becomes one sector.
bool BuildSectors(const MapDescription& map, const TileRecords& records, std::vector<SectorFileRecord>* sectors,
                  std::vector<uint32_t>* cells, std::string* error) {
  sectors->assign(1, SectorFileRecord{});
  std::map<std::vector<uint16_t>, uint32_t> seen;
  for (uint32_t cy = 0; cy < map.height; ++cy)
    for (uint32_t cx = 0; cx < map.width; ++cx) {
      // The 100 tiles are gathered from ten separate rows of the record list. On a map two sectors
      // wide, tile (4, 3) of sector cell (1, 0) is record 3 * 20 + 10 + 4 = 74.
      SectorFileRecord s;
      for (int ty = 0; ty < 10; ++ty)
        for (int tx = 0; tx < 10; ++tx)
          s.tiles[ty * 10 + tx] = records.cellRecord[(cy * 10 + ty) * map.width * 10 + cx * 10 + tx];
      std::vector<uint16_t> list(s.tiles, s.tiles + 100);
      auto found = seen.find(list);
      if (found == seen.end()) {
        // The index is the size before the push below, so the two steps must stay in this order.
        found = seen.emplace(list, static_cast<uint32_t>(sectors->size())).first;
        sectors->push_back(s);
      }
      cells->push_back(found->second);
    }
  // The empty sector counts too, which leaves room for 2047 distinct blocks.
  if (sectors->size() > 2048) {
    *error = map.name + ": more than 2048 distinct sectors";
    return false;
  }
  return true;
}

// One byte per painted tile, row after row, so heights are cut to 8 bits.
Bytes BuildHeights(const MapDescription& map) {
  Bytes heights;
  for (const std::string& row : map.paint)
    for (char c : row) heights.push_back(static_cast<uint8_t>(map.kinds[FindKind(map, c)].height));
  return heights;
}

std::vector<uint16_t> OverlayPixels(const MapOverlayKind& o) {
  // A picture is used only if its size fits the overlay exactly; otherwise a plain box with a
  // darker outline is drawn. An overlay of zero size with no picture returns here with no pixels.
  if (o.picture.size() == static_cast<size_t>(o.width) * o.height) return o.picture;
  std::vector<uint16_t> pixels(o.width * o.height, o.colour);
  for (uint32_t y = 0; y < o.height; ++y)
    for (uint32_t x = 0; x < o.width; ++x)
      if (x == 0 || y == 0 || x + 1 == o.width || y + 1 == o.height) pixels[y * o.width + x] = Darker(o.colour);
  // Cut corners in the key colour, so the keyed drawing shows.
  if (!pixels.empty()) {
    pixels[0] = pixels[o.width - 1] = o.keyColour;
    pixels[(o.height - 1) * o.width] = pixels[o.height * o.width - 1] = o.keyColour;
  }
  return pixels;
}

// Overlay 0 is a placeholder without pixels (the drawing skips index 0);
// description overlay i is file overlay i + 1. The anchors stay 0.
std::vector<OverlayFileEntry> BuildOverlays(const MapDescription& map) {
  std::vector<OverlayFileEntry> overlays(1);
  for (const MapOverlayKind& o : map.overlays) {
    OverlayFileEntry e;
    // Any nonzero value tells EncodeOverlayFile to write the pixels; it is a flag here, not an
    // address.
    e.record.pixels = 1;
    e.record.width = o.width;
    e.record.height = o.height;
    e.record.keyColour = o.keyColour;
    e.record.animationKind = o.animationKind;
    // A negative link means none and becomes 0, the placeholder; description overlay 0 becomes 1.
    e.record.next = static_cast<uint16_t>(o.next < 0 ? 0 : o.next + 1);
    e.record.destructible = o.damagedTo < 0 ? 0 : 1;
    e.record.damagedOverlay = static_cast<uint16_t>(o.damagedTo < 0 ? 0 : o.damagedTo + 1);
    e.pixels = OverlayPixels(o);
    overlays.push_back(e);
  }
  return overlays;
}

std::vector<PlacementRecord> BuildLodgments(const MapDescription& map) {
  std::vector<PlacementRecord> records;
  uint32_t id = 1;
  for (const MapLodgmentSpec& l : map.lodgments) {
    PlacementRecord r{};
    // Shifted by one like the overlays themselves, to step over the placeholder.
    r.graphicWord = static_cast<uint32_t>(l.overlay + 1);
    r.x = l.x;
    r.y = l.y;
    r.side = l.side;
    r.lodgmentData = l.buildingName;
    // Ids follow the order of the description from 1, so inserting a lodgment renumbers those
    // after it.
    r.uniqueId = id++;
    records.push_back(r);
  }
  return records;
}

std::vector<std::string> BuildProject(const MapDescription& map, const std::string& base) {
  std::vector<std::string> lines = {"; map project " + map.name};
  // Names past the sixteenth are left out.
  for (size_t i = 0; i < map.buildingNames.size() && i < 16; ++i)
    lines.push_back("BUILDING_NAME " + std::to_string(i) + " \"" + map.buildingNames[i] + "\"");
  lines.push_back("MAPFILE " + GamePath(base + ".MAP"));
  lines.push_back("SECTORFILE " + GamePath(base + ".OCT"));
  lines.push_back("TILEFILE " + GamePath(base + ".TIL"));
  lines.push_back("OVERLAYFILE " + GamePath(base + ".OVL"));
  // Must match the test in BuildMapFiles that adds the .LOD file, or the project would name a file
  // that is not in the set.
  if (!map.lodgmentsInMapFile && !map.lodgments.empty()) lines.push_back("LODGEFILE " + GamePath(base + ".LOD"));
  return lines;
}

}  // namespace

std::string GamePath(const std::string& path) {
  std::string s = path;
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

// Returns the first file whose path ends in the suffix, or null. The pointer leads into set->files
// and goes stale once that vector grows.
MapFileEntry* FindMapFile(MapFileSet* set, const std::string& suffix) {
  for (MapFileEntry& f : set->files)
    if (f.path.size() >= suffix.size() && f.path.compare(f.path.size() - suffix.size(), suffix.size(), suffix) == 0)
      return &f;
  return nullptr;
}

TileFileEntry MakeTileEntry(const MapTileKind& kind) {
  TileFileEntry t;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      bool b = IsTypeB(kind.split, x, y);
      uint16_t colour = b ? kind.colourB : kind.colourA;
      if (x == 0 || y == 0 || x == 31 || y == 31) colour = Darker(colour);
      // Bit 15 carries the half the pixel belongs to, so the colour keeps only 15 bits.
      t.pixels[y * 32 + x] = static_cast<uint16_t>((colour & 0x7FFF) | (b ? 0x8000 : 0));
    }
  // Type A lies in bits 0 to 3 and type B in bits 8 to 11: types 3 and 5 give 0x0503.
  uint16_t word = static_cast<uint16_t>((kind.terrainA & 15) | ((kind.terrainB & 15) << 8));
  if (kind.maskA) word |= TERRAIN_A_MASKED;
  if (kind.maskB) word |= TERRAIN_B_MASKED;
  // Word 0 has to be stored before the mask is computed, as ComputeTileFileMask reads the flags
  // from it. A mask flag on a type no pixel uses therefore does not set TERRAIN_HAS_MASK.
  t.words[0] = word;
  TileMask mask = ComputeTileFileMask(t);
  for (uint32_t row : mask.rows)
    if (row) t.words[0] |= TERRAIN_HAS_MASK;
  return t;
}

// Repaints the pixels of a plain entry and keeps its words; both use IsTypeB, so the mask flag
// still holds. At a seam, 0x7BDE clears the lowest bit of each channel before halving, so no bit
// slips into the next one: channels 31 and 1 mix to 15 + 0 = 15. On a HALF tile this touches
// columns 15 and 16.
TileFileEntry MakeTexturedTileEntry(const MapTileKind& kind, uint32_t edges, uint32_t look) {
  const uint32_t seed = static_cast<uint8_t>(kind.key);
  TileFileEntry t = MakeTileEntry(kind);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool b = IsTypeB(kind.split, x, y);
      // Edges are passed for type A only, the terrain from which CellEdges works out the family.
      uint16_t colour = b ? TerrainTilePixel(kind.terrainB, kind.colourB, x, y, 0, seed, look)
                          : TerrainTilePixel(kind.terrainA, kind.colourA, x, y, edges, seed, look);
      // Where the two halves meet, a pixel of each side's colour mixed in.
      if (kind.split != TileSplit::NONE && IsTypeB(kind.split, x + 1, y) != IsTypeB(kind.split, x - 1, y))
        colour = static_cast<uint16_t>((((colour & 0x7BDE) >> 1) + (((b ? kind.colourA : kind.colourB) & 0x7BDE) >> 1)));
      t.pixels[y * 32 + x] = static_cast<uint16_t>((colour & 0x7FFF) | (b ? 0x8000 : 0));
    }
  return t;
}

// *set is replaced only after the paint and sector checks pass, so on failure it keeps its old
// contents. Records are assigned before sectors and tiles because both are built from those
// numbers.
bool BuildMapFiles(const MapDescription& map, MapFileSet* set, std::string* error) {
  if (!CheckPaint(map, error)) return false;
  TileRecords records = AssignTileRecords(map);
  std::vector<SectorFileRecord> sectors;
  std::vector<uint32_t> cells;
  if (!BuildSectors(map, records, &sectors, &cells, error)) return false;
  std::vector<TileFileEntry> tiles = BuildTiles(map, &records);
  std::vector<PlacementRecord> lodgments = BuildLodgments(map);
  std::string base = "data/maps/" + map.name;
  *set = MapFileSet{};
  set->projectPath = GamePath(base + ".prj");
  set->projectLines = BuildProject(map, base);
  set->files.push_back({base + ".MAP", EncodeMapFile(map.width, map.height, cells,
                                                    map.lodgmentsInMapFile ? lodgments : std::vector<PlacementRecord>{})});
  set->files.push_back({base + ".hmp", BuildHeights(map)});
  set->files.push_back({base + ".OCT", EncodeSectorFile(sectors)});
  set->files.push_back({base + ".TIL", EncodeTileFile(tiles)});
  if (map.writeMaskFile) {
    std::vector<TileMask> masks;
    // One mask per tile record, the placeholder included, so mask and tile numbers agree.
    for (const TileFileEntry& t : tiles) masks.push_back(ComputeTileFileMask(t));
    set->files.push_back({base + ".MSK", EncodeMaskFile(masks)});
  }
  set->files.push_back({base + ".OVL", EncodeOverlayFile(BuildOverlays(map))});
  if (!map.lodgmentsInMapFile && !lodgments.empty()) set->files.push_back({base + ".LOD", EncodeLodgmentFile(lodgments)});
  return true;
}

namespace {

bool WriteBytes(const fs::path& path, const char* data, size_t n, std::string* error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out.write(data, static_cast<std::streamsize>(n));
  // Also catches a folder that could not be made, since the open then fails.
  if (!out) {
    *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

bool WriteMapFileSet(const std::string& root, const MapFileSet& set, std::string* error) {
  std::string project;
  for (const std::string& line : set.projectLines) project += line + "\r\n";
  // The project path is kept with backslashes, so they are turned back for the file system; the
  // other paths already use forward slashes.
  std::string projectPath = set.projectPath;
  for (char& c : projectPath)
    if (c == '\\') c = '/';
  if (!WriteBytes(fs::path(root) / projectPath, project.data(), project.size(), error)) return false;
  for (const MapFileEntry& f : set.files)
    if (!WriteBytes(fs::path(root) / f.path, reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size(), error))
      return false;
  return true;
}
