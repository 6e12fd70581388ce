/*
 * Converts the queue to and from its save-game bytes, field by field, so the layout does not
 * depend on how CommandRecord lies in memory. Writer and reader must keep the same field order;
 * the reader checks the sizes before it builds the records and hands them over in one call.
 */
#include "queued_commands_chunk.h"

#include <cstdio>

#include "platform/files/byte_cursor.h"
#include "platform/files/byte_writer.h"
#include "queued_commands.h"

namespace {

// Seven fields of four bytes each; a field added to the writer or reader changes this number.
constexpr uint32_t RECORD_BYTES = 28;

}  // namespace

void WriteQueuedCommandsChunk(std::vector<uint8_t>* out) {
  uint32_t count = gQueuedCommandCount > 0 ? static_cast<uint32_t>(gQueuedCommandCount) : 0;
  ByteWriter w(out);
  // The length leaves out its own four bytes: 3 records give 3 * 28 + 4 = 88, and the body takes
  // 92.
  w.U32(count * RECORD_BYTES + 4);
  w.U32(count);
  for (uint32_t i = 0; i < count; ++i) {
    const CommandRecord& r = gQueuedCommands[i];
    w.U32(r.unitId);
    w.U32(static_cast<uint32_t>(r.orderCode));
    w.U32(static_cast<uint32_t>(r.x));
    w.U32(static_cast<uint32_t>(r.y));
    w.U32(r.targetId);
    w.U32(static_cast<uint32_t>(r.speedOrView));
    w.U32(r.secondId);
  }
}

bool ReadQueuedCommandsChunk(const uint8_t* bytes, uint32_t size, uint32_t* used, char* error,
                             uint32_t errorSize) {
  ClearQueuedCommands();
  *used = 0;
  ByteCursor in(bytes, size);
  uint32_t length = in.U32();
  uint32_t count = in.U32();
  // The count must fit the bytes there and agree with the length.
  uint32_t room = size >= 8 ? (size - 8) / RECORD_BYTES : 0;
  // Testing count against room first keeps the product from wrapping, and bounds the vector
  // allocated below.
  if (in.Failed() || count > room || length != count * RECORD_BYTES + 4) {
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
