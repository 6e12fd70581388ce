/*
 * Precomputes lookup tables for darkening, greying and multiplying 5-bit channels. The level table
 * turns one colour into the start of a block in the darkening tables, and a second colour added to
 * that offset picks the darkened result. A table that already exists is not built again.
 */
#include "colour_tables.h"

#include "image.h"
#include "platform/memory.h"

int32_t gMultiplyTable[32][32];
uint16_t* gDarkenTables = nullptr;
uint32_t* gLevelTable = nullptr;
uint16_t* gGreyTable = nullptr;

namespace {

// gMultiplyTable is a fixed array with no pointer to test, so this flag marks it as filled;
// FreeColourTables leaves both alone.
bool gMultiplyBuilt = false;

// The tables outlive games: never tie them to the tag of the moment, or the
// game-data sweep would free them under the blitters.
void* AllocatePermanent(uint32_t size) {
  uint32_t tag = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  void* p = AllocateMemory(size);
  SetAllocTag(tag);
  return p;
}

int32_t Darken(int32_t c, int32_t level) {
  // Channel 20 at level 3 gives 20 - 6 - 2 = 12; level 15 takes off 32, so every channel ends at
  // 0.
  int32_t v = c - 2 * level - 2;
  return v < 0 ? 0 : v;
}

}  // namespace

void BuildMultiplyTable() {
  if (gMultiplyBuilt) return;
  for (int32_t a = 0; a < 32; ++a)
    for (int32_t c = 0; c < 32; ++c) gMultiplyTable[a][c] = a * c / 31;
  gMultiplyBuilt = true;
}

void BuildDarkenTables() {
  if (gDarkenTables) return;
  // An index must have bit 15 cleared, or it lands in the next level's block.
  gDarkenTables = static_cast<uint16_t*>(AllocatePermanent(DARKEN_LEVELS * COLOURS_555 * 2));
  for (int32_t level = 0; level < DARKEN_LEVELS; ++level)
    for (int32_t v = 0; v < COLOURS_555; ++v) {
      uint16_t p = static_cast<uint16_t>(v);
      gDarkenTables[level * COLOURS_555 + v] =
          MakePixel(Darken(PixelRed(p), level), Darken(PixelGreen(p), level), Darken(PixelBlue(p), level));
    }
}

void BuildLevelTable() {
  if (gLevelTable) return;
  gLevelTable = static_cast<uint32_t*>(AllocatePermanent(COLOURS_555 * 4));
  for (uint32_t v = 0; v < COLOURS_555; ++v) {
    // White gives (15 + 15 + 15) / 3 = level 15, the last one.
    uint32_t sum = ((v >> 1) & 15) + ((v >> 6) & 15) + ((v >> 11) & 15);
    gLevelTable[v] = sum / 3 * COLOURS_555;
  }
}

void BuildGreyTable() {
  if (gGreyTable) return;
  gGreyTable = static_cast<uint16_t*>(AllocatePermanent(COLOURS_555 * 2));
  for (int32_t v = 0; v < COLOURS_555; ++v) {
    uint16_t p = static_cast<uint16_t>(v);
    // Dividing by 6 halves the mean: white gives 93 / 6 = 15.
    int32_t g = (PixelRed(p) + PixelGreen(p) + PixelBlue(p)) / 6;
    gGreyTable[v] = MakePixel(g, g, g);
  }
}

void BuildColourTables() {
  BuildDarkenTables();
  BuildLevelTable();
  BuildGreyTable();
}

void FreeColourTables() {
  FreeMemory(gDarkenTables);
  FreeMemory(gLevelTable);
  FreeMemory(gGreyTable);
}
