// What the command scripts ask of the units above them: the commands that
// order units, search for objects and build (MULTICOMMANDS .. POP_ID,
// SEARCHTOBUILD and BUILD), and the shore-point search of patrol paths. The
// units answer (units/script_*.cpp, units/build/build_site_search.cpp).
#pragma once
#include <cstdint>

// Runs the unit, search or build command at pc of the slot's code for the
// running object, with the result of the gates before it. Returns the new pc
// (pc itself when the command stays) and sets *stepAgain when the interpreter
// is to run one more step in this tick.
int32_t RunScriptUnitCommand(int32_t object, int32_t slot, int32_t* code, int32_t pc, bool gate,
                             bool* stepAgain);

// A land point at the radius around (x, y), tried at headings 256 .. 3840 (15
// tries, 256 apart), that the object's length fits: 1 with the point in
// (ox, oy), 0 when none (outputs untouched).
int32_t FindShoreSpot(int32_t obj, int32_t radius, int32_t x, int32_t y, int32_t* ox, int32_t* oy);
