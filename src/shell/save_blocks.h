// The DATA chunk of a save game: 90 blocks in a fixed order, each the bytes
// of one global table of its owner (or of a value the owner rebuilds). A
// block is either the raw little-endian bytes of a table whose size it
// matches exactly, or goes through an explicit serialiser where the table and
// the block differ in shape (the code-slot flags, the settings record, the
// selection panels' words, the tables shorter than their block).
//
// Table: gSaveBlocks is constant; it ends with an entry of size 0.
#pragma once
#include <cstdint>

constexpr int32_t SAVE_BLOCK_COUNT = 90;
constexpr uint32_t SAVE_DATA_SIZE = 1540150;

struct SaveBlock {
  uint32_t size;          // bytes in the file
  void* table;            // raw table of exactly size bytes, or null
  void (*write)(uint8_t* out);  // serialiser of size bytes (table null)
  void (*read)(const uint8_t* in);
  // Checks the block's bytes before anything is applied; null when any bytes
  // are sound. False with the reason in why.
  bool (*check)(const uint8_t* in, char* why, int32_t whySize);
  const char* name;
};
extern const SaveBlock gSaveBlocks[SAVE_BLOCK_COUNT + 1];

// All blocks in order into out (SAVE_DATA_SIZE bytes).
void WriteSaveBlocks(uint8_t* out);
// Checks every block of in (SAVE_DATA_SIZE bytes); false with the block
// number, its name and the bad value in error.
bool CheckSaveBlocks(const uint8_t* in, char* error, int32_t errorSize);
// Applies checked blocks.
void ReadSaveBlocks(const uint8_t* in);
// The code-slot flags of the last ReadSaveBlocks: nonzero for every script
// slot that held code when the game was saved.
extern uint32_t gSavedScriptSlots[256];
