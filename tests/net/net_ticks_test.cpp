#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "fake_net.h"
#include "net/net_receive.h"
#include "net/net_send.h"
#include "net/net_migration.h"
#include "net/net_services.h"
#include "net/net_wire.h"
#include "platform/command_line.h"
#include <cstring>
#include "units/statistics.h"
#include "world/world_tick.h"

namespace {

class NetTicksTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EndFakeSession();
    for (AssetCounter& c : gAssetCounts) c = AssetCounter{};
    gTickCount = 0;
    gNetTickInterval = 0;
  }
};

TEST_F(NetTicksTest, TheSlowestProcessorSetsTheTickInterval) {
  struct Case {
    uint32_t own, other;
    uint32_t interval;
    int32_t slowest;
  } cases[] = {
      {400, 300, 23, 1}, {900, 300, 53, 1}, {330, 300, 0, 1}, {300, 900, 0, 0},
      {400, 0, 0, 0},  // a figure not received yet is no figure: no division by zero
      {400, 0x05000000u | 300, 23, 1},  // the top byte is the version index
  };
  for (const Case& c : cases) {
    StartFakeSession(2, 0);
    gNetPlayers[0].cpu = c.own;
    gNetPlayers[1].cpu = c.other;
    EXPECT_EQ(FindSlowestPlayer(), c.slowest) << c.own << " " << c.other;
    EXPECT_EQ(gNetTickInterval, c.interval) << c.own << " " << c.other;
  }
}

TEST_F(NetTicksTest, LowestAndHighestStartFromTheOwnTick) {
  StartFakeSession(4, 1);
  gNetPlayers[0].tick = 50;
  gNetPlayers[1].tick = 40;
  gNetPlayers[2].tick = 40;
  gNetPlayers[3].tick = 70;
  EXPECT_EQ(GetLowestPlayerTick(), 40);
  EXPECT_EQ(gSlowestTickSlot, 1) << "equal ticks keep the first slot, the own one";
  EXPECT_EQ(GetHighestPlayerTick(), 70);
  gPlayerIds[3] = 0;
  EXPECT_EQ(GetHighestPlayerTick(), 50) << "a free slot does not count";
}

TEST_F(NetTicksTest, TheBarrierWaitsForEveryPlayerAndRepeatsItsPhase) {
  StartFakeSession(3, 0);
  gFakeNet.clockStep = 1;
  gTickCount = 3;
  gNetPlayers[2].phase = 3;  // already there
  Deliver(2, MakeMessage(MSG_PHASE, 16, 2, 3));  // arrives at the first poll
  WaitForPhase(3);
  EXPECT_EQ(gNetPlayers[1].phase, 3);
  int32_t own = 0;
  for (const FakeDatagram& d : gFakeNet.sent) own += d.Type() == MSG_PHASE && d.Word(NH_ORIGIN) == 1;
  EXPECT_EQ(own, 2) << "one phase message to each other player";
  EXPECT_EQ(CountSent(MSG_PHASE), 3) << "and the second player's relayed to the third";
  EXPECT_LT(gFakeNet.now - 1000000u, 1000u) << "left as soon as all were there";

  // Nobody answers: the phase goes out again every 32nd pass and the wait ends after a minute.
  StartFakeSession(2, 1);
  gFakeNet.clockStep = 10;
  uint32_t begin = gFakeNet.now;
  WaitForPhase(3);
  uint32_t waited = gFakeNet.now - begin;
  EXPECT_GE(waited, 60000u);
  EXPECT_LT(waited, 62000u);
  int32_t phases = CountSent(MSG_PHASE);
  EXPECT_GT(phases, 10);
  EXPECT_LT(phases, 200);
}

TEST_F(NetTicksTest, APlayerAlreadyPlayingHasPassedTheBarrier) {
  // The peer's phase message was lost; it has started the mission and sends
  // only its ticks now. A tick of 3 is still the barrier's own.
  struct Case {
    int32_t heardTick;
    bool waitsTheMinute;
  } cases[] = {{4, false}, {10, false}, {3, true}, {0, true}};
  for (const Case& c : cases) {
    StartFakeSession(2, 0);
    gFakeNet.clockStep = 10;
    gTickCount = 3;
    Deliver(2, MakeMessage(MSG_TICK, 16, 2, c.heardTick));
    uint32_t begin = gFakeNet.now;
    WaitForPhase(3);
    EXPECT_EQ(gFakeNet.now - begin >= 60000u, c.waitsTheMinute) << "heard tick " << c.heardTick;
    EndFakeSession();
  }
}

