/*
 * Builds and draws a debug column showing where traced objects stand in their scripts.
 * ToggleScriptTraceOnSelection flips the trace bit in the object records. DrawScriptTraceColumn
 * walks the same table and asks FormatScriptTraceLine for each slot's line, skipping the slots it
 * refuses.
 */
#include "script_trace.h"

#include <cstdio>
#include <cstring>

#include "mission/scripts/vada_code.h"
#include "mission/scripts/vada_slots.h"
#include "platform/command_line.h"
#include "platform/graphics/render_target.h"
#include "platform/text/fonts.h"
#include "world/behaviour_table.h"
#include "world/objects/objects.h"
#include "world/orders/selection.h"

namespace {

// The file part of a script's path (after the last folder separator).
const char* FileNameOf(const char* path) {
  const char* name = path;
  for (const char* c = path; *c; ++c)
    if (*c == '\\' || *c == '/') name = c + 1;
  return name;
}

bool Traced(const ObjectRecord& o) {
  return (o.vadaFlags & VADA_FLAG_TRACE) != 0 && o.behaviourHandler == HandlerIdOf(RUN_C2);
}

}  // namespace

bool FormatScriptTraceLine(int32_t obj, char* out, int32_t size) {
  if (!IsValidSlot(obj) || size <= 0) return false;
  const ObjectRecord& o = gObjects[obj];
  if (o.resourceIndex < 0 || !Traced(o) || o.vadaSlot < 0 || o.vadaSlot >= VADA_SLOT_COUNT) return false;
  const int32_t* code = gVadaSlots.code[o.vadaSlot];
  if (!code) return false;
  int32_t length = gVadaSlots.length[o.vadaSlot];
  if (length > VADA_CODE_WORDS) length = VADA_CODE_WORDS;
  // A counter outside the code, such as -1 or the length itself, shows the word 0 instead of
  // reading beyond the script; the line still prints the counter as it is.
  const int32_t word = o.vadaPc >= 0 && o.vadaPc < length ? code[o.vadaPc] : 0;
  char path[VADA_PATH_SIZE];
  std::memcpy(path, gVadaSlots.sourcePath[o.vadaSlot], sizeof path);
  // The copied bytes may hold no terminator, and FileNameOf scans until it finds one.
  path[sizeof path - 1] = '\0';
  // A file name longer than a line of the column is cut: the column is for reading, not for copying.
  std::snprintf(out, static_cast<size_t>(size), "%.*s %d %d", 63, FileNameOf(path), o.vadaPc, word);
  return true;
}

int32_t ToggleScriptTraceOnSelection() {
  int32_t changed = 0;
  for (int32_t i = 0; i < ObjectLoopEnd(); ++i) {
    ObjectRecord& o = gObjects[i];
    // While a group is selected only positive marks count, and gSelectedObject is ignored.
    const bool chosen = gMultiSelection > 0 ? o.selectionMark > 0 : i == gSelectedObject;
    if (o.resourceIndex < 0 || !chosen) continue;
    o.vadaFlags ^= VADA_FLAG_TRACE;
    ++changed;
  }
  return changed;
}

int32_t DrawScriptTraceColumn() {
  if (!gOptShowTimers) return 0;
  int32_t drawn = 0;
  char line[SCRIPT_TRACE_LINE_SIZE];
  for (int32_t i = 0; i < ObjectLoopEnd(); ++i) {
    // The row follows the lines drawn, not the slot, so skipped objects leave no gaps: with two
    // lines drawn, the next goes at 100 + 14 * 2 = 128.
    const int32_t y = SCRIPT_TRACE_Y + SCRIPT_TRACE_LINE_STEP * drawn;
    if (y + SCRIPT_TRACE_LINE_STEP > gRenderTarget.height) break;
    if (!FormatScriptTraceLine(i, line, sizeof line)) continue;
    DrawTextAt(line, SCRIPT_TRACE_X, y);
    ++drawn;
  }
  return drawn;
}
