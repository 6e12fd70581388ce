/*
 * Turns message entries into two byte buffers, a pool of strings and an index of offsets into it,
 * and writes each to its own file. Entries keep the caller's order and duplicates are stored
 * again. The sample table takes the same path, with each key as its own text.
 */
#include "message_table_writer.h"

#include <fstream>

#include "platform/files/byte_writer.h"
#include "sample/sample_messages.h"

namespace {

// The folder must already exist, since opening the stream does not create it.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

MessageTableBytes BuildMessageTable(const std::vector<MessageEntry>& entries) {
  MessageTableBytes t;
  ByteWriter pool(&t.pool), index(&t.index);
  for (const MessageEntry& e : entries) {
    // Offsets are taken before each string is written: a first entry "Hi" gives key 0 and text 3,
    // and the next key starts at 9.
    const uint32_t keyOffset = static_cast<uint32_t>(pool.Tell());
    pool.Bytes(e.key.data(), e.key.size());
    pool.U8(0);
    const uint32_t textOffset = static_cast<uint32_t>(pool.Tell());
    for (char16_t ch : e.text) pool.U16(ch);
    pool.U16(0);
    index.U32(keyOffset);
    index.U32(textOffset);
  }
  return t;
}

bool WriteMessageTable(const std::string& root, const std::vector<MessageEntry>& entries, std::string* error) {
  const MessageTableBytes t = BuildMessageTable(entries);
  return WriteBytes(root + "/data/msglook.bin", t.pool, error) &&
         WriteBytes(root + "/data/msgtable.bin", t.index, error);
}

MessageEntry SameTextEntry(const std::string& key) {
  MessageEntry e{key, {}};
  // Going through uint8_t stops sign extension where char is signed: byte 0xE9 becomes 0x00E9, not
  // 0xFFE9.
  for (char c : key) e.text.push_back(static_cast<char16_t>(static_cast<uint8_t>(c)));
  return e;
}

bool WriteSampleMessageTable(const std::string& root, std::string* error) {
  std::vector<MessageEntry> entries;
  for (size_t i = 0; i < kSampleMessageCount; ++i) entries.push_back(SameTextEntry(kSampleMessages[i]));
  return WriteMessageTable(root, entries, error);
}