TEST_F(NetTicksTest, SilenceDropsAPlayerOnlyAfterTwentySeconds) {
  StartFakeSession(3, 0);
  ResetPlayerSilenceTimers();  // a second ahead
  gFakeNet.now += 20900;
  CheckPlayerTimeouts();
  EXPECT_NE(gPlayerIds[1], 0) << "a time set ahead is not silence until it passed";
  gPlayerLastHeard[2] = gFakeNet.now;  // player 3 speaks
  gFakeNet.now += 1000 + 100;  // 20001 ms past the later time of player 2
  gPlayerLastHeard[1] = gFakeNet.now - 20001;
  CheckPlayerTimeouts();
  EXPECT_EQ(gPlayerIds[1], 0) << "player 2 is dropped";
  EXPECT_EQ(gPlayerIds[2], 3);
  ASSERT_EQ(CountSent(MSG_LEAVING), 1);
  for (const FakeDatagram& d : gFakeNet.sent) {
    if (d.Type() != MSG_LEAVING) continue;
    EXPECT_EQ(d.to, 3u);
    EXPECT_EQ(d.Word(NH_ORIGIN), 2) << "the departure names the silent player";
    EXPECT_EQ(d.bytes.size(), 16u);
  }
  // A client watches only its server; the next server is the first player
  // whose address is known.
  StartFakeSession(3, 2);
  for (int32_t slot = 0; slot < 3; ++slot) std::snprintf(gPlayerAddresses[slot], 32, "10.0.0.%d:47810", slot + 1);
  gPlayerLastHeard[1] = gFakeNet.now - 30000;
  gPlayerLastHeard[0] = gFakeNet.now - 20001;
  CheckPlayerTimeouts();
  EXPECT_EQ(gPlayerIds[1], 2);
  EXPECT_EQ(gPlayerIds[0], 0);
  EXPECT_EQ(gServerPlayerId, 2) << "the first remaining player serves";
}

TEST_F(NetTicksTest, ANameIsCopiedBoundedAndSentInTwoHundredBytes) {
  StartFakeSession(2, 0);
  std::memset(gPlayerNames[0], 'n', NET_PLAYER_NAME_SIZE);  // no terminator at all
  SendPlayerNameMessage(0);
  FlushOutgoingQueue();
  EXPECT_EQ(std::strlen(gPlayerName), 63u);
  ASSERT_EQ(gFakeNet.sent.size(), 1u);
  const FakeDatagram& d = gFakeNet.sent[0];
  EXPECT_TRUE(d.Type() == MSG_BUNDLE || d.Type() == MSG_PACKED_BUNDLE);
  EXPECT_EQ(d.Word(NH_PAYLOAD_LENGTH), 200) << "the name message is 200 bytes";
}

// The counter of the k-th statistics pair on the wire: the five loss
// counters, then the five unit counts.
AssetCounter& WirePair(int32_t k) { return gAssetCounts[k < ASSET_CLASSES ? ASSET_KILLS + k : ASSET_ALIVE + k - 5]; }

