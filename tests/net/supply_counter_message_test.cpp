// The end of a repair told to the other machines: the message a side-1
// unit's finished repair sends, and the receiver ending the repair there
// without answering.
#include <gtest/gtest.h>

#include <vector>

#include "../world/order_world.h"
#include "fake_net.h"
#include "net/net_events.h"
#include "net/net_lobby.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_wire.h"

namespace {

class SupplyCounterMessageTest : public OrderWorld {
 protected:
  void SetUp() override {
    OrderWorld::SetUp();
    gTickCount = 100;
    gSideSupply[0] = gSideSupply[1] = 50;
  }
  void TearDown() override {
    EndFakeSession();
    OrderWorld::TearDown();
  }
  // A unit with ten points of damage in one stage.
  int32_t Damaged(uint8_t side = SIDE_LOCAL) {
    int32_t u = Unit(tank, 500.0f, 500.0f, side);
    gObjects[u].pointsPerStage = 20;
    gObjects[u].damagePoints = 10;
    return u;
  }
  static std::vector<std::vector<uint8_t>> SentToServer() {
    SendQueuedMessages();
    return MessagesSentTo(1, MSG_SUPPLY_COUNTER);
  }
  static std::vector<uint8_t> Notice(uint32_t id, int32_t steps) {
    std::vector<uint8_t> m = MakeMessage(MSG_SUPPLY_COUNTER, 60, 1, gTickCount);
    NetPut(m.data(), 48, id);
    NetPutI(m.data(), 56, steps);
    return m;
  }
};

TEST_F(SupplyCounterMessageTest, AFinishedRepairTellsThePeersItsStepCount) {
  StartFakeSession(2, 1);
  int32_t u = Damaged();
  for (int32_t call = 0; call < 7; ++call) StepSupplyCounter(u, 0);
  EXPECT_EQ(gObjects[u].supplyCounter, 0);
  std::vector<std::vector<uint8_t>> sent = SentToServer();
  ASSERT_EQ(sent.size(), 1u);
  const uint8_t* m = sent[0].data();
  EXPECT_EQ(sent[0].size(), 60u);
  EXPECT_EQ(NetGetU32(m, 48), gObjects[u].uniqueId);
  EXPECT_EQ(NetGet(m, 52), 0) << "the second object is not named";
  EXPECT_EQ(NetGet(m, 56), 10);
  EXPECT_NE(NetGetU32(m, NH_RELIABLE_ID), 0u);
  // The other side's units are not told about.
  int32_t theirs = Damaged(SIDE_OTHER);
  for (int32_t call = 0; call < 7; ++call) StepSupplyCounter(theirs, 0);
  EXPECT_EQ(SentToServer().size(), 1u);
}

TEST_F(SupplyCounterMessageTest, TheNoticeEndsTheRepairAndIsNotAnswered) {
  StartFakeSession(2, 1);
  int32_t u = Damaged();
  StepSupplyCounter(u, 0);
  StepSupplyCounter(u, 0);
  ASSERT_GT(gObjects[u].supplyCounter, 0);
  std::vector<uint8_t> m = Notice(gObjects[u].uniqueId, 10);
  EXPECT_EQ(DispatchGameEvent(m.data(), 60), NET_EVENT_DONE);
  EXPECT_EQ(gObjects[u].supplyCounter, 0);
  EXPECT_EQ(gObjects[u].damagePoints, 0);
  // A notice for a repair this machine finished already: nothing goes back,
  // or the two machines would tell each other for ever.
  EXPECT_EQ(DispatchGameEvent(m.data(), 60), NET_EVENT_DONE);
  EXPECT_TRUE(SentToServer().empty());
}

TEST_F(SupplyCounterMessageTest, ANoticeOfNoStepsStartsNothing) {
  StartFakeSession(2, 1);
  int32_t u = Damaged();
  std::vector<uint8_t> m = Notice(gObjects[u].uniqueId, 0);
  EXPECT_EQ(DispatchGameEvent(m.data(), 60), NET_EVENT_DONE);
  EXPECT_EQ(gObjects[u].supplyCounter, 0);
  EXPECT_EQ(gObjects[u].damagePoints, 10);
}

TEST_F(SupplyCounterMessageTest, AMissingUnitWaitsAndABrokenOneIsDropped) {
  StartFakeSession(2, 1);
  std::vector<uint8_t> m = Notice(0x00ABCDEFu, 10);
  EXPECT_EQ(DispatchGameEvent(m.data(), 60), NET_EVENT_DEFER);
  int32_t u = Damaged();
  StepSupplyCounter(u, 0);
  gObjects[u].morale = 0;
  m = Notice(gObjects[u].uniqueId, 10);
  EXPECT_EQ(DispatchGameEvent(m.data(), 60), NET_EVENT_DONE);
  EXPECT_GT(gObjects[u].supplyCounter, 0) << "a broken unit keeps its repair";
  gObjects[u].morale = 8;
  gObjects[u].behaviourHandler = HANDLER_END;
  EXPECT_EQ(DispatchGameEvent(m.data(), 60), NET_EVENT_DONE);
  EXPECT_GT(gObjects[u].supplyCounter, 0) << "so does an ending one";
  // Too short for its type: never read.
  EXPECT_EQ(DispatchGameEvent(m.data(), 56), NET_EVENT_DONE);
}

TEST_F(SupplyCounterMessageTest, SinglePlayerSendsNothing) {
  gFakeNet = FakeNet{};
  int32_t u = Damaged();
  for (int32_t call = 0; call < 7; ++call) StepSupplyCounter(u, 0);
  EXPECT_EQ(gObjects[u].supplyCounter, 0);
  EXPECT_TRUE(gFakeNet.sent.empty());
}

}  // namespace
