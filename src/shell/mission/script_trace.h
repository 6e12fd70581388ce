// The script trace of the debug mode (-T): a script-running object whose
// trace bit (VADA_FLAG_TRACE of its vadaFlags) is set shows, each drawn
// frame, its script, program counter and the word there in a column at the
// top of the view. F9 turns the bit on or off for the selected units.
//
// State: none of its own; the bit lives in the object record (saved with it)
// and is cleared with the rest of the script flags when a script is replaced.
#pragma once
#include <cstdint>

constexpr int32_t SCRIPT_TRACE_X = 400;
constexpr int32_t SCRIPT_TRACE_Y = 100;
constexpr int32_t SCRIPT_TRACE_LINE_STEP = 14;
constexpr int32_t SCRIPT_TRACE_LINE_SIZE = 96;

// "%s %d %d": the script's file name, its program counter and the script
// word there (0 past the code's end). False when the object is no traced
// script runner (its behaviour handler the script runner, the bit set, its
// script compiled).
bool FormatScriptTraceLine(int32_t obj, char* out, int32_t size);
// F9 under -T: the trace bit of the selected unit, or of every member of the
// selected group, turned over. Answers how many objects changed.
int32_t ToggleScriptTraceOnSelection();
// Under -T, the traced objects' lines from (400, 100) down, 14 pixels apart,
// while they fit on the render target; answers the lines drawn (0 without -T).
int32_t DrawScriptTraceColumn();