// A player's counts travel as this machine's pair 0 and land in pair slot + 1
// of every receiver (pair 0 stays the receiver's own); the server passes
// them on, and the debriefing's wait ends once every player's arrived.
TEST_F(NetTicksTest, StatisticsLandInTheAuthorsPairAndEndTheWait) {
  StartFakeSession(4, 2);
  for (int32_t k = 0; k < 2 * ASSET_CLASSES; ++k) {
    WirePair(k).pair[0][0] = 100u + static_cast<uint32_t>(k);
    WirePair(k).pair[0][1] = 200u + static_cast<uint32_t>(k);
  }
  SendStatisticsMessage();
  ASSERT_EQ(gFakeNet.sent.size(), 1u) << "sent at once, to the server only";
  const FakeDatagram stats = gFakeNet.sent[0];
  EXPECT_EQ(stats.to, 1u);
  EXPECT_EQ(stats.Type(), MSG_STATISTICS);
  ASSERT_EQ(stats.bytes.size(), 128u);
  for (int32_t k = 0; k < 2 * ASSET_CLASSES; ++k) {
    EXPECT_EQ(stats.Word(48 + 8 * k), 100 + k) << k;
    EXPECT_EQ(stats.Word(52 + 8 * k), 200 + k) << k;
  }

  struct Case {
    const char* name;
    int32_t localSlot;
    uint32_t sender;
  } cases[] = {{"the server hears the author", 0, 3}, {"a client hears the server's relay", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartFakeSession(4, c.localSlot);
    for (AssetCounter& counter : gAssetCounts) counter = AssetCounter{};
    for (int32_t k = 0; k < 2 * ASSET_CLASSES; ++k) WirePair(k).pair[0][0] = 7;
    std::vector<uint8_t> bytes = stats.bytes;
    NetPut(bytes.data(), NH_DESTINATION, static_cast<uint32_t>(gLocalPlayerId));
    Deliver(c.sender, bytes);
    PollNetworkMessages();
    EXPECT_EQ(gPlayerStatsReceived[2], 1);
    EXPECT_EQ(gPlayerStatsReceived[0] + gPlayerStatsReceived[1] + gPlayerStatsReceived[3], 0);
    for (int32_t k = 0; k < 2 * ASSET_CLASSES; ++k) {
      const AssetCounter& counter = WirePair(k);
      EXPECT_EQ(counter.pair[3][0], 100u + static_cast<uint32_t>(k)) << k;
      EXPECT_EQ(counter.pair[3][1], 200u + static_cast<uint32_t>(k)) << k;
      EXPECT_EQ(counter.pair[0][0], 7u) << "the receiver's own pair is left alone";
      for (int32_t pair : {1, 2, 4}) EXPECT_EQ(counter.pair[pair][0] + counter.pair[pair][1], 0u) << k << " " << pair;
    }
    if (c.localSlot == 0) {
      EXPECT_EQ(CountSent(MSG_STATISTICS), 2) << "passed on to the two other players";
      for (const FakeDatagram& d : gFakeNet.sent)
        if (d.Type() == MSG_STATISTICS) { EXPECT_NE(d.to, 3u) << "never back to its author"; }
    }
  }

  // The wait: over with the pass in which every other player's counts arrive ...
  StartFakeSession(3, 0);
  gFakeNet.clockStep = 1;
  for (uint32_t author : {2u, 3u}) {
    std::vector<uint8_t> bytes = stats.bytes;
    NetPut(bytes.data(), NH_ORIGIN, author);
    NetPut(bytes.data(), NH_DESTINATION, 1);
    Deliver(author, bytes);
  }
  uint32_t begin = gFakeNet.now;
  WaitForPlayerStatistics();
  EXPECT_EQ(gPlayerStatsReceived[1] + gPlayerStatsReceived[2], 2);
  // A pass lasts a second before it polls: the counts end the first.
  EXPECT_GE(gFakeNet.now - begin, 1000u);
  EXPECT_LT(gFakeNet.now - begin, 2000u);
  // ... and given up after 20 seconds when one never sends them.
  StartFakeSession(3, 0);
  gFakeNet.clockStep = 50;
  Deliver(2, [&] {
    std::vector<uint8_t> bytes = stats.bytes;
    NetPut(bytes.data(), NH_ORIGIN, 2);
    NetPut(bytes.data(), NH_DESTINATION, 1);
    return bytes;
  }());
  begin = gFakeNet.now;
  WaitForPlayerStatistics();
  EXPECT_EQ(gPlayerStatsReceived[1], 1);
  EXPECT_EQ(gPlayerStatsReceived[2], 0);
  EXPECT_GE(gFakeNet.now - begin, 20000u);
  EXPECT_LT(gFakeNet.now - begin, 22000u);
}

}  // namespace
