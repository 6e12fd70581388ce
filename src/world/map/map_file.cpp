// The .MAP file (map size, the sector index of every cell, optional lodgment
// records) and the height file beside it.
#include <cstring>

#include "platform/files/byte_cursor.h"
#include "lodge_records.h"
#include "map_file_io.h"
#include "map_files.h"
#include "map_store.h"
#include "world/paths/path_cache.h"

namespace {

// The height file is read whole; only as much as the grid holds is kept.
void LoadHeightFile(const char* mapPath) {
  std::string name = HeightFileName(mapPath);
  WholeFile file = ReadOptionalMapFile(name.c_str());
  if (!file.bytes) return;
  uint32_t grid = gMapWidth * gMapHeight * 100;
  // A 0 x 0 map has no grid to copy into.
  if (grid > 0 && gHeightGrid != nullptr) std::memcpy(gHeightGrid, file.bytes, file.size < grid ? file.size : grid);
  FreeWholeFile(&file);
}

int32_t CheckMapSize(const char* path, uint32_t w, uint32_t h, uint32_t size) {
  if (w > MAP_MAX_SIDE || h > MAP_MAX_SIDE) {
    SetMapLoadError("%s: map size %u x %u is larger than %u x %u.", path, w, h, MAP_MAX_SIDE, MAP_MAX_SIDE);
    return 0;
  }
  uint64_t needed = 8 + 4ull * w * h;
  if (size < needed) {
    SetMapLoadError("%s: %u x %u cells need %llu bytes, the file has %u.", path, w, h,
                    static_cast<unsigned long long>(needed), size);
    return 0;
  }
  return 1;
}

}  // namespace

int32_t LoadMapFile(const char* path) {
  ClearPathCache();
  WholeFile file = ReadRequiredMapFile(path);
  ByteCursor b(file.bytes, file.size);
  uint32_t w = b.U32();
  uint32_t h = b.U32();
  if (b.Failed()) SetMapLoadError("%s: %u bytes, too short for the map size.", path, file.size);
  if (b.Failed() || !CheckMapSize(path, w, h, file.size)) {
    FreeWholeFile(&file);
    return 0;
  }
  SetMapSize(w, h);
  for (uint32_t c = 0; c < w * h; ++c) gMapCells[c] = b.U32();
  int32_t ok = 1;
  // Lodgment records here replace the table; without them it is left as it is.
  uint32_t lodgments = b.Remaining() / LODGMENT_RECORD_BYTES;
  if (lodgments > 0) ok = ReadLodgmentRecords(&b, lodgments, path);
  if (ok) LoadHeightFile(path);
  FreeWholeFile(&file);
  return ok;
}
