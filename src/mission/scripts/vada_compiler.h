// The command-script compiler: .kws text into word code in a script slot.
//
// Tables: the label table is file-local and cleared at the start of every
// compile.
#pragma once
#include <cstdint>

constexpr int32_t VADA_LINE_SIZE = 512;  // lines up to 511 characters
constexpr int32_t VADA_LABEL_COUNT = 96;
constexpr int32_t VADA_LABEL_NAME_SIZE = 64;
constexpr int32_t VADA_POPUP_TEXT_SIZE = 511;  // at most 510 characters
constexpr int32_t VADA_QAMSG_TEXT_SIZE = 255;  // at most 254 characters

// The skirmish set folder names that gSkirmishScriptSet indexes.
constexpr int32_t VADA_SKIRMISH_SET_COUNT = 8;

// The script file an object's flags and number name, as
// "DATA\SBMS\...\VADA%04d.kws".
void VadaScriptPath(uint32_t vadaFlags, int32_t scriptNumber, char* out, int32_t size);

// Compiles the object's script into a new slot (or, with gVadaForcedSlot set,
// back into that slot from its stored path). No free slot or no file:
// nothing happens and the object's compiled flag stays clear.
void CompileVadaScript(int32_t object);

// Compiles the script file at path into slot: fills the slot's code and
// length and its strings. The slot's code buffer must be free. False when the
// file cannot be read. Used by CompileVadaScript and by tests.
bool CompileVadaFile(int32_t slot, const char* path);

// Compiles source text (lines separated by "\n") into slot, as from a file.
void CompileVadaText(int32_t slot, const char* text);
