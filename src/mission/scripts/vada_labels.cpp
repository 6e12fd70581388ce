/*
 * Turns label names into code positions in two passes. While a script's code is built, a jump
 * takes a table index as its operand and each definition records a position; ResolveVadaLabels
 * then swaps every index for its position. Entries are only appended, so an index stays good until
 * ClearVadaLabels empties the table for another script.
 */
#include <cstring>

#include "mission/keyword_file.h"
#include "vada_code.h"
#include "vada_compile_internal.h"
#include "vada_compiler.h"
#include "platform/program_exit.h"

namespace {

struct Label {
  char name[VADA_LABEL_NAME_SIZE];
  int32_t position;
};
Label sLabels[VADA_LABEL_COUNT];
int32_t sLabelCount = 0;

int32_t FindLabel(const char* name) {
  for (int32_t i = 0; i < sLabelCount; ++i)
    if (std::strcmp(sLabels[i].name, name) == 0) return i;
  return -1;
}

int32_t AddLabel(const char* name, int32_t position) {
  if (sLabelCount >= VADA_LABEL_COUNT) FatalError("To Many Labels");
  CopyBounded(sLabels[sLabelCount].name, name, VADA_LABEL_NAME_SIZE);
  sLabels[sLabelCount].position = position;
  return sLabelCount++;
}

}  // namespace

void ClearVadaLabels() {
  std::memset(sLabels, 0, sizeof sLabels);
  sLabelCount = 0;
}

void DefineVadaLabel(const char* name, int32_t position) {
  // The table is full for a definition even when the name is already in it.
  if (sLabelCount >= VADA_LABEL_COUNT) FatalError("To Many Labels");
  int32_t i = FindLabel(name);
  if (i >= 0)
    sLabels[i].position = position;  // a later definition wins
  else
    AddLabel(name, position);
}

// A jump may come before its label: the entry then starts at -1 and DefineVadaLabel fills in the
// same entry later.
int32_t ReferenceVadaLabel(const char* name) {
  int32_t i = FindLabel(name);
  return i >= 0 ? i : AddLabel(name, -1);
}

// Rewrites operands in place, so a second run over the same code would take positions for indices.
void ResolveVadaLabels(int32_t* code, int32_t count) {
  int32_t pc = 0;
  while (pc < count && code[pc] != VADA_END) {
    int32_t op = code[pc];
    int32_t words = VadaInstructionWords(op);
    if (words == 0 || pc + words > count) break;
    if (op == VADA_GOTO || op == VADA_GOSUB) {
      int32_t label = code[pc + 1];
      code[pc + 1] = label >= 0 && label < sLabelCount ? sLabels[label].position : -1;
    }
    pc += words;
  }
}
