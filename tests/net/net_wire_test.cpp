/*
 * Runs every message sender against the type table, then checks what a client answers and stores
 * when messages come in. A sender's bytes go out at once or wait in the outgoing queue, reach
 * gFakeNet.sent as datagrams, and are split back into single messages before their header words
 * are compared. The session, the clock and the objects are globals, so a fake session must be
 * started before anything is sent or delivered. Queued messages show up only after
 * FlushOutgoingQueue, delivered ones take effect only in PollNetworkMessages.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../world/order_world.h"
#include "fake_net.h"
#include "net/lz.h"
#include "net/net_events.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/group_order.h"
#include "net/net_wire.h"
#include "net/unit_state_batch.h"
#include "world/orders/order_codes.h"
#include "world/paths/waypoint_lists.h"

namespace {

struct Sent {
  std::vector<uint8_t> bytes;
  // True when the message came out of a bundle, which is how the table test tells the queued path
  // from the at-once path.
  bool bundled;
};

// Every message that left: at-once ones as they are, queued ones out of their bundles.
std::vector<Sent> Unbundled() {
  std::vector<Sent> out;
  for (const FakeDatagram& d : gFakeNet.sent) {
    int32_t type = d.Type();
    if (type != MSG_BUNDLE && type != MSG_PACKED_BUNDLE) {
      out.push_back(Sent{d.bytes, false});
      continue;
    }
    // For a packed bundle this word holds the unpacked length, so it sizes the buffer before
    // decompression and is also the result LzDecompress must return.
    int32_t length = d.Word(NH_PAYLOAD_LENGTH);
    std::vector<uint8_t> data(static_cast<size_t>(length));
    if (type == MSG_BUNDLE) {
      std::copy(d.bytes.begin() + 48, d.bytes.begin() + 48 + length, data.begin());
    } else {
      EXPECT_EQ(LzDecompress(d.bytes.data() + 48, static_cast<int32_t>(d.bytes.size()) - 48, data.data(), length),
                length);
    }
    // Messages lie back to back, each beginning with a 48-byte header; a tail too short for a
    // header ends the walk.
    for (size_t at = 0; at + 48 <= data.size();) {
      int32_t total = NetGet(data.data() + at, NH_TOTAL_SIZE);
      // A total below the header size cannot be a message, and a zero would keep the walk at the
      // same place for ever.
      if (total < 48) break;
      out.push_back(Sent{std::vector<uint8_t>(data.begin() + static_cast<long>(at),
                                              data.begin() + static_cast<long>(at) + total),
                         true});
      at += static_cast<size_t>(total);
    }
  }
  return out;
}

class NetWireTest : public OrderWorld {
 protected:
  void TearDown() override {
    EndFakeSession();
    OrderWorld::TearDown();
  }
};

struct SenderCase {
  const char* name;
  int32_t type;
  int32_t size;
  // Both arguments are indexes into gObjects: an own tank and one of the other side. Senders that
  // need neither ignore them.
  std::function<void(int32_t unit, int32_t other)> send;
};

// Each sender's message against the type table: its size, declared length,
// path (at once or bundled), and the header words every peer reads.
TEST_F(NetWireTest, EverySendersMessageMatchesTheTypeTable) {
  // Two points as x, y pairs. The path case captures the array by reference, so it has to live as
  // long as the case list.
  int32_t path[4] = {10, 20, 30, 40};
  std::vector<SenderCase> cases = {
      {"tick", MSG_TICK, 16, [](int32_t, int32_t) { SendTickMessage(200); }},
      {"leaving", MSG_LEAVING, 16, [](int32_t, int32_t) { SendLeavingMessage(); }},
      {"phase", MSG_PHASE, 16, [](int32_t, int32_t) { SendPhaseMessage(3); }},
      {"name", MSG_PLAYER_NAME, 200, [](int32_t, int32_t) { SendPlayerNameMessage(0); }},
      {"removal", MSG_OBJECT_REMOVED, 56,
       [](int32_t u, int32_t) { SendObjectRemovedMessage(static_cast<int32_t>(gObjects[u].uniqueId)); }},
      {"creation", MSG_OBJECT_CREATED, 108,
       [](int32_t u, int32_t) { SendObjectCreatedMessage(1, 500.0f, 500.0f, 0, 0, u, 1); }},
      {"order", MSG_UNIT_ORDER, 128, [](int32_t u, int32_t) { SendUnitOrderMessage(u, 900, 900, 0, ORDER_MOVE); }},
      {"order with a route", MSG_UNIT_ORDER, 256,
       [](int32_t u, int32_t) {
         // The words after the two points are zero. The value StoreRouteInRing returns travels in
         // the place of the x coordinate, and the same order type then takes 256 bytes instead of
         // 128.
         int32_t route[WAYPOINT_LIST_WORDS] = {100, 100, 200, 200};
         int32_t n = StoreRouteInRing(route);
         SendUnitOrderMessage(u, n, 0, 0, ORDER_PATROL);
       }},
      {"damage", MSG_DAMAGE, 84, [](int32_t u, int32_t o) { SendDamageMessage(u, 10, 0, 0, o, 5, 6); }},
      {"package", MSG_PACKAGE_SPAWNED, 96, [](int32_t, int32_t) { SendPackageSpawnedMessage(1, 5, 6, 0); }},
      {"unit state", MSG_UNIT_STATE, 124, [](int32_t u, int32_t) { SendUnitStateMessage(u); }},
      {"engagement", MSG_ENGAGE_TARGET, 128, [](int32_t u, int32_t) { SendEngageTargetMessage(u); }},
      {"morale", MSG_MORALE_CHANGE, 64, [](int32_t u, int32_t) { SendMoraleChangeMessage(u, -2); }},
      {"fire events", MSG_FIRE_EVENTS, 52 + 2 * 36,
       [](int32_t u, int32_t o) {
         QueueFireEvent(u, o, 0);
         QueueFireEvent(u, o, 1);
         FlushFireEvents();
       }},
      {"kill near", MSG_KILL_NEAR, 64, [](int32_t u, int32_t) { SendKillObjectsNearMessage(u, 1, 2, 100); }},
      {"runway", MSG_RUNWAY_RESERVED, 64, [](int32_t u, int32_t o) { SendRunwayReservationMessage(u, o); }},
      {"id replaced", MSG_ID_REPLACED, 60, [](int32_t, int32_t) { SendIdReplacedMessage(5, 6); }},
      {"statistics", MSG_STATISTICS, 128, [](int32_t, int32_t) { SendStatisticsMessage(); }},
      {"spotted", MSG_UNIT_SPOTTED, 56, [](int32_t u, int32_t) { SendUnitSpottedMessage(u); }},
      {"path", MSG_PATH, 56 + 8 * 2, [&path](int32_t, int32_t) { SendPathMessage(path, 2, 0); }},
      {"weapon fired", MSG_WEAPON_FIRED, 72, [](int32_t u, int32_t) { SendWeaponFiredMessage(u); }},
      {"victory", MSG_VICTORY, 52, [](int32_t, int32_t) { SendVictoryMessage(); }},
      {"state batch", MSG_STATE_BATCH, 52 + 44 * 2,
       [](int32_t u, int32_t o) {
         PackUnitState(&gUnitStateBatch[0], u);
         PackUnitState(&gUnitStateBatch[1], o);
         gUnitStateCount = 2;
         SendUnitStateBatch();
       }},
      // Common point and target: six words and three per unit.
      {"group order", MSG_GROUP_ORDER, 48 + 4 * (6 + 3 * 2),
       [](int32_t u, int32_t o) {
         // Appending adds to the current count, so it starts from zero; two units give 6 + 3 * 2 =
         // 12 words, 96 bytes with the header.
         gGroupOrderUnitCount = 0;
         gGroupOrderMode = ORDER_MOVE;
         gGroupOrderX = 700;
         gGroupOrderY = 800;
         gGroupOrderTarget = -1;
         AppendGroupOrderUnit(gObjects[u].uniqueId, 0, 0, 0);
         AppendGroupOrderUnit(gObjects[o].uniqueId, 0, 0, 0);
         SendGroupOrderMessage();
       }},
      {"supply counter", MSG_SUPPLY_COUNTER, 60, [](int32_t u, int32_t) { SendSupplyCounterMessage(u, 0); }},
  };
  for (const SenderCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetObjects();
    StartFakeSession(2, 0);
    gFakeNet.clockStep = 5;
    gTickCount = 200;
    // A first send carries the time of the latest flush, so one is made under this session's clock
    // before the sender runs.
    FlushOutgoingQueue();
    int32_t u = Unit(tank);
    int32_t other = Unit(tank, 600.0f, 600.0f, SIDE_OTHER);
    gObjects[u].target = other;
    c.send(u, other);
    // At-once messages have already left by now; the queued ones leave here.
    FlushOutgoingQueue();
    std::vector<Sent> sent = Unbundled();
    // The session has one other player, so one call must give one copy; the checks below read
    // sent[0].
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<uint8_t>& m = sent[0].bytes;
    const NetTypeInfo* t = GetNetTypeInfo(c.type);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(NetGet(m.data(), NH_TYPE), c.type);
    EXPECT_EQ(static_cast<int32_t>(m.size()), c.size);
    EXPECT_EQ(sent[0].bundled, t->atOnce == 0);
    EXPECT_EQ(NetGet(m.data(), NH_ORIGIN), 1);
    EXPECT_EQ(NetGet(m.data(), NH_DESTINATION), 2);
    // A phase message carries its phase number in the tick word, here the 3 passed to the sender
    // and not the game tick.
    if (c.type == MSG_PHASE) {
      EXPECT_EQ(NetGet(m.data(), NH_TICK), 3);
    } else if (c.type == MSG_TICK) {
      EXPECT_EQ(NetGet(m.data(), NH_TICK), 200);
    } else {
      EXPECT_EQ(NetGet(m.data(), NH_TICK), 200);
    }
    // The 16-byte forms end before the remaining header words, so reading those would run past the
    // vector.
    if (m.size() < 48) continue;
    int32_t declared = NetGet(m.data(), NH_PAYLOAD_LENGTH);
    // The three variable-length types declare what they really carry. Fire events count only the
    // records, 2 * 36 = 72, without the 4 bytes in front of them, while the state batch includes
    // its 4: 4 + 88 = 92.
    if (c.type == MSG_FIRE_EVENTS) {
      EXPECT_EQ(declared, 72);
    } else if (c.type == MSG_PATH) {
      EXPECT_EQ(declared, 8 + 16);
    } else if (c.type == MSG_STATE_BATCH) {
      EXPECT_EQ(declared, 4 + 44 * 2);
    } else {
      // Both order cases compare with the same table value, so the declared length does not grow
      // with the route.
      EXPECT_EQ(declared, t->declared);
    }
    EXPECT_EQ(NetGet(m.data(), NH_TOTAL_SIZE), c.size);
    EXPECT_EQ(NetGet(m.data(), NH_LINK), 0) << "list links never travel";
    // This depends on the tick of 200: before tick 4 no message gets a reliable id.
    EXPECT_EQ(NetGetU32(m.data(), NH_RELIABLE_ID) != 0, t->reliable != 0);
  }
}

TEST_F(NetWireTest, AnAcknowledgementIsThirtySixBytesSentAtOnce) {
  StartFakeSession(2, 1);
  gTickCount = 50;
  int32_t u = Unit(tank);
  // The id is made of the author's slot bit, 1 << 24 for slot 0, and the number 3 below it.
  std::vector<uint8_t> m = MakeMessage(MSG_UNIT_SPOTTED, 56, 1, 50, (1u << 24) | 3);
  NetPut(m.data(), 48, gObjects[u].uniqueId);
  Deliver(1, m);
  // No flush follows, so an acknowledgement left in the queue would fail the next check.
  PollNetworkMessages();
  ASSERT_EQ(gFakeNet.sent.size(), 1u);
  const FakeDatagram& a = gFakeNet.sent[0];
  EXPECT_EQ(a.bytes.size(), 36u);
  EXPECT_EQ(a.Type(), MSG_ACK);
  EXPECT_EQ(a.Word(NH_TICK), 50);
  EXPECT_EQ(a.Word(NH_ORIGIN), 2);
  EXPECT_EQ(a.Word(NH_DESTINATION), 1);
  EXPECT_EQ(a.Word(NH_RECIPIENT), 1);
  EXPECT_EQ(a.Word(NH_ACKED_ID), static_cast<int32_t>((1u << 24) | 3));
  // The acknowledgement has no reliable id of its own, so it is not itself acknowledged.
  EXPECT_EQ(a.Word(NH_RELIABLE_ID), 0);
  EXPECT_EQ(gObjects[u].detonationTicks, 120) << "spotted";
}

TEST_F(NetWireTest, TheShortFormsDecodeFromSixteenBytes) {
  StartFakeSession(2, 1);
  Deliver(1, MakeMessage(MSG_TICK, 16, 1, 321));
  Deliver(1, MakeMessage(MSG_PHASE, 16, 1, 2));
  PollNetworkMessages();
  EXPECT_EQ(gNetPlayers[0].tick, 321);
  EXPECT_EQ(gNetPlayers[0].phase, 2);
  // Delivered after the checks above because it frees the slot of player 1, which they read.
  Deliver(1, MakeMessage(MSG_LEAVING, 16, 1, 400));
  PollNetworkMessages();
  EXPECT_EQ(gPlayerIds[0], 0);
}

}  // namespace
