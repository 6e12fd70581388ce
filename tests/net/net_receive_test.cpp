#include <gtest/gtest.h>

#include <vector>

#include "../world/order_world.h"
#include "fake_net.h"
#include "net/lz.h"
#include "net/net_events.h"
#include "net/net_lists.h"
#include "net/net_receive.h"
#include "net/net_send.h"
#include "net/net_wire.h"
#include "units/unit_services.h"

namespace {

class NetReceiveTest : public OrderWorld {
 protected:
  void SetUp() override {
    OrderWorld::SetUp();
    gTickCount = 100;
  }
  void TearDown() override {
    EndFakeSession();
    gNetKeepSession = 0;
    OrderWorld::TearDown();
  }
  // A unit whose morale the tests move with morale-change events.
  int32_t MoraleUnit() {
    int32_t u = Unit(tank);
    gObjects[u].morale = 8;
    return u;
  }
  static std::vector<uint8_t> Morale(uint32_t origin, uint32_t unitId, int32_t delta, uint32_t reliable = 0,
                                     int32_t tick = 100) {
    std::vector<uint8_t> m = MakeMessage(MSG_MORALE_CHANGE, 64, origin, tick, reliable);
    NetPut(m.data(), 48, unitId);
    NetPutI(m.data(), 52, delta);
    return m;
  }
  // The members of the bundles sent to a player, unpacked.
  static std::vector<std::vector<uint8_t>> MembersSentTo(uint32_t to) {
    std::vector<std::vector<uint8_t>> out;
    for (const FakeDatagram& d : gFakeNet.sent) {
      if (d.to != to) continue;
      std::vector<uint8_t> data;
      int32_t length = d.Word(NH_PAYLOAD_LENGTH);
      if (d.Type() == MSG_BUNDLE) {
        data.assign(d.bytes.begin() + 48, d.bytes.begin() + 48 + length);
      } else if (d.Type() == MSG_PACKED_BUNDLE) {
        data.resize(static_cast<size_t>(length));
        EXPECT_EQ(LzDecompress(d.bytes.data() + 48, static_cast<int32_t>(d.bytes.size()) - 48, data.data(), length),
                  length);
      } else {
        out.push_back(d.bytes);
        continue;
      }
      for (size_t at = 0; at + 48 <= data.size();) {
        int32_t total = NetGet(data.data() + at, NH_TOTAL_SIZE);
        out.emplace_back(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at) + total);
        at += static_cast<size_t>(total);
      }
    }
    return out;
  }
};

struct FilterCase {
  const char* name;
  int32_t localSlot;
  uint32_t sender;
  uint32_t origin;
  uint32_t destination;  // 0: the local player
  int32_t lobbyReceived;
  bool handled;
};

// A tick message shows whether it was handled: the author's heard tick moves.
TEST_F(NetReceiveTest, TheFilterAcceptsOnlyTheRealAuthorThroughTheRightMachine) {
  const FilterCase cases[] = {
      {"client hears the server relaying a client", 1, 1, 3, 0, 1, true},
      {"client hears the server itself", 1, 1, 1, 0, 1, true},
      {"client ignores another client", 1, 3, 3, 0, 1, false},
      {"a system notice (sender 0)", 1, 0, 1, 0, 1, false},
      {"server hears a client", 0, 2, 2, 0, 1, true},
      {"server refuses a forged origin", 0, 2, 3, 0, 1, false},
      {"not addressed to this machine", 0, 2, 2, 3, 1, false},
      {"its own origin", 1, 1, 2, 0, 1, false},
      {"an unknown origin after the lobby state", 1, 1, 9, 0, 1, false},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartFakeSession(3, c.localSlot);
    gLobbyStateReceived = c.lobbyReceived;
    std::vector<uint8_t> m = MakeMessage(MSG_TICK, 16, c.origin, 150);
    if (c.destination != 0) NetPut(m.data(), NH_DESTINATION, c.destination);
    Deliver(c.sender, m);
    PollNetworkMessages();
    int32_t slot = FindPlayerSlot(static_cast<int32_t>(c.origin));
    int32_t heard = slot < 4 ? gNetPlayers[slot].tick : 0;
    EXPECT_EQ(heard == 150, c.handled);
  }
  StartFakeSession(3, 1);
  gNetKeepSession = 1;
  Deliver(1, MakeMessage(MSG_TICK, 16, 1, 150));
  PollNetworkMessages();
  EXPECT_EQ(gNetPlayers[0].tick, 0) << "a kept session reads nothing";
}

