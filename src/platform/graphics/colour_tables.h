// The colour tables of the blitters, so that blending needs no division.
//
// Lifetime: built at start-up and again after a display change (BuildColourTables,
// BuildMultiplyTable); freed by FreeColourTables at shutdown and before a rebuild.
// The blocks are permanent (tag 0) whatever the current allocation tag.
#pragma once
#include <cstdint>

constexpr int32_t DARKEN_LEVELS = 16;
constexpr int32_t COLOURS_555 = 32768;

// [a][c] = a x c / 31; filled by the first BuildMultiplyTable call.
extern int32_t gMultiplyTable[32][32];
// DARKEN_LEVELS x COLOURS_555 entries: level L takes each channel c to max(0, c - 2L - 2).
extern uint16_t* gDarkenTables;
// COLOURS_555 entries: the darkening level of a colour (the mean of its upper four
// bits of each channel) times COLOURS_555, an offset into gDarkenTables.
extern uint32_t* gLevelTable;
// COLOURS_555 entries: the grey (g, g, g) with g = (r + g + b) / 6.
extern uint16_t* gGreyTable;

void BuildMultiplyTable();
void BuildDarkenTables();
void BuildLevelTable();
void BuildGreyTable();
// The darkening, level and grey tables; each is built once until freed.
void BuildColourTables();
void FreeColourTables();
