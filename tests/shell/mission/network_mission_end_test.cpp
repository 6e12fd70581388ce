#include "shell/mission/network_mission_end.h"

#include <gtest/gtest.h>

#include "../../net/fake_net.h"
#include "../../world/order_world.h"
#include "net/net_messages.h"
#include "net/net_services.h"
#include "net/net_wire.h"
#include "world/objects/objects.h"

namespace {

// This machine is the client in slot 1 of two; the server (id 1) is the peer.
class NetworkMissionEndTest : public OrderWorld {
 protected:
  void SetUp() override {
    OrderWorld::SetUp();
    StartFakeSession(2, 1);
    gTickCount = 100;
    gNetPlayers[0].tick = gNetPlayers[1].tick = 100;
    sTellAt = sToldAt = 0;
    sTellTick = 0;
  }
  void TearDown() override {
    gFakeNet.onIdle = nullptr;
    EndFakeSession();
    for (int32_t i = 0; i < MAX_NET_PLAYERS; ++i) gNetPlayers[i].tick = 0;
    gTickCount = 0;
    OrderWorld::TearDown();
  }
  static void PeerTick(int32_t tick) { Deliver(1, MakeMessage(MSG_TICK, 16, 1, tick)); }
  // The peer tells its tick sTellTick once the clock passed sTellAt.
  static void TellLate() {
    if (sTellAt != 0 && gFakeNet.now >= sTellAt) {
      PeerTick(sTellTick);
      sTellAt = 0;
      sToldAt = gFakeNet.now;
    }
  }
  static uint32_t sTellAt;
  static uint32_t sToldAt;
  static int32_t sTellTick;
};
uint32_t NetworkMissionEndTest::sToldAt;
uint32_t NetworkMissionEndTest::sTellAt;
int32_t NetworkMissionEndTest::sTellTick;

// The server removed the last enemy at its tick and ended there; this
// machine, behind, runs its world on to that tick, no further, and takes the
// removal that was on its way as the server's tick took it.
TEST_F(NetworkMissionEndTest, AMachineRunsOnToTheLeadersTickAndTakesWhatWasOnItsWay) {
  const int32_t enemy = Unit(tank, 300.0f, 300.0f, SIDE_OTHER);
  gObjects[enemy].uniqueId = 602;
  PeerTick(130);
  std::vector<uint8_t> removed = MakeMessage(MSG_OBJECT_REMOVED, 56, 1, 130, (1u << 24) | 9);
  NetPut(removed.data(), 48, 602u);
  Deliver(1, removed);
  const uint32_t start = gFakeNet.now;
  MeetPlayersAtMissionEnd(false);
  EXPECT_EQ(gTickCount, 130);
  EXPECT_FALSE(IsLiveObject(enemy)) << "a killed unit does not outlive the end as a marked one";
  EXPECT_GE(gFakeNet.now - start, MISSION_END_QUIET_MS);
  EXPECT_LT(gFakeNet.now - start, MISSION_END_LIMIT_MS);
  EXPECT_EQ(CountSent(MSG_VICTORY), 0) << "only a won mission repeats its victory";
  // The server heard where this machine stands.
  const auto ticks = MessagesSentTo(1, MSG_TICK);
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(NetGet(ticks.back().data(), NH_TICK), 130);
}

// A machine that won waits for the one still behind, telling its victory
// again (it goes unacknowledged) until the other stands at its tick.
TEST_F(NetworkMissionEndTest, AWonMachineRepeatsItsVictoryUntilTheOtherArrives) {
  gNetPlayers[0].tick = 90;
  sTellAt = gFakeNet.now + 3000;
  sTellTick = 100;
  gFakeNet.onIdle = TellLate;
  const uint32_t start = gFakeNet.now;
  MeetPlayersAtMissionEnd(true);
  EXPECT_EQ(gTickCount, 100) << "no tick runs past the most advanced player";
  ASSERT_NE(sToldAt, 0u);
  EXPECT_GE(gFakeNet.now - sToldAt, MISSION_END_QUIET_MS - 20) << "one pass of 20 ms between the tell and its reading";
  EXPECT_LT(gFakeNet.now - start, MISSION_END_LIMIT_MS);
  EXPECT_GE(CountSent(MSG_VICTORY), 4);
}

// A player that keeps talking but never comes to this tick (a machine held
// elsewhere) does not hold the end of the mission past the limit.
TEST_F(NetworkMissionEndTest, APlayerThatNeverArrivesEndsTheWaitAtItsLimit) {
  gNetPlayers[0].tick = 90;
  gFakeNet.onIdle = [] { PeerTick(90); };
  const uint32_t start = gFakeNet.now;
  MeetPlayersAtMissionEnd(false);
  EXPECT_GE(gFakeNet.now - start, MISSION_END_LIMIT_MS);
  EXPECT_LT(gFakeNet.now - start, MISSION_END_LIMIT_MS + 100);
  EXPECT_EQ(gTickCount, 100);
}

// The rule each pass applies: met (every player at this tick, nothing of
// ours unacknowledged) and still (no new tick, no new event) for the quiet time.
TEST(MissionEndWatch, TheMachinesMustStandMetAndStillForTheQuietTime) {
  struct Case {
    const char* what;
    MissionEndView next;
    bool ended;
    bool restarts;  // the quiet time starts again from this view
  } cases[] = {
      {"met and still", {1000 + MISSION_END_QUIET_MS, 50, 50, 50, 0, 7}, true, false},
      {"not yet long enough", {1000 + MISSION_END_QUIET_MS - 1, 50, 50, 50, 0, 7}, false, false},
      {"a player behind", {1000 + MISSION_END_QUIET_MS, 50, 49, 50, 0, 7}, false, true},
      {"a player ahead", {1000 + MISSION_END_QUIET_MS, 50, 50, 51, 0, 7}, false, true},
      {"a message unacknowledged", {1000 + MISSION_END_QUIET_MS, 50, 50, 50, 1, 7}, false, true},
      {"a new event came", {1000 + MISSION_END_QUIET_MS, 50, 50, 50, 0, 8}, false, true},
      {"this machine ran on", {1000 + MISSION_END_QUIET_MS, 51, 51, 51, 0, 7}, false, true},
  };
  for (const Case& c : cases) {
    MissionEndWatch w;
    StartMissionEndWatch(&w, MissionEndView{1000, 50, 50, 50, 0, 7});
    EXPECT_EQ(MachinesMetAtMissionEnd(&w, c.next), c.ended) << c.what;
    // A change starts the quiet time again: met and still from then on,
    // the end comes that long after it, not before.
    MissionEndView settled = c.next;
    settled.lowest = settled.highest = settled.tick;
    settled.pending = 0;
    settled.now += MISSION_END_QUIET_MS - 1;
    if (c.restarts) {
      EXPECT_FALSE(MachinesMetAtMissionEnd(&w, settled)) << c.what;
    }
  }
}

}  // namespace