// Under loss a resend may come back after more than the ring's 1024 other
// reliable messages; applied again, an old damage message would set the
// unit's damage back to what it was then. The author's own numbering still
// knows it.
TEST_F(NetReceiveTest, AResendAfterTheRingForgotItIsStillADuplicate) {
  StartFakeSession(3, 0);
  int32_t u = MoraleUnit();
  uint32_t first = (1u << 25) | 9;
  Deliver(2, Morale(2, gObjects[u].uniqueId, -1, first));
  PollNetworkMessages();
  ASSERT_EQ(gObjects[u].morale, 7);
  // 1,500 later reliable messages of the same author, as the receive path
  // records them.
  for (uint32_t k = 1; k <= 1500; ++k) {
    IsDuplicateMessageId(first + k);
    IsRepeatFromAuthor(2, first + k);
  }
  ASSERT_EQ(IsDuplicateMessageId(0x7FFFFFF0u), 0) << "the ring alone has forgotten it";
  Deliver(2, Morale(2, gObjects[u].uniqueId, -1, first));
  PollNetworkMessages();
  EXPECT_EQ(gObjects[u].morale, 7) << "applied once";
}

// A server relays each reliable event once: a resend whose acknowledgement
// was lost goes no further. A machine that became server after it had the
// event from the old server passes it on the first time the author sends it
// again (the old server may have died before its relay got through).
TEST_F(NetReceiveTest, ADuplicateIsAcknowledgedEveryTimeAppliedOnceAndRelayedOnce) {
  struct Case {
    const char* name;
    int32_t localSlot;  // 0: served from the start; 1: a client until the host died
  } cases[] = {{"the server from the start", 0}, {"a new server", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartFakeSession(4, c.localSlot);
    int32_t u = MoraleUnit();
    uint32_t id = (1u << 26) | 9;  // the author is slot 2's player, id 3
    int32_t copies = 2;
    if (c.localSlot == 1) {
      Deliver(1, Morale(3, gObjects[u].uniqueId, -1, id));  // the old server's relay
      PollNetworkMessages();
      gPlayerIds[0] = 0;
      gServerPlayerId = 2;
      gNetMode = 1;
      copies = 3;
    }
    Deliver(3, Morale(3, gObjects[u].uniqueId, -1, id));
    Deliver(3, Morale(3, gObjects[u].uniqueId, -1, id));
    PollNetworkMessages();
    FlushOutgoingQueue();
    EXPECT_EQ(gObjects[u].morale, 7);
    int32_t acks = 0;
    for (const FakeDatagram& d : gFakeNet.sent) {
      if (d.Type() != MSG_ACK) continue;
      ++acks;
      EXPECT_EQ(static_cast<uint32_t>(d.Word(NH_ACKED_ID)), id);
      EXPECT_EQ(d.bytes.size(), 36u);
    }
    EXPECT_EQ(acks, copies);
    uint32_t other = c.localSlot == 0 ? 2 : 4;
    std::vector<std::vector<uint8_t>> relayed = MembersSentTo(other);
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_EQ(NetGet(relayed[0].data(), NH_TYPE), MSG_MORALE_CHANGE);
    EXPECT_EQ(NetGet(relayed[0].data(), NH_ORIGIN), 3) << "the relay keeps the author";
    for (const std::vector<uint8_t>& m : MembersSentTo(3))
      EXPECT_EQ(NetGet(m.data(), NH_TYPE), MSG_ACK) << "only acknowledgements go back to the author";
    EndFakeSession();
  }
}

TEST_F(NetReceiveTest, AnEventFromTheFutureWaitsForItsTick) {
  StartFakeSession(2, 1);
  int32_t u = MoraleUnit();
  gTickCount = 8;
  Deliver(1, Morale(1, gObjects[u].uniqueId, -1, 0, 10));
  PollNetworkMessages();
  EXPECT_EQ(gObjects[u].morale, 8);
  EXPECT_EQ(gDeferredEvents.count, 1);
  for (int32_t k = 0; k < 30; ++k) RetryDeferredGameMessages();  // retries do not wear it out
  gTickCount = 9;
  RetryDeferredGameMessages();
  EXPECT_EQ(gObjects[u].morale, 8);
  gTickCount = 10;
  RetryDeferredGameMessages();
  EXPECT_EQ(gObjects[u].morale, 7);
  EXPECT_EQ(gDeferredEvents.count, 0);
  // At the start barrier (tick 3) the loading's events apply at once, but a
  // machine that passed the barrier first already sends the mission's.
  gTickCount = 3;
  Deliver(1, Morale(1, gObjects[u].uniqueId, -1, 0, 3));
  PollNetworkMessages();
  EXPECT_EQ(gObjects[u].morale, 6) << "an event of the loading is not held back";
  Deliver(1, Morale(1, gObjects[u].uniqueId, -1, 0, 10));
  PollNetworkMessages();
  EXPECT_EQ(gObjects[u].morale, 6) << "the mission's event waits for its tick";
  EXPECT_EQ(gDeferredEvents.count, 1);
  gTickCount = 10;
  RetryDeferredGameMessages();
  EXPECT_EQ(gObjects[u].morale, 5);
  EXPECT_EQ(gDeferredEvents.count, 0);
  // At the mission's first tick (its opening popup may keep it there while
  // the others play on) a later event waits for its tick.
  gObjects[u].morale = 6;
  gTickCount = 4;
  Deliver(1, Morale(1, gObjects[u].uniqueId, -1, 0, 10));
  PollNetworkMessages();
  EXPECT_EQ(gObjects[u].morale, 6);
  EXPECT_EQ(gDeferredEvents.count, 1);
  gTickCount = 10;
  RetryDeferredGameMessages();
  EXPECT_EQ(gObjects[u].morale, 5);
  gTickCount = 8;
  Deliver(1, Morale(1, gObjects[u].uniqueId, -1, 0, 8 + NET_TICK_LEAD_LIMIT + 1));
  PollNetworkMessages();
  EXPECT_EQ(gDeferredEvents.count, 0) << "an event absurdly far ahead is not kept";
}

TEST_F(NetReceiveTest, AnEventForAnObjectNotYetMadeWaitsUpToNineRetries) {
  StartFakeSession(2, 1);
  int32_t u = MoraleUnit();
  uint32_t id = gObjects[u].uniqueId;
  gObjects[u].uniqueId = gPlacements[u].uniqueId = 0;  // not made yet
  Deliver(1, Morale(1, id, -1));
  PollNetworkMessages();
  for (int32_t k = 0; k < 8; ++k) RetryDeferredGameMessages();
  EXPECT_EQ(gDeferredEvents.count, 1);
  gObjects[u].uniqueId = gPlacements[u].uniqueId = id;
  RetryDeferredGameMessages();  // the ninth
  EXPECT_EQ(gObjects[u].morale, 7);

  gObjects[u].uniqueId = gPlacements[u].uniqueId = 0;
  Deliver(1, Morale(1, id, -1));
  PollNetworkMessages();
  for (int32_t k = 0; k < 9; ++k) RetryDeferredGameMessages();
  EXPECT_EQ(gDeferredEvents.count, 1) << "the ninth retry still failed and kept it";
  RetryDeferredGameMessages();
  EXPECT_EQ(gDeferredEvents.count, 0) << "dropped at the next call, untried";
  gObjects[u].uniqueId = gPlacements[u].uniqueId = id;
  RetryDeferredGameMessages();
  EXPECT_EQ(gObjects[u].morale, 7);
}

// A list filled with events whose objects never come (a new server's blasts
// of shells long gone) still takes an event that only waits for its tick:
// that one was acknowledged, and nobody would send it again.
TEST_F(NetReceiveTest, AFullDeferredListGivesAnObjectWaitUpForATickWait) {
  StartFakeSession(2, 1);
  int32_t u = MoraleUnit();
  gTickCount = 8;
  for (int32_t k = 0; k < NET_DEFERRED_CAP; ++k) Deliver(1, Morale(1, 0x2800000u + static_cast<uint32_t>(k) + 1, -1, 0, 8));
  while (!gFakeNet.inbox.empty()) PollNetworkMessages();  // a poll takes a few hundred
  ASSERT_EQ(gDeferredEvents.count, NET_DEFERRED_CAP);
  Deliver(1, Morale(1, gObjects[u].uniqueId, -1, 0, 10));
  PollNetworkMessages();
  EXPECT_EQ(gDeferredEvents.count, NET_DEFERRED_CAP);
  gTickCount = 10;
  RetryDeferredGameMessages();
  EXPECT_EQ(gObjects[u].morale, 7) << "the event of tick 10 was kept";
  // With only tick waits in it, the full list drops the newcomer.
  while (gDeferredEvents.count > 0) RetryDeferredGameMessages();
  for (int32_t k = 0; k < NET_DEFERRED_CAP; ++k) Deliver(1, Morale(1, gObjects[u].uniqueId, 0, 0, 20));
  Deliver(1, Morale(1, gObjects[u].uniqueId, -1, 0, 20));
  while (!gFakeNet.inbox.empty()) PollNetworkMessages();
  EXPECT_EQ(gDeferredEvents.count, NET_DEFERRED_CAP);
  gTickCount = 20;
  RetryDeferredGameMessages();
  EXPECT_EQ(gObjects[u].morale, 7);
}

std::vector<uint8_t> Bundle(uint32_t origin, const std::vector<std::vector<uint8_t>>& members) {
  std::vector<uint8_t> data;
  for (const auto& m : members) data.insert(data.end(), m.begin(), m.end());
  std::vector<uint8_t> b = MakeMessage(MSG_BUNDLE, 48 + static_cast<int32_t>(data.size()), origin);
  NetPutI(b.data(), NH_PAYLOAD_LENGTH, static_cast<int32_t>(data.size()));
  std::copy(data.begin(), data.end(), b.begin() + 48);
  return b;
}

// Nothing malformed is applied and nothing is read outside what arrived.
TEST_F(NetReceiveTest, MalformedDatagramsAreDroppedWhole) {
  StartFakeSession(2, 1);
  int32_t u = MoraleUnit();
  uint32_t id = gObjects[u].uniqueId;
  std::vector<uint8_t> good = Morale(1, id, -1);
  std::vector<std::vector<uint8_t>> bad;
  bad.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 15));  // shorter than a short form
  bad.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 40));  // header cut
  bad.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 60));  // total says 64
  {
    std::vector<uint8_t> m = good;
    NetPutI(m.data(), NH_TOTAL_SIZE, 7000);
    bad.push_back(m);
  }
  {
    std::vector<uint8_t> m = good;
    NetPutI(m.data(), NH_TOTAL_SIZE, 52);  // below the type's size
    bad.push_back(m);
  }
  {
    std::vector<uint8_t> m = good;
    NetPutI(m.data(), NH_TYPE, 77);  // not a type
    bad.push_back(m);
  }
  {
    std::vector<uint8_t> zero = good;
    NetPutI(zero.data(), NH_TOTAL_SIZE, 0);
    bad.push_back(Bundle(1, {zero, good}));  // a member of size 0 ends the walk
  }
  {
    std::vector<uint8_t> longer = good;
    NetPutI(longer.data(), NH_TOTAL_SIZE, 200);
    bad.push_back(Bundle(1, {longer}));  // a member past the bundle
  }
  {
    std::vector<uint8_t> b = Bundle(1, {good});
    NetPutI(b.data(), NH_PAYLOAD_LENGTH, 5000);  // more than arrived
    bad.push_back(b);
  }
  {
    std::vector<uint8_t> p = MakeMessage(MSG_PACKED_BUNDLE, 60, 1);
    NetPutI(p.data(), NH_PAYLOAD_LENGTH, 6000);  // past the unpack buffer
    p[48] = 0x80;
    p[49] = 10;
    bad.push_back(p);
  }
  {
    std::vector<uint8_t> p = MakeMessage(MSG_PACKED_BUNDLE, 60, 1);
    NetPutI(p.data(), NH_PAYLOAD_LENGTH, 64);
    p[48] = 0x00;  // a copy from nothing written
    p[51] = 64;
    bad.push_back(p);
  }
  {
    std::vector<uint8_t> inner = Bundle(1, {good});
    bad.push_back(Bundle(1, {inner}));  // a bundle inside a bundle is no bundle
  }
  std::vector<uint8_t> oversize(NET_MESSAGE_CAP + 1, 0);
  bad.push_back(oversize);
  for (const auto& m : bad) Deliver(1, m);
  PollNetworkMessages();
  RetryDeferredGameMessages();
  EXPECT_EQ(gObjects[u].morale, 8);
  // And the good one still works, alone and bundled.
  Deliver(1, good);
  Deliver(1, Bundle(1, {Morale(1, id, -1), Morale(1, id, -1)}));
  PollNetworkMessages();
  EXPECT_EQ(gObjects[u].morale, 5);
}

