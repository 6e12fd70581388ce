// The message table: every text shown to the player is written in English in
// the code and looked up here at the moment it is shown; the English text is
// the key, the table gives the text to show in 16-bit characters.
//
// Table: loaded by the first lookup (WinMain's, before the data pack is open),
// always from the loose files data\msglook.bin and data\msgtable.bin; kept for
// the whole program. A failed load is not retried.
#pragma once
#include <cstdint>

constexpr int32_t MESSAGE_MODE_ESCAPED = 0;  // 8-bit text; characters from 126 up as "~" and four digits
constexpr int32_t MESSAGE_MODE_NARROW = 1;   // 8-bit text; the low byte of every character
constexpr int32_t MESSAGE_MODE_WIDE = 2;     // the 16-bit little-endian text inside the pool
constexpr int32_t MESSAGE_BUFFER_SIZE = 512;
constexpr uint32_t MESSAGE_RECORD_SIZE = 8;  // u32 key offset, u32 text offset

constexpr const char* MESSAGE_POOL_FILE = "data\\msglook.bin";
constexpr const char* MESSAGE_INDEX_FILE = "data\\msgtable.bin";

// One index record, decoded from the file.
struct MessageRecord {
  uint32_t keyOffset;   // 8-bit NUL-terminated key in the pool
  uint32_t textOffset;  // 16-bit text in the pool, ended by a character below 32 other than 10
};

struct MessageTable {
  uint8_t* pool;  // keys and texts
  uint32_t poolSize;
  MessageRecord* records;
  uint32_t count;
  int32_t loaded;  // set by the first lookup whether or not the files were there
};
extern MessageTable gMessageTable;

// The table's text for key, converted by mode; the key itself when the key is
// not in the table, the table is empty or missing, or the mode is unknown.
// Modes 0 and 1 share one 512-byte buffer: each such lookup overwrites the
// previous result. Mode 2 returns the address of the 16-bit text in the pool
// (valid for the whole program; it need not be 2-byte aligned).
const char* LookUpMessage(const char* key, int32_t mode = MESSAGE_MODE_ESCAPED);

// The mode-0 conversion of the 16-bit little-endian text at text (at most
// textBytes bytes of it): characters below 126 as their low byte, the others
// as "~" and the four 4-bit groups from the highest, each as "0" + group.
// Stops at the first character below 32 other than 10, and before a character
// that would not fit whole into out with its NUL. Returns the bytes written
// including the NUL (0 when outSize < 1).
int32_t EncodeMessageText(const uint8_t* text, uint32_t textBytes, char* out, int32_t outSize);
// The mode-1 conversion: the low byte of every character, same stops.
int32_t NarrowMessageText(const uint8_t* text, uint32_t textBytes, char* out, int32_t outSize);

// Frees the table and clears the loaded flag, so the next lookup loads again.
// For tests; the game keeps its table for the whole run.
void FreeMessageTable();
