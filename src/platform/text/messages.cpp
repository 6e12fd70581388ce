#include "messages.h"

#include <cstring>

#include "platform/files/byte_cursor.h"
#include "platform/files/files.h"
#include "platform/memory.h"
#include "platform/program_exit.h"

MessageTable gMessageTable;

namespace {

char gOutput[MESSAGE_BUFFER_SIZE];

// Tab and every other control character end a text; the newline does not.
bool EndsText(uint32_t c) { return c < 32 && c != 10; }

bool KeyEndsInPool(uint32_t offset) {
  return offset < gMessageTable.poolSize &&
         std::memchr(gMessageTable.pool + offset, 0, gMessageTable.poolSize - offset) != nullptr;
}

bool TextEndsInPool(uint32_t offset) {
  ByteCursor c(gMessageTable.pool, gMessageTable.poolSize);
  c.Seek(offset);
  while (c.Has(2))
    if (EndsText(c.U16())) return true;
  return false;
}

// The whole loose file in a new block, or null when it is missing, empty or
// cannot be read whole.
uint8_t* ReadLooseFile(const char* name, uint32_t* size) {
  *size = GetDataFileSize(name);
  if (*size == 0) return nullptr;
  uint8_t* block = static_cast<uint8_t*>(AllocateMemory(*size));
  if (ReadWholeFile(name, block, *size) != *size) {
    FreeMemory(block);
    *size = 0;
  }
  return block;
}

void DropTable() {
  FreeMemory(gMessageTable.pool);
  FreeMemory(gMessageTable.records);
  gMessageTable.poolSize = 0;
  gMessageTable.count = 0;
}

// Every record must point at a key and a text that end inside the pool; the
// table is only put in use once all of them do.
void CheckRecords() {
  for (uint32_t i = 0; i < gMessageTable.count; ++i) {
    const MessageRecord r = gMessageTable.records[i];
    const uint32_t poolSize = gMessageTable.poolSize;
    if (!KeyEndsInPool(r.keyOffset)) {
      DropTable();
      FatalError("%s: record %u has a key at offset %u that does not end inside the %u-byte pool %s.",
                 MESSAGE_INDEX_FILE, i, r.keyOffset, poolSize, MESSAGE_POOL_FILE);
    }
    if (!TextEndsInPool(r.textOffset)) {
      DropTable();
      FatalError("%s: record %u has a text at offset %u that does not end inside the %u-byte pool %s.",
                 MESSAGE_INDEX_FILE, i, r.textOffset, poolSize, MESSAGE_POOL_FILE);
    }
  }
}

void LoadMessageTable() {
  uint32_t tag = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  uint32_t poolSize = 0;
  uint8_t* pool = ReadLooseFile(MESSAGE_POOL_FILE, &poolSize);
  uint32_t indexSize = 0;
  uint8_t* index = pool ? ReadLooseFile(MESSAGE_INDEX_FILE, &indexSize) : nullptr;
  const uint32_t count = indexSize / MESSAGE_RECORD_SIZE;  // a remainder is dropped
  // An empty or missing index leaves the table empty instead of asking for a
  // block of 0 bytes, whose fatal error would look a message up again.
  if (count == 0) {
    FreeMemory(pool);
    FreeMemory(index);
    SetAllocTag(tag);
    return;
  }
  gMessageTable.pool = pool;
  gMessageTable.poolSize = poolSize;
  gMessageTable.records = static_cast<MessageRecord*>(AllocateMemory(count * sizeof(MessageRecord)));
  gMessageTable.count = count;
  ByteCursor c(index, indexSize);
  for (uint32_t i = 0; i < count; ++i) {
    gMessageTable.records[i].keyOffset = c.U32();
    gMessageTable.records[i].textOffset = c.U32();
  }
  FreeMemory(index);
  SetAllocTag(tag);
  CheckRecords();
}

// Converts characters until the text ends, the bytes run out or the next
// character does not fit whole; always writes the NUL.
template <typename PutChar>
int32_t ConvertText(const uint8_t* text, uint32_t textBytes, char* out, int32_t outSize, PutChar put) {
  if (outSize < 1) return 0;
  int32_t n = 0;
  ByteCursor c(text, textBytes);
  while (c.Has(2)) {
    uint32_t ch = c.U16();
    if (EndsText(ch)) break;
    if (!put(ch, out, &n, outSize - 1)) break;  // the character does not fit whole: stop
  }
  out[n] = 0;
  return n + 1;
}

bool PutEscaped(uint32_t ch, char* out, int32_t* n, int32_t room) {
  if (ch < 126) {
    if (*n + 1 > room) return false;
    out[(*n)++] = static_cast<char>(ch);
    return true;
  }
  if (*n + 5 > room) return false;
  out[(*n)++] = '~';
  // "0" + group: 10..15 become ":;<=>?", which the text renderer reads back.
  for (int shift = 12; shift >= 0; shift -= 4) out[(*n)++] = static_cast<char>('0' + ((ch >> shift) & 15));
  return true;
}

bool PutNarrow(uint32_t ch, char* out, int32_t* n, int32_t room) {
  if (*n + 1 > room) return false;
  out[(*n)++] = static_cast<char>(ch & 0xFF);
  return true;
}

}  // namespace

int32_t EncodeMessageText(const uint8_t* text, uint32_t textBytes, char* out, int32_t outSize) {
  return ConvertText(text, textBytes, out, outSize, PutEscaped);
}

int32_t NarrowMessageText(const uint8_t* text, uint32_t textBytes, char* out, int32_t outSize) {
  return ConvertText(text, textBytes, out, outSize, PutNarrow);
}

const char* LookUpMessage(const char* key, int32_t mode) {
  if (!gMessageTable.loaded && gMessageTable.count == 0) {
    // Set first: a fatal error while loading looks its own text up, which must
    // find the flag set and an empty table rather than load again.
    gMessageTable.loaded = 1;
    LoadMessageTable();
  }
  if (!key || mode < MESSAGE_MODE_ESCAPED || mode > MESSAGE_MODE_WIDE) return key;
  for (uint32_t i = 0; i < gMessageTable.count; ++i) {
    const MessageRecord& r = gMessageTable.records[i];
    if (std::strcmp(key, reinterpret_cast<const char*>(gMessageTable.pool + r.keyOffset)) != 0) continue;
    const uint8_t* text = gMessageTable.pool + r.textOffset;
    const uint32_t textBytes = gMessageTable.poolSize - r.textOffset;
    if (mode == MESSAGE_MODE_WIDE) return reinterpret_cast<const char*>(text);
    if (mode == MESSAGE_MODE_ESCAPED)
      EncodeMessageText(text, textBytes, gOutput, MESSAGE_BUFFER_SIZE);
    else
      NarrowMessageText(text, textBytes, gOutput, MESSAGE_BUFFER_SIZE);
    return gOutput;
  }
  return key;
}

void FreeMessageTable() {
  DropTable();
  gMessageTable.loaded = 0;
}
