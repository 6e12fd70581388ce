#include "world/fog.h"

#include <algorithm>

#include "platform/memory.h"
#include "world/map/map_store.h"
#include "world/world_tick.h"

int32_t gFogMode;
uint8_t* gFogGrid;
int32_t gFogGridWidth;
int32_t gFogGridHeight;
int32_t gFogChanged;

namespace {

constexpr int32_t DECAY_PERIOD = 32;
constexpr int32_t DECAY_WITHOUT_POWER = 50;

bool FogOn() { return (gFogMode & FOG_ON) != 0 && gFogGrid != nullptr; }

bool IsOnMap(int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && static_cast<int64_t>(x) < static_cast<int64_t>(gMapWidth) * MAP_CELL_UNITS &&
         static_cast<int64_t>(y) < static_cast<int64_t>(gMapHeight) * MAP_CELL_UNITS;
}

// The cell of a point on the map, or null when the grid does not hold it.
const uint8_t* CellAt(int32_t x, int32_t y) {
  if (!FogOn() || !IsOnMap(x, y)) return nullptr;
  int32_t column = x >> 5, row = y >> 5;
  if (column >= gFogGridWidth || row >= gFogGridHeight) return nullptr;
  return gFogGrid + 2 * (static_cast<int64_t>(row) * gFogGridWidth + column);
}

// A side without power loses its sight quickly.
int32_t SideOneDecayStep() {
  return gPowerBalance[0] + gPowerProduced[0] < -1 ? DECAY_WITHOUT_POWER : 1;
}

void DecayFog() {
  const int32_t step = SideOneDecayStep();
  const int64_t cells = static_cast<int64_t>(gFogGridWidth) * gFogGridHeight;
  uint8_t* c = gFogGrid;
  for (int64_t i = 0; i < cells; ++i, c += 2) {
    if (c[0] != 0) {
      c[0] = static_cast<uint8_t>(std::max(0, c[0] - step));
      if (c[0] == 0) gFogChanged = 1;
    }
    if (c[1] != 0) --c[1];
  }
}

}  // namespace

void PrepareFogGrid() {
  FreeFogGrid();
  if ((gFogMode & FOG_ON) == 0) return;
  LoadFogArt();
  gFogGridWidth = static_cast<int32_t>(gMapWidth + 1) * FOG_CELLS_PER_MAP_CELL;
  gFogGridHeight = static_cast<int32_t>(gMapHeight + 1) * FOG_CELLS_PER_MAP_CELL;
  // Owner tag 0, like the object grid: teardown frees it, not the game-data sweep.
  uint32_t tag = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  gFogGrid = static_cast<uint8_t*>(
      AllocateZeroedMemory(static_cast<uint32_t>(gFogGridWidth) * static_cast<uint32_t>(gFogGridHeight) * 2));
  SetAllocTag(tag);
  gFogChanged = 0;
  gFogArt.calls = 0;
}

void FreeFogGrid() {
  if (gFogGrid) FreeMemory(gFogGrid);
  gFogGrid = nullptr;
  gFogGridWidth = gFogGridHeight = 0;
  FreeFogArt();
}

void UpdateFog() {
  if (!FogOn() || gPaused) return;
  ++gFogArt.calls;
  TurnFogArt();
  if (gFogArt.calls % DECAY_PERIOD == 0) DecayFog();
}

int32_t GetFogValue(int32_t x, int32_t y) {
  const uint8_t* c = CellAt(x, y);
  return c ? c[0] : 1;
}

int32_t GetShownFogValue(int32_t x, int32_t y) {
  if ((gFogMode & FOG_DISPLAY) == 0) return 1;
  return GetFogValue(x, y);
}

int32_t GetFogValueSide2(int32_t x, int32_t y) {
  const uint8_t* c = CellAt(x, y);
  return c ? c[1] : 1;
}

void RevealFogCircle(int32_t x, int32_t y, int32_t value, int32_t radius) {
  if (!gFogGrid || radius <= 1 || !IsOnMap(x, y)) return;
  // Capped where it covers any grid from any point on it, so its square
  // cannot overflow; a larger reach reveals nothing more.
  constexpr int64_t MAX_REACH = int64_t{1} << 24;
  const int64_t reach = std::min<int64_t>(MAX_REACH, static_cast<int64_t>(radius) + 32 + radius / 2);
  const int64_t reach2 = reach * reach;
  const int32_t side = value < 0 ? 1 : 0;
  const uint8_t v = static_cast<uint8_t>(value < 0 ? -static_cast<int64_t>(value) : value);
  // The ranges are clamped to the grid before the walk: a reveal of radius
  // 100000 would otherwise step through tens of millions of cells outside it.
  const int64_t row0 = std::max<int64_t>(0, (static_cast<int64_t>(y) - reach) >> 5);
  const int64_t row1 = std::min<int64_t>(gFogGridHeight, (static_cast<int64_t>(y) + reach) >> 5);
  const int64_t col0 = std::max<int64_t>(0, (static_cast<int64_t>(x) - reach) >> 5);
  const int64_t col1 = std::min<int64_t>(gFogGridWidth, (static_cast<int64_t>(x) + reach) >> 5);
  for (int64_t row = row0; row < row1; ++row) {
    const int64_t dy = row * 32 - y;
    uint8_t* line = gFogGrid + 2 * row * gFogGridWidth + side;
    for (int64_t col = col0; col < col1; ++col) {
      const int64_t dx = col * 32 - x;
      if (dx * dx + dy * dy <= reach2) line[2 * col] = v;
    }
  }
}

int32_t GetFogEdgeMask(int32_t x, int32_t y) {
  if (!FogOn()) return FOG_EDGE_ALL;
  const int64_t col0 = (static_cast<int64_t>(x) - 32) >> 5, row0 = (static_cast<int64_t>(y) - 32) >> 5;
  int32_t mask = FOG_EDGE_ALL;
  // Intended: the last row and column of the grid are never read.
  const int64_t rowEnd = std::min<int64_t>(row0 + 3, gFogGridHeight - 1);
  const int64_t colEnd = std::min<int64_t>(col0 + 3, gFogGridWidth - 1);
  for (int64_t row = std::max<int64_t>(0, row0); row < rowEnd; ++row)
    for (int64_t col = std::max<int64_t>(0, col0); col < colEnd; ++col) {
      const int32_t bit = 1 << static_cast<int32_t>((row - row0) * 3 + (col - col0));
      if (gFogGrid[2 * (row * gFogGridWidth + col)] != 0) mask |= bit;
      else mask &= ~bit;
    }
  return mask & FOG_EDGE_MASK_BITS;
}
