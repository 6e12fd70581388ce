// The headquarters each side starts with, placed at the mission's start
// positions: every present player's in a network game (on every machine,
// under its owner's id), both players' in a skirmish (each side's start
// units moving to its own), the U.S. and then the I.L.A. one in single
// player.
#pragma once
#include <cstdint>

constexpr const char* US_HEADQUARTERS = "US_Headquarters";
constexpr const char* ILA_HEADQUARTERS = "ILA_Headquarters";
// In a skirmish a unit of side 1 or 2 placed closer than this to a start
// position is one of the units that start there, and goes with the start
// its side's headquarters is drawn for.
constexpr int32_t START_UNIT_REACH = 256;

void PlaceHeadquarters();
// A headquarters of the resource name at (x, y) on the side: no handler, not
// counted. The slot, 0 when it could not be made.
int32_t CreateHeadquarters(const char* name, int32_t x, int32_t y, int32_t side);
// A start index drawn uniformly from count (at least 1), and a second one that
// differs from first (count at least 2).
int32_t DrawStartIndex(int32_t count);
int32_t DrawOtherStartIndex(int32_t count, int32_t first);