TEST_F(NetReceiveTest, OnlyTheServerSetsTheBundleBudget) {
  StartFakeSession(3, 0);
  std::vector<uint8_t> m = MakeMessage(MSG_BANDWIDTH, 56, 2);
  NetPutI(m.data(), 48, 50);
  NetPutI(m.data(), 52, 1 << 30);
  Deliver(2, m);
  PollNetworkMessages();
  EXPECT_EQ(gBundleBudget, NET_DEFAULT_BUNDLE_BUDGET) << "a client may not";
  StartFakeSession(3, 1);
  m = MakeMessage(MSG_BANDWIDTH, 56, 1);
  NetPutI(m.data(), 48, 50);
  NetPutI(m.data(), 52, 1 << 30);
  Deliver(1, m);
  PollNetworkMessages();
  EXPECT_EQ(gBundleBudget, 5120) << "the server's, kept to the table";
  EXPECT_EQ(gUnitStateRate, 50);
}

TEST_F(NetReceiveTest, AHeardTickIsRaisedOnlyWithinReason) {
  StartFakeSession(2, 0);
  RaiseHeardTick(1, 120);
  RaiseHeardTick(1, 110);
  EXPECT_EQ(gNetPlayers[1].tick, 120) << "never lowered";
  RaiseHeardTick(1, 100 + NET_TICK_LEAD_LIMIT + 1);
  EXPECT_EQ(gNetPlayers[1].tick, 120) << "a bogus huge tick is not believed";
  RaiseHeardTick(4, 130);
  RaiseHeardTick(-1, 130);  // no slot: nothing
  EXPECT_EQ(FindPlayerSlot(0), 4);
}

}  // namespace
