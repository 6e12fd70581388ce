/*
 * Holds the current map's size, cells, heights, building names and weather, plus the text of the
 * last load error; SetMapSize frees and replaces both arrays, so pointers into them do not outlive
 * a call.
 */
#include "map_store.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/memory.h"
#include "platform/program_exit.h"

uint32_t gMapWidth;
int32_t gMapWaterFlag;
int32_t gNightMission;
int32_t gWeather[3];
uint32_t gMapHeight;
uint32_t* gMapCells;
int8_t* gHeightGrid;
char gBuildingNames[BUILDING_NAME_SLOTS][BUILDING_NAME_SIZE];

namespace {
char gMapLoadError[300];
}

void SetMapSize(uint32_t w, uint32_t h) {
  FreeMemory(gMapCells);
  FreeMemory(gHeightGrid);
  // A 0 x 5 request becomes 1 x 5. After these two lines w is 0 only if h is too, so testing w
  // alone below is enough.
  if (w == 0 && h != 0) w = 1;
  if (h == 0 && w != 0) h = 1;
  gMapWidth = w;
  gMapHeight = h;
  if (w == 0) return;
  if (w > MAP_MAX_SIDE || h > MAP_MAX_SIDE) FatalError("Map size %u x %u is too large.", w, h);
  uint32_t cells = w * h;  // the readers keep both sides within MAP_MAX_SIDE
  gMapCells = static_cast<uint32_t*>(AllocateMemory(cells * 4));
  std::memset(gMapCells, 0, static_cast<size_t>(cells) * 4);
  // Each cell has 10 x 10 heights; at 1024 x 1024 cells that is 104857600 bytes, which still fits
  // in 32 bits.
  gHeightGrid = static_cast<int8_t*>(AllocateMemory(cells * 100));
  std::memset(gHeightGrid, 0, static_cast<size_t>(cells) * 100);
}

void ResetBuildingNames() {
  for (int i = 0; i < BUILDING_NAME_SLOTS; ++i)
    std::snprintf(gBuildingNames[i], BUILDING_NAME_SIZE, "Building %d", i);
}

const char* GetMapLoadError() { return gMapLoadError; }

void SetMapLoadError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(gMapLoadError, sizeof gMapLoadError, format, args);
  va_end(args);
}
