// Command-script slots and the script string pool.
//
// A slot holds one compiled script and the state it runs with. The fields are
// parallel arrays of 256 so that save games can store each one whole.
//
// Tables: gVadaSlots and gVadaStrings are cleared for the program by
// ClearVadaTables; their blocks are released by FreeAllVadaScripts when a
// mission starts and ends, when the game is restarted or loaded, and by the
// front end. gVadaSelf and gVadaForcedSlot are one-shot inputs set before each
// compile or run.
#pragma once
#include <cstdint>

constexpr int32_t VADA_SLOT_COUNT = 256;
constexpr int32_t VADA_STRING_COUNT = 2048;
constexpr int32_t VADA_PATH_SIZE = 512;
constexpr int32_t VADA_ID_STACK_SIZE = 16;
constexpr int32_t VADA_PATROL_POINTS = 16;

// Words of one slot's patrol path: 16 (x, y) points, then kind, count, started.
constexpr int32_t VADA_PATROL_KIND = 2 * VADA_PATROL_POINTS;
constexpr int32_t VADA_PATROL_COUNT = VADA_PATROL_KIND + 1;
constexpr int32_t VADA_PATROL_STARTED = VADA_PATROL_KIND + 2;
constexpr int32_t VADA_PATROL_WORDS = VADA_PATROL_KIND + 3;

// slotFlags bits.
constexpr int32_t VADA_SLOT_SEARCHING = 0x8;   // a build-site search is running
constexpr int32_t VADA_SLOT_STREAM = 0x10;     // inside BEGINSTREAM .. ENDSTREAM
constexpr int32_t VADA_SLOT_SITE_FOUND = 0x20; // a build site has been found

// vadaFlags bits of the object record.
constexpr uint32_t VADA_FLAG_ACTIVE = 0x1;
constexpr uint32_t VADA_FLAG_COMPILED = 0x2;
constexpr uint32_t VADA_FLAG_SKIRMISH_SET = 0x4;   // script from the skirmish set folder
constexpr uint32_t VADA_FLAG_SKIRMISH_MAIN = 0x8;  // script from SKIRMISH\MAIN
// Debug mode only: the script's place is shown on screen each frame
// (shell/mission/script_trace.h).
constexpr uint32_t VADA_FLAG_TRACE = 0x10;

struct VadaSlotTable {
  int32_t* code[VADA_SLOT_COUNT];  // VADA_CODE_WORDS words; null marks a free slot
  int32_t length[VADA_SLOT_COUNT];  // words in the code, END included
  char sourcePath[VADA_SLOT_COUNT][VADA_PATH_SIZE];
  int32_t registerA[VADA_SLOT_COUNT];
  int32_t registerASide[VADA_SLOT_COUNT];
  int32_t registerB[VADA_SLOT_COUNT];
  int32_t registerBSide[VADA_SLOT_COUNT];
  int32_t foundX[VADA_SLOT_COUNT];
  int32_t foundY[VADA_SLOT_COUNT];
  int32_t idStack[VADA_SLOT_COUNT][VADA_ID_STACK_SIZE];
  int32_t idStackTop[VADA_SLOT_COUNT];
  int32_t loopCounter[VADA_SLOT_COUNT];
  int32_t gosubReturn[VADA_SLOT_COUNT];
  int32_t slotFlags[VADA_SLOT_COUNT];
  int32_t queueOrders[VADA_SLOT_COUNT];
  int32_t patrolPath[VADA_SLOT_COUNT][VADA_PATROL_WORDS];
};
extern VadaSlotTable gVadaSlots;

struct VadaStringPool {
  char* text[VADA_STRING_COUNT];  // null = free entry
  int32_t owner[VADA_STRING_COUNT];  // slot that owns the entry
};
extern VadaStringPool gVadaStrings;

// The object whose script is being compiled or run; set by RunC2.
extern int32_t gVadaSelf;
// 0, or a slot + 1 chosen by save-game loading so that a script returns to
// the slot it had.
extern int32_t gVadaForcedSlot;

// Clears both tables without freeing anything (program start).
void ClearVadaTables();

// The forced slot (clearing it), else the first free slot, else 256.
int32_t AllocVadaSlot();
// The first free string entry, or 2048 when the pool is full. The entry is
// taken only when the caller stores a text in it (StoreVadaString).
int32_t AllocVadaString();
// Copies text into a free entry owned by slot; the index, or -1 when the
// pool is full.
int32_t StoreVadaString(int32_t slot, const char* text);
// The text of a string operand, or null for an index outside the pool or a
// free entry.
const char* GetVadaString(int32_t index);

// The object that compiled its script into the slot (checked by unique id,
// so a later object in the same slot is not taken for it), or -1. Not saved:
// after a save game is read every slot's owner is unknown.
int32_t VadaSlotOwner(int32_t slot);
void SetVadaSlotOwner(int32_t slot, int32_t object);

// Frees the slot's code and every string it owns.
void FreeVadaScript(int32_t slot);
void FreeAllVadaScripts();
