// The area counts of the trigger conditions and scripts. All of them scan the
// dynamic objects (slots gLodgmentCount .. gObjectCount - 1) that have a
// resource, stand on the given placement side and have placement state 0,
// inside the rectangle x0 < x <= x1, y0 < y <= y1 (truncated positions), or on
// the whole map when x0, y0, x1 and y1 are all 0.
#pragma once
#include <cstdint>

constexpr int32_t ARMOR_FLAG = 21;

// Also skips objects below ground unless type is 8 (bridges lie there),
// satellites, barriers and radar-scanning objects; type != 0 asks for that TYPE.
int32_t CountSideUnitsInArea(int32_t side, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t type);
// Armed idle units; the rectangle is first clamped to the map.
int32_t CountCarriersInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t side);
// Flags (ARMOR class 21) of the side, within radius of (x, y) when radius > 0.
// A network machine that sees the sides exchanged swaps sides 1 and 2 first.
int32_t CountFlags(int32_t side, int32_t x, int32_t y, int32_t radius);

// The live object holding the unique id, -1 when none (or id 0).
int32_t FindTriggerObject(int32_t id);
