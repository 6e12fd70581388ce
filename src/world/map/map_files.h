// The readers of a map project and the files it names. All formats are
// little-endian without magic numbers; every count, size and index is checked
// against the bytes actually there.
//
// Each reader returns 1 when the file was taken, 0 when it was refused
// (GetMapLoadError then names the file, the record and the bad value). Counts past a table are cut to the
// table. LoadMapProject turns a refusal into a fatal error: the mission
// cannot start on a broken map.
#pragma once
#include <cstdint>

constexpr uint32_t TILE_FILE_HEADER_BYTES = 8;
constexpr uint32_t TILE_RECORD_BYTES = 2060;   // six header words and 32 x 32 pixels
constexpr uint32_t SECTOR_RECORD_BYTES = 212;  // six header words and 10 x 10 tile indices
constexpr uint32_t LODGMENT_RECORD_BYTES = 44;
constexpr uint32_t OVERLAY_RECORD_BYTES = 44;
constexpr uint32_t TILE_MASK_BYTES = 128;
constexpr int32_t MAP_PROJECT_LINE = 512;  // up to 511 characters

void LoadMapProject(const char* path);

int32_t LoadMapFile(const char* path);
int32_t LoadSectorFile(const char* path);
// The direct load: record k of the file becomes tile k.
int32_t LoadTileFile(const char* path);
// Keeps only the records the map's sectors use (and what they refer to).
int32_t LoadTileFileCompacting(const char* path);
// 1 when the file holds more tile records than the capacity in force.
int32_t TileFileNeedsCompacting(const char* path);
int32_t LoadOverlayFile(const char* path);
int32_t LoadLodgmentFile(const char* path);
