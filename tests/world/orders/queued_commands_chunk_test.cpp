#include "world/build_entries.h"
#include "world/order_world.h"

#include <ctime>
#include <cstring>

#include "repro_inputs.h"

#include "world/orders/queued_commands_chunk.h"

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
    for (int32_t i = 0; i < 4 && c.size >= 8; ++i) {
      bytes[i] = static_cast<uint8_t>(c.length >> (8 * i));
      bytes[4 + i] = static_cast<uint8_t>(c.count >> (8 * i));
    }
    QueueCommand(Unit(tank), ORDER_MOVE, 1, 1, 0);
    uint32_t used = 7;
    char error[200] = "";
    EXPECT_FALSE(ReadQueuedCommandsChunk(bytes.data(), c.size, &used, error, sizeof error)) << c.count;
    EXPECT_EQ(gQueuedCommandCount, 0);
    EXPECT_EQ(used, 0u);
    EXPECT_NE(std::strstr(error, "COMD"), nullptr);
  }
}

// A builder's queued build order whose menu item is 2147483647: the entry
// number leaves the 32-bit range and means no entry instead of wrapping.
TEST_F(QueuedChunkTest, AMenuItemAtTheLimitNamesNoEntry) {
  const std::vector<uint8_t> bytes = ReproBytes("comd/build-menu-item-int-max");
  ASSERT_EQ(bytes.size(), 36u);
  uint32_t used = 0;
  char error[200] = "";
  ASSERT_TRUE(ReadQueuedCommandsChunk(bytes.data(), static_cast<uint32_t>(bytes.size()), &used, error, sizeof error))
      << error;
  ASSERT_EQ(gQueuedCommandCount, 1);
  EXPECT_EQ(gQueuedCommands[0].speedOrView, INT32_MAX);
  const int32_t builder = AddResource("Builder", "LAND");
  gResources[builder].primaryCommand = ROLE_BUILD;
  gResources[builder].buildingList = 3;
  const int32_t u = Unit(builder);
  gObjects[u].primaryCommand = ROLE_BUILD;
  gObjects[u].uniqueId = gQueuedCommands[0].unitId;
  EXPECT_EQ(BuildListEntryNumber(3, INT32_MAX), -1);
  EXPECT_EQ(TryQueuedCommand(u), 1);  // no entry to wait for: issued at once
  EXPECT_EQ(gQueuedCommandCount, 0);
}

// 40,000 records once took seconds, the queue being copied for every record.
TEST_F(QueuedChunkTest, ALongQueueLoadsInOnePass) {
  const uint32_t count = 40000;
  std::vector<uint8_t> bytes;
  for (uint32_t v : {count * 28 + 4, count})
    for (int32_t i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  for (uint32_t k = 0; k < count; ++k)
    for (uint32_t field = 0; field < 7; ++field)
      for (int32_t i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>((k * 7 + field) >> (8 * i)));
  uint32_t used = 0;
  char error[200] = "";
  // Processor time, not the wall clock: a loaded machine makes the read
  // wait, not work more.
  const std::clock_t start = std::clock();
  ASSERT_TRUE(ReadQueuedCommandsChunk(bytes.data(), static_cast<uint32_t>(bytes.size()), &used, error, sizeof error));
  const double took = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  EXPECT_LT(took, 2.0);
  ASSERT_EQ(gQueuedCommandCount, 40000);
  EXPECT_EQ(gQueuedCommands[39999].unitId, 39999u * 7);
  EXPECT_EQ(gQueuedCommands[39999].secondId, 39999u * 7 + 6);
  EXPECT_EQ(used, bytes.size());
}

}  // namespace
