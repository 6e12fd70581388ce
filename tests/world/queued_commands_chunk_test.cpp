/*
 * Writes the command queue to bytes and reads it back, then feeds the reader headers that cannot
 * be true. A chunk is a 4-byte length and a 4-byte count, low byte first, then 28 bytes per
 * record; the length covers the count and records but not itself. A refused read must leave the
 * queue empty.
 */
#include "world/order_world.h"

#include <cstring>

#include "world/queued_commands_chunk.h"

namespace {

class QueuedChunkTest : public OrderWorld {};

TEST_F(QueuedChunkTest, RoundTripKeepsEveryRecordInOrder) {
  int32_t a = Unit(tank);
  int32_t b = Unit(tank);
  QueueCommand(a, ORDER_MOVE, -5, 7, 0);
  QueueCommand(b, ORDER_ATTACK, 1, 2, a);
  std::vector<uint8_t> bytes;
  WriteQueuedCommandsChunk(&bytes);
  ASSERT_EQ(bytes.size(), 8u + 2 * 28);
  EXPECT_EQ(bytes[0], 2 * 28 + 4);
  // Copied now because the read fills gQueuedCommands again.
  std::vector<CommandRecord> before(gQueuedCommands, gQueuedCommands + 2);
  uint32_t used = 0;
  char error[200] = "";
  bytes.push_back(0xEE);  // whatever follows the chunk is not read
  ASSERT_TRUE(ReadQueuedCommandsChunk(bytes.data(), static_cast<uint32_t>(bytes.size()), &used, error, sizeof error));
  EXPECT_EQ(used, 64u);
  ASSERT_EQ(gQueuedCommandCount, 2);
  EXPECT_EQ(std::memcmp(gQueuedCommands, before.data(), 2 * sizeof(CommandRecord)), 0);
}

TEST_F(QueuedChunkTest, ACountBeyondTheBytesIsRefused) {
  struct Case { uint32_t length, count; uint32_t size; };
  const Case cases[] = {
      {0xFFFFFFFFu, 0x0FFFFFFFu, 64},  // huge count
      {60, 2, 40},                     // two records claimed, one there
      {32, 2, 64},                     // length disagrees with the count
      {4, 0, 6},                       // cut inside the header
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(c.size, 0);
    // The size check keeps the 6-byte case from writing past its vector.
    for (int32_t i = 0; i < 4 && c.size >= 8; ++i) {
      bytes[i] = static_cast<uint8_t>(c.length >> (8 * i));
      bytes[4 + i] = static_cast<uint8_t>(c.count >> (8 * i));
    }
    // A queued command and a nonzero used make sure the zeros checked below come from the refusal.
    QueueCommand(Unit(tank), ORDER_MOVE, 1, 1, 0);
    uint32_t used = 7;
    char error[200] = "";
    EXPECT_FALSE(ReadQueuedCommandsChunk(bytes.data(), c.size, &used, error, sizeof error)) << c.count;
    EXPECT_EQ(gQueuedCommandCount, 0);
    EXPECT_EQ(used, 0u);
    EXPECT_NE(std::strstr(error, "COMD"), nullptr);
  }
}

}  // namespace
