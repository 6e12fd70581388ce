/*
 * Writes the queued commands as a length, a count and fixed-size records, and reads them back in
 * the same field order. Reading checks the header against the bytes present before it allocates,
 * then hands the queue over in one call.
 */
#include "world/queued_commands_chunk.h"

#include <cstdio>

#include "world/map_bytes.h"
#include "world/queued_commands.h"

namespace {

// Seven fields of 4 bytes; a field added to the writer must be added here and to the reader.
constexpr uint32_t RECORD_BYTES = 28;

void PutU32(std::vector<uint8_t>* out, uint32_t v) {
  for (int32_t i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

void WriteQueuedCommandsChunk(std::vector<uint8_t>* out) {
  uint32_t count = gQueuedCommandCount > 0 ? static_cast<uint32_t>(gQueuedCommandCount) : 0;
  // The length covers the count word but not itself: 2 commands give 60, in a chunk of 64 bytes.
  PutU32(out, count * RECORD_BYTES + 4);
  PutU32(out, count);
  for (uint32_t i = 0; i < count; ++i) {
    const CommandRecord& r = gQueuedCommands[i];
    PutU32(out, r.unitId);
    PutU32(out, static_cast<uint32_t>(r.orderCode));
    PutU32(out, static_cast<uint32_t>(r.x));
    PutU32(out, static_cast<uint32_t>(r.y));
    PutU32(out, r.targetId);
    PutU32(out, static_cast<uint32_t>(r.speedOrView));
    PutU32(out, r.secondId);
  }
}

bool ReadQueuedCommandsChunk(const uint8_t* bytes, uint32_t size, uint32_t* used, char* error,
                             uint32_t errorSize) {
  // Cleared before any check, so a refused chunk leaves an empty queue and used at 0.
  ClearQueuedCommands();
  *used = 0;
  MapBytes in(bytes, size);
  uint32_t length = in.U32();
  uint32_t count = in.U32();
  // The count must fit the bytes there and agree with the length.
  uint32_t room = size >= 8 ? (size - 8) / RECORD_BYTES : 0;
  // Testing the count against the room first also keeps the product from wrapping in 32 bits.
  if (in.failed || count > room || length != count * RECORD_BYTES + 4) {
    std::snprintf(error, errorSize, "save game: chunk COMD has %u queued commands in %u bytes (length %u)",
                  count, size, length);
    return false;
  }
  std::vector<CommandRecord> records(count);
  for (CommandRecord& r : records) {
    r.unitId = in.U32();
    r.orderCode = in.I32();
    r.x = in.I32();
    r.y = in.I32();
    r.targetId = in.U32();
    r.speedOrView = in.I32();
    r.secondId = in.U32();
  }
  // One block for the whole queue: appending record by record copies it each time.
  ReplaceQueuedCommands(records.data(), static_cast<int32_t>(count));
  *used = 8 + count * RECORD_BYTES;
  return true;
}
