// Writer of the message table: the pool data\msglook.bin and the index
// data\msgtable.bin, mirroring the reader in src/platform/text/messages.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct MessageEntry {
  std::string key;        // 8-bit English text
  std::u16string text;    // the text to show; a character below 32 other than 10 ends it when read
};

struct MessageTableBytes {
  std::vector<uint8_t> pool;
  std::vector<uint8_t> index;
};

// The two files' bytes: each key NUL-terminated, then its text as 16-bit
// little-endian characters ended by a 0 character; one 8-byte record per entry.
MessageTableBytes BuildMessageTable(const std::vector<MessageEntry>& entries);

// Writes root/data/msglook.bin and root/data/msgtable.bin.
bool WriteMessageTable(const std::string& root, const std::vector<MessageEntry>& entries, std::string* error);

// An entry whose text is the key itself, widened character by character.
MessageEntry SameTextEntry(const std::string& key);

// The sample data set's table: every English text the game looks up, shown as written.
bool WriteSampleMessageTable(const std::string& root, std::string* error);
