#include "net/net_meeting.h"

#include <gtest/gtest.h>

#include "../world/order_world.h"
#include "fake_net.h"
#include "net/net_messages.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_wire.h"
#include "world/objects/objects.h"

namespace {

constexpr uint32_t kServer = 1;

class NetMeetingTest : public OrderWorld {
 protected:
  void Start(int32_t players, int32_t localSlot) {
    StartFakeSession(players, localSlot);
    gTickCount = 100;
    for (int32_t s = 0; s < players; ++s) {
      gNetPlayers[s].tick = 100;
      gNetPlayers[s].phase = 3;
    }
    sAnswer = nullptr;
  }
  void TearDown() override {
    gFakeNet.onIdle = nullptr;
    EndFakeSession();
    for (NetPlayer& p : gNetPlayers) p = NetPlayer{};
    gTickCount = 0;
    OrderWorld::TearDown();
  }
  static void Short(uint32_t from, int32_t type, int32_t value) { Deliver(from, MakeMessage(type, 16, from, value)); }
  static bool Told(uint32_t to, int32_t phase) {
    for (const auto& m : MessagesSentTo(to, MSG_PHASE))
      if (NetGet(m.data(), NH_TICK) == phase) return true;
    return false;
  }
  static NetMeeting Meeting(bool won = false) {
    NetMeeting m{};
    m.limitMs = NET_MEETING_LIMIT_MS;
    m.won = won;
    return m;
  }
  // What the peers answer, at each pause of the wait.
  static void (*sAnswer)();
  static void Idle() {
    if (sAnswer != nullptr) sAnswer();
  }
};
void (*NetMeetingTest::sAnswer)();

// The server removed the last enemy at its tick and stopped there; this
// client, behind, runs its world on to that tick and no further, takes the
// removal that was on its way as the server's tick took it, tells it is
// through, and leaves once the server is.
TEST_F(NetMeetingTest, AClientRunsToTheServersTickAndLeavesOnceTheServerIsThrough) {
  Start(2, 1);
  const int32_t enemy = Unit(tank, 300.0f, 300.0f, SIDE_OTHER);
  gObjects[enemy].uniqueId = 602;
  Short(kServer, MSG_TICK, 130);
  std::vector<uint8_t> removed = MakeMessage(MSG_OBJECT_REMOVED, 56, kServer, 130, (1u << 24) | 9);
  NetPut(removed.data(), 48, 602u);
  Deliver(kServer, removed);
  sAnswer = [] {
    if (Told(kServer, NET_PHASE_THROUGH)) Short(kServer, MSG_PHASE, NET_PHASE_THROUGH);
  };
  gFakeNet.onIdle = Idle;
  const uint32_t start = gFakeNet.now;
  EXPECT_EQ(MeetPlayersAtOneTick(Meeting()), 1);
  EXPECT_EQ(gTickCount, 130);
  EXPECT_FALSE(IsLiveObject(enemy)) << "a killed unit does not outlive the end as a marked one";
  EXPECT_TRUE(Told(kServer, NET_PHASE_THROUGH));
  EXPECT_LT(gFakeNet.now - start, 1000u);
  EXPECT_EQ(CountSent(MSG_VICTORY), 0) << "only a won mission repeats its victory";
}

// The server is through only when every client is and every player has
// acknowledged its own messages; it then tells so for a while before it leaves.
TEST_F(NetMeetingTest, TheServerWaitsForEveryClientAndEveryAcknowledgement) {
  Start(3, 0);
  SendIdReplacedMessage(5, 6);  // reliable, to both clients
  FlushOutgoingQueue();
  const uint32_t id = NetGetU32(MessagesSentTo(2, MSG_ID_REPLACED).at(0).data(), NH_RELIABLE_ID);
  static uint32_t sId, sStart;
  sId = id;
  sStart = gFakeNet.now;
  Short(2, MSG_PHASE, NET_PHASE_THROUGH);
  sAnswer = [] {
    const uint32_t t = gFakeNet.now - sStart;
    if (t >= 1000 && t < 1020) {
      Deliver(2, [] { auto a = MakeMessage(MSG_ACK, 36, 2); NetPut(a.data(), NH_ACKED_ID, sId); return a; }());
      Deliver(3, [] { auto a = MakeMessage(MSG_ACK, 36, 3); NetPut(a.data(), NH_ACKED_ID, sId); return a; }());
    }
    if (t >= 2000 && t < 2020) Short(3, MSG_PHASE, NET_PHASE_THROUGH);
    // Nothing goes out as through before both happened.
    if (t < 2000) {
      EXPECT_FALSE(Told(2, NET_PHASE_THROUGH)) << t;
    }
  };
  gFakeNet.onIdle = Idle;
  EXPECT_EQ(MeetPlayersAtOneTick(Meeting()), 1);
  EXPECT_TRUE(Told(2, NET_PHASE_THROUGH));
  EXPECT_TRUE(Told(3, NET_PHASE_THROUGH));
  EXPECT_GE(gFakeNet.now - sStart, 2000 + NET_MEETING_TELL_MS);
  EXPECT_LT(gFakeNet.now - sStart, 2000 + NET_MEETING_TELL_MS + 100);
  EXPECT_EQ(gTickCount, 100);
}

// A machine that won tells its victory again (it goes unacknowledged) while
// it waits; a server that never comes through ends the wait at its limit.
TEST_F(NetMeetingTest, AWonClientRepeatsItsVictoryAndGivesUpAtTheLimit) {
  Start(2, 1);
  sAnswer = [] { Short(kServer, MSG_TICK, 100); };  // the server lives, but never is through
  gFakeNet.onIdle = Idle;
  const uint32_t start = gFakeNet.now;
  EXPECT_EQ(MeetPlayersAtOneTick(Meeting(true)), 0);
  EXPECT_GE(gFakeNet.now - start, NET_MEETING_LIMIT_MS);
  EXPECT_LT(gFakeNet.now - start, NET_MEETING_LIMIT_MS + 100);
  EXPECT_GE(CountSent(MSG_VICTORY), static_cast<int32_t>(NET_MEETING_LIMIT_MS / NET_MEETING_VICTORY_EVERY_MS));
  EXPECT_EQ(gTickCount, 100);
}

}  // namespace
