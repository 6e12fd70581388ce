/*
 * Builds a message table as two files, a pool of strings and an index of byte offsets into it,
 * from key and text pairs. Entries keep their order and duplicates are stored again. The sample
 * table is made from keys that serve as their own text.
 */
#include "message_table_writer.h"

#include <fstream>

#include "sample_messages.h"

namespace {

void PutU32(std::vector<uint8_t>* out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

void PutU16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also ends up here, since writing to a failed stream does nothing.
  if (!f) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

// Keys end in one zero byte, texts in a 16-bit zero, with no alignment: key "AB" with text "Hi"
// gives offsets 0 and 3, and the next key starts at 9.
MessageTableBytes BuildMessageTable(const std::vector<MessageEntry>& entries) {
  MessageTableBytes t;
  for (const MessageEntry& e : entries) {
    const uint32_t keyOffset = static_cast<uint32_t>(t.pool.size());
    t.pool.insert(t.pool.end(), e.key.begin(), e.key.end());
    t.pool.push_back(0);
    const uint32_t textOffset = static_cast<uint32_t>(t.pool.size());
    for (char16_t ch : e.text) PutU16(&t.pool, ch);
    PutU16(&t.pool, 0);
    PutU32(&t.index, keyOffset);
    PutU32(&t.index, textOffset);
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
