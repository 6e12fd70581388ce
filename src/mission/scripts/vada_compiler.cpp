/*
 * Turns the text of a script, from a file or from memory, into the word code of one slot, line by
 * line. StartCompile clears the labels and gives the slot a zeroed buffer, CompileLine adds the
 * words of each line, and FinishCompile closes the code and resolves the jumps. The label table
 * and the static line buffers are shared, so one compile must finish before the next starts.
 * CompileVadaScript does this for an object and ties slot and object together.
 */
#include "vada_compiler.h"

#include <cstdio>
#include <cstring>

#include "mission/keyword_file.h"
#include "mission/mission_loading.h"
#include "mission/skirmish_setup.h"
#include "vada_code.h"
#include "vada_compile_internal.h"
#include "vada_slots.h"
#include "platform/files/files.h"
#include "platform/memory.h"
#include "world/objects/objects.h"

namespace {

// Indexed by gSkirmishScriptSet. Sets 3 and 7 have their own folder; the others share one.
const char* const kSkirmishSetNames[VADA_SKIRMISH_SET_COUNT] = {
    "Standard", "Standard", "Standard", "seaoffa", "Standard", "Standard", "Standard", "seaoffa",
};

// A set number outside the table (SETSKIRMPTR can store any value) reads as
// the first set instead of indexing past the names.
const char* SkirmishSetName(int32_t set) {
  return set >= 0 && set < VADA_SKIRMISH_SET_COUNT ? kSkirmishSetNames[set] : kSkirmishSetNames[0];
}

bool IsSkippedLine(const char* line, const char* firstWord) {
  return IsKeywordComment(line) || firstWord[0] == ';' || firstWord[0] == '/';
}

// One source line: a gate (and the statement after its THEN) or a command.
void CompileLine(VadaEmitter* e, const char* line) {
  char word[VADA_LINE_SIZE];
  ReadFirstWord(line, word, sizeof word);
  if (IsSkippedLine(line, word)) return;
  if (!IsVadaGateWord(word)) {
    CompileVadaCommand(e, line);
    return;
  }
  // The statement after THEN goes straight to the command compiler, so a second gate on the same
  // line is not compiled as a gate.
  static char rest[VADA_LINE_SIZE];
  if (const char* statement = CompileVadaGate(e, line, rest, sizeof rest))
    CompileVadaCommand(e, statement);
}

void StartCompile(VadaEmitter* e, int32_t slot, const char* path) {
  ClearVadaLabels();
  // Buffers start zeroed, so operands a statement leaves unwritten read 0.
  int32_t* code = static_cast<int32_t*>(AllocateMemory(VADA_CODE_BYTES));
  std::memset(code, 0, VADA_CODE_BYTES);
  gVadaSlots.code[slot] = code;
  e->slot = slot;
  e->code = code;
  e->count = 0;
  e->path = path;
  e->line = 0;
  e->ended = false;
}

// END is added before the labels are resolved, so a label on the last line of a script points at
// this END and not past the code.
void FinishCompile(VadaEmitter* e) {
  int32_t end = VADA_END;
  EmitVadaWords(e, &end, 1);
  ResolveVadaLabels(e->code, e->count);
  gVadaSlots.length[e->slot] = e->count;
}

// A line may start at word 4063 and add a gate and a command of 7 words each, reaching 4077. That
// leaves room for END in the 4096 words.
bool MoreStatements(const VadaEmitter* e) { return !e->ended && e->count < VADA_STATEMENT_LIMIT; }

}  // namespace

void EmitVadaWords(VadaEmitter* e, const int32_t* words, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (e->count < VADA_CODE_WORDS) e->code[e->count++] = words[i];
}

void VadaScriptPath(uint32_t vadaFlags, int32_t scriptNumber, char* out, int32_t size) {
  // The set flag wins when both flags are present. With neither, mission 3 and script 12 give
  // DATA\SBMS\LEVEL03\VADA0012.kws.
  if (vadaFlags & VADA_FLAG_SKIRMISH_SET)
    std::snprintf(out, size, "DATA\\SBMS\\SKIRMISH\\%s\\VADA%04d.kws",
                  SkirmishSetName(gSkirmishScriptSet), scriptNumber);
  else if (vadaFlags & VADA_FLAG_SKIRMISH_MAIN)
    std::snprintf(out, size, "DATA\\SBMS\\SKIRMISH\\MAIN\\VADA%04d.kws", scriptNumber);
  else
    std::snprintf(out, size, "DATA\\SBMS\\LEVEL%02d\\VADA%04d.kws", gCurrentMission, scriptNumber);
}

bool CompileVadaFile(int32_t slot, const char* path) {
  KeywordFile kf;
  if (!OpenKeywordFile(&kf, path)) return false;
  VadaEmitter e;
  StartCompile(&e, slot, path);
  static char line[VADA_LINE_SIZE];
  while (MoreStatements(&e) && ReadKeywordLine(&kf, line, sizeof line)) {
    e.line = kf.lineNumber;
    CompileLine(&e, line);
  }
  FinishCompile(&e);
  CloseKeywordFile(&kf);
  return true;
}

void CompileVadaText(int32_t slot, const char* text) {
  VadaEmitter e;
  StartCompile(&e, slot, "(text)");
  static char line[VADA_LINE_SIZE];
  const char* p = text;
  while (MoreStatements(&e) && *p) {
    const char* end = std::strchr(p, '\n');
    size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
    // An overlong line is cut to the buffer, but p still moves past all of it, so the tail is not
    // compiled as a line of its own.
    size_t copied = n < sizeof line - 1 ? n : sizeof line - 1;
    std::memcpy(line, p, copied);
    line[copied] = 0;
    DropLineEnd(line);
    ++e.line;
    CompileLine(&e, line);
    p += end ? n + 1 : n;
  }
  FinishCompile(&e);
}

void CompileVadaScript(int32_t object) {
  bool forced = gVadaForcedSlot != 0;
  char path[VADA_PATH_SIZE];
  int32_t slot = AllocVadaSlot();
  if (slot >= VADA_SLOT_COUNT) return;
  ObjectRecord& o = gObjects[object];
  if (forced)
    CopyBounded(path, gVadaSlots.sourcePath[slot], sizeof path);
  else
    VadaScriptPath(o.vadaFlags, o.vadaScript, path, sizeof path);
  // A missing or empty file leaves the slot and object fields below as they were.
  if (GetDataFileSize(path) == 0) return;
  if (forced) {
    // A save game has just restored this slot's registers and flags and the
    // object's own script fields: only the code and strings are rebuilt.
    FreeVadaScript(slot);
    CompileVadaFile(slot, path);
    return;
  }
  CopyBounded(gVadaSlots.sourcePath[slot], path, VADA_PATH_SIZE);
  o.vadaSlot = slot;
  o.vadaPc = 0;
  o.vadaScript = 0;
  gVadaSlots.length[slot] = 0;
  gVadaSlots.registerA[slot] = 0;
  gVadaSlots.registerB[slot] = 0;
  gVadaSlots.queueOrders[slot] = 0;
  gVadaSlots.slotFlags[slot] = 0;
  if (!CompileVadaFile(slot, path)) return;
  // Owner and compiled flag are set only once the code exists.
  SetVadaSlotOwner(slot, object);
  o.vadaFlags |= VADA_FLAG_COMPILED;
}
