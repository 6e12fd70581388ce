// Shared by the compiler's files: the word emitter, labels, gates, commands.
#pragma once
#include <cstdint>

struct VadaEmitter {
  int32_t slot = 0;
  int32_t* code = nullptr;  // VADA_CODE_WORDS words
  int32_t count = 0;        // words written
  const char* path = "";    // for error texts
  int32_t line = 0;
  bool ended = false;       // END was read
};

// Appends words; a word past the buffer is dropped (statements stop well
// before the end, so this never happens with a well-formed compile).
void EmitVadaWords(VadaEmitter* e, const int32_t* words, int32_t n);

void ClearVadaLabels();
void DefineVadaLabel(const char* name, int32_t position);
// The label's table number, adding it as not yet defined.
int32_t ReferenceVadaLabel(const char* name);
// Pass 2: GOTO and GOSUB operands become word positions (-1 undefined).
void ResolveVadaLabels(int32_t* code, int32_t count);

// A gate line: writes the 7 gate words and returns the statement that
// follows its THEN, or null when there is none.
const char* CompileVadaGate(VadaEmitter* e, const char* line, char* rest, int32_t restSize);
// True when the first word makes the line a gate.
bool IsVadaGateWord(const char* word);
// One command statement (its first word is the keyword).
void CompileVadaCommand(VadaEmitter* e, const char* statement);
// The condition code of a condition word (1 when none matches).
int32_t VadaConditionCode(const char* word);

// A resource or package name as a type selector: resource index, or package
// number | 0x8000, or 0.
int32_t VadaTypeSelector(const char* name);
