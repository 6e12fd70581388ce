// The .OCT file: the sectors, 10 x 10 tile indices each.
#include "platform/files/byte_cursor.h"
#include "map_file_io.h"
#include "map_files.h"
#include "map_store.h"
#include "sector_store.h"

namespace {

constexpr uint16_t SECTOR_WITHOUT_LIST = 0x8000;

void ReadSectorRecord(ByteCursor* b) {
  uint16_t h[6];
  for (uint16_t& word : h) word = b->U16();
  int32_t s;
  if (h[1] & SECTOR_WITHOUT_LIST) {
    s = AddSectorWithoutList();
    b->Skip(SECTOR_TILE_COUNT * 2);  // the indices are still present
  } else {
    s = AddSector(nullptr);
    for (int32_t i = 0; i < SECTOR_TILE_COUNT; ++i) gSectors[s].tiles[i] = b->U16();
  }
  gSectors[s].attributes[0] = h[0];
  gSectors[s].attributes[1] = h[1] & 0x7FFF;
  gSectors[s].attributes[2] = h[2];
  gSectors[s].attributes[3] = h[3];
  gSectors[s].attributes[4] = h[4];
  gSectors[s].unused = 0;
}

}  // namespace

int32_t LoadSectorFile(const char* path) {
  WholeFile file = ReadRequiredMapFile(path);
  ByteCursor b(file.bytes, file.size);
  uint32_t across = b.U32();
  uint32_t down = b.U32();
  // The tile pool holds exactly 100 entries per sector.
  if (b.Failed() || across != SECTOR_TILES_ACROSS || down != SECTOR_TILES_ACROSS) {
    SetMapLoadError("%s: sectors of %u x %u tiles; only 10 x 10 are read.", path, across, down);
    FreeWholeFile(&file);
    return 0;
  }
  ResetSectorTable(0);
  // Whole records only, and no more than the table holds; the rest is dropped.
  uint32_t records = b.Remaining() / SECTOR_RECORD_BYTES;
  if (records > static_cast<uint32_t>(SECTOR_CAPACITY)) records = SECTOR_CAPACITY;
  for (uint32_t k = 0; k < records; ++k) ReadSectorRecord(&b);
  MarkAnimatedSectors();
  FreeWholeFile(&file);
  return 1;
}
