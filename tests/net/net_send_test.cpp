#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "fake_net.h"
#include "net/lz.h"
#include "net/net_lists.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_wire.h"
#include "os/os_events.h"
#include "platform/input.h"
#include "world/world_tick.h"

namespace {

void SetBackspace(bool down) {
  OsResetEventsForTest();
  OsSetFocusForTest(1);
  gAppActive = 1;
  if (down) {
    OsPostEvent(OsEvent{OS_EVENT_KEY_DOWN, 8, 0, 0, 0, 0});
    DispatchMessages();
  }
}

class NetSendTest : public ::testing::Test {
 protected:
  void SetUp() override { gTickCount = 100; }
  void TearDown() override {
    EndFakeSession();
    gTickCount = 0;
  }
  // A queued-type message of the size in gNetMessage, as a sender makes it.
  void Make(int32_t type, int32_t size, uint32_t recipient = 0) {
    BeginNetMessage(type, size - 48, size);
    NetPut(gNetMessage, NH_RECIPIENT, recipient);
  }
  // A reliable one of them, numbered and handed to the send path.
  void SendReliable(int32_t type, int32_t size) {
    Make(type, size);
    AssignReliableId(gNetMessage);
    SendNetMessage(gNetMessage, size);
  }
  static std::set<uint32_t> Destinations() {
    std::set<uint32_t> to;
    for (const FakeDatagram& d : gFakeNet.sent) to.insert(d.to);
    return to;
  }
};

struct RouteCase {
  const char* name;
  int32_t localSlot;  // 0 server
  int32_t type;
  uint32_t origin;    // 0: the local player
  uint32_t recipient;
  std::vector<int32_t> ids;  // slot ids, 0 free
  std::set<uint32_t> expect;
};

TEST_F(NetSendTest, RoutesEveryCopyByRoleOriginRecipientAndSlots) {
  const RouteCase cases[] = {
      {"server to every other player", 0, MSG_UNIT_ORDER, 0, 0, {1, 2, 3, 4}, {2, 3, 4}},
      {"never to a free slot", 0, MSG_UNIT_ORDER, 0, 0, {1, 0, 3, 0}, {3}},
      {"never back to the author", 0, MSG_UNIT_ORDER, 3, 0, {1, 2, 3, 4}, {2, 4}},
      {"a private line only to its addressee", 0, MSG_CHAT, 2, 4, {1, 2, 3, 4}, {4}},
      {"a tick ignores the recipient word", 0, MSG_TICK, 0, 0, {1, 2, 3}, {2, 3}},
      {"a client sends only to the server", 2, MSG_UNIT_ORDER, 0, 0, {1, 2, 3, 4}, {1}},
      {"a client's private line goes to the server", 2, MSG_CHAT, 0, 4, {1, 2, 3, 4}, {1}},
      {"a client's tick goes to the server", 1, MSG_TICK, 0, 0, {1, 2}, {1}},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartFakeSession(4, c.localSlot);
    for (int32_t s = 0; s < 4; ++s) gPlayerIds[s] = s < static_cast<int32_t>(c.ids.size()) ? c.ids[static_cast<size_t>(s)] : 0;
    int32_t size = c.type == MSG_TICK ? 16 : c.type == MSG_CHAT ? 5168 : 128;
    if (c.type == MSG_TICK) {
      BeginShortMessage(MSG_TICK, 100);
      if (c.origin != 0) NetPut(gShortMessage, NH_ORIGIN, c.origin);
      SendNetMessage(gShortMessage, 16);
    } else {
      Make(c.type, size, c.recipient);
      if (c.origin != 0) NetPut(gNetMessage, NH_ORIGIN, c.origin);
      SendNetMessage(gNetMessage, size);
      FlushOutgoingQueue();
    }
    EXPECT_EQ(Destinations(), c.expect);
    for (const FakeDatagram& d : gFakeNet.sent) EXPECT_EQ(d.Word(NH_DESTINATION), static_cast<int32_t>(d.to));
  }
}

TEST_F(NetSendTest, AShortMessageIsNeverWrittenPastItsSixteenBytes) {
  StartFakeSession(2, 0);
  uint8_t record[48];
  std::memset(record, 0xAB, sizeof record);
  BeginShortMessage(MSG_PHASE, 3);
  std::memcpy(record, gShortMessage, 16);
  SendNetMessage(record, 16);
  for (int32_t i = 16; i < 48; ++i) EXPECT_EQ(record[i], 0xAB) << i;
  ASSERT_EQ(gFakeNet.sent.size(), 1u);
  EXPECT_EQ(gFakeNet.sent[0].bytes.size(), 16u);
}

// A copy whose size plus the gathered bytes reaches the budget exactly does
// not join, and ends the gathering for that player; it goes out singly.
TEST_F(NetSendTest, TheBundleBudgetIsAStrictBoundAndEndsTheGathering) {
  StartFakeSession(2, 0);
  gBundleBudget = 500;
  for (int32_t size : {200, 200, 100, 56}) {
    Make(MSG_OBJECT_REMOVED, size);
    SendNetMessage(gNetMessage, size);
  }
  FlushOutgoingQueue();
  ASSERT_EQ(gFakeNet.sent.size(), 3u);
  const FakeDatagram& bundle = gFakeNet.sent[0];
  EXPECT_TRUE(bundle.Type() == MSG_BUNDLE || bundle.Type() == MSG_PACKED_BUNDLE);
  EXPECT_EQ(bundle.Word(NH_PAYLOAD_LENGTH), 400);
  EXPECT_EQ(gFakeNet.sent[1].bytes.size(), 100u);
  EXPECT_EQ(gFakeNet.sent[2].bytes.size(), 56u) << "later copies do not join either";
}

TEST_F(NetSendTest, ABundleIsPackedOnlyWhenThatIsSmallerAndNotWithBackspaceHeld) {
  StartFakeSession(2, 0);
  for (int32_t k = 0; k < 5; ++k) {
    Make(MSG_OBJECT_REMOVED, 56);
    SendNetMessage(gNetMessage, 56);
  }
  FlushOutgoingQueue();
  ASSERT_EQ(gFakeNet.sent.size(), 1u);
  EXPECT_EQ(gFakeNet.sent[0].Type(), MSG_PACKED_BUNDLE);
  EXPECT_EQ(gFakeNet.sent[0].Word(NH_PAYLOAD_LENGTH), 280);
  EXPECT_LT(gFakeNet.sent[0].bytes.size(), 280u + 48u);
  uint8_t unpacked[280];
  const std::vector<uint8_t>& b = gFakeNet.sent[0].bytes;
  EXPECT_EQ(LzDecompress(b.data() + 48, static_cast<int32_t>(b.size()) - 48, unpacked, 280), 280);
  EXPECT_EQ(NetGet(unpacked, NH_TYPE), MSG_OBJECT_REMOVED);
  EXPECT_EQ(NetGet(unpacked + 224, NH_TOTAL_SIZE), 56);

  gFakeNet.sent.clear();
  SetBackspace(true);
  for (int32_t k = 0; k < 5; ++k) {
    Make(MSG_OBJECT_REMOVED, 56);
    SendNetMessage(gNetMessage, 56);
  }
  FlushOutgoingQueue();
  SetBackspace(false);
  ASSERT_EQ(gFakeNet.sent.size(), 1u);
  EXPECT_EQ(gFakeNet.sent[0].Type(), MSG_BUNDLE);
  EXPECT_EQ(gFakeNet.sent[0].bytes.size(), 48u + 280u);

  // One message of random-looking bytes does not pack: it goes as type 22.
  gFakeNet.sent.clear();
  Make(MSG_OBJECT_CREATED, 108);
  for (int32_t i = 48; i < 108; ++i) gNetMessage[i] = static_cast<uint8_t>(i * 73 + 11);
  SendNetMessage(gNetMessage, 108);
  FlushOutgoingQueue();
  ASSERT_EQ(gFakeNet.sent.size(), 1u);
  EXPECT_EQ(gFakeNet.sent[0].Type(), MSG_BUNDLE);
}

TEST_F(NetSendTest, ReliableIdsNameTheAuthorsSlotFromTickFourOn) {
  StartFakeSession(4, 2);
  gTickCount = 3;
  Make(MSG_DAMAGE, 84);
  AssignReliableId(gNetMessage);
  EXPECT_EQ(NetGetU32(gNetMessage, NH_RELIABLE_ID), 0u) << "nothing is reliable before tick 4";
  gTickCount = 4;
  AssignReliableId(gNetMessage);
  EXPECT_EQ(NetGetU32(gNetMessage, NH_RELIABLE_ID), (1u << 26) | 1u);
  gReliableCounter = 0xFFFFFF;
  AssignReliableId(gNetMessage);
  EXPECT_EQ(NetGetU32(gNetMessage, NH_RELIABLE_ID), (1u << 26) | 1u) << "the counter skips 0";
}

// Sent at 0 s and never acknowledged: resent a second apart, NET_MAX_RESENDS
// times (past the 20 s in which a silent player is dropped), then dropped.
// An acknowledged copy leaves at the next pass.
TEST_F(NetSendTest, AnUnacknowledgedMessageIsResentASecondApartUntilItsLimitThenDropped) {
  StartFakeSession(2, 1);
  gTickCount = 10;
  FlushOutgoingQueue();  // first sends carry the time of the latest flush
  Make(MSG_DAMAGE, 84);
  AssignReliableId(gNetMessage);
  uint32_t id = NetGetU32(gNetMessage, NH_RELIABLE_ID);
  SendNetMessage(gNetMessage, 84);
  FlushOutgoingQueue();
  ASSERT_EQ(gResendList.count, 1);
  std::vector<uint32_t> resentAt;
  uint32_t start = gFakeNet.now;
  for (int32_t ms = 0; ms <= 1000 * (NET_MAX_RESENDS + 3); ms += 50) {
    gFakeNet.now = start + static_cast<uint32_t>(ms);
    size_t before = gFakeNet.sent.size();
    ResendUnackedMessages();
    FlushOutgoingQueue();
    for (size_t k = before; k < gFakeNet.sent.size(); ++k) {
      const FakeDatagram& d = gFakeNet.sent[k];
      // A lone message in a flush goes inside a bundle; the resend shows by its count.
      resentAt.push_back(static_cast<uint32_t>(ms));
      EXPECT_EQ(d.to, 1u);
    }
  }
  ASSERT_EQ(resentAt.size(), static_cast<size_t>(NET_MAX_RESENDS));
  EXPECT_GT(NET_MAX_RESENDS, 20) << "an order outlives the 20 s before a silent host is dropped";
  for (size_t k = 0; k < resentAt.size(); ++k) {
    EXPECT_GE(resentAt[k], 1000u * (k + 1));
    EXPECT_LT(resentAt[k], 1000u * (k + 1) + 100);
  }
  EXPECT_EQ(gResendList.count, 0) << "dropped after the last resend";

  // Acknowledged by the server: gone at the next pass, never resent.
  Make(MSG_DAMAGE, 84);
  AssignReliableId(gNetMessage);
  id = NetGetU32(gNetMessage, NH_RELIABLE_ID);
  SendNetMessage(gNetMessage, 84);
  FlushOutgoingQueue();
  gFakeNet.sent.clear();
  MarkMessageAcked(id, 2);  // not by the destination: no effect
  MarkMessageAcked(id, 1);
  gFakeNet.now += 5000;
  ResendUnackedMessages();
  FlushOutgoingQueue();
  EXPECT_TRUE(gFakeNet.sent.empty());
  EXPECT_EQ(gResendList.count, 0);
}

// The server dies with a client's order unacknowledged: once the server is
// dropped and another machine serves, the resend goes to the new server
// (which relays it); a new server whose own message was meant for the old
// one sends it to every player left.
TEST_F(NetSendTest, AnOrderForAServerThatLeftGoesToTheNewServer) {
  struct Case {
    int32_t local;
    std::vector<uint32_t> to;
  } cases[] = {{2, {2}}, {1, {3}}};
  for (const Case& c : cases) {
    StartFakeSession(3, c.local);
    gTickCount = 10;
    FlushOutgoingQueue();
    SendReliable(MSG_UNIT_ORDER, 128);
    FlushOutgoingQueue();
    ASSERT_EQ(gResendList.count, 1);
    gPlayerIds[0] = 0;  // the host is gone; slot 1's machine (id 2) serves
    gServerPlayerId = 2;
    gNetMode = c.local == 1 ? 1 : 2;
    gFakeNet.sent.clear();
    gFakeNet.now += 1100;
    ResendUnackedMessages();
    FlushOutgoingQueue();
    std::vector<uint32_t> to;
    for (const FakeDatagram& d : gFakeNet.sent) to.push_back(d.to);
    EXPECT_EQ(to, c.to) << "machine of slot " << c.local;
    EndFakeSession();
  }
}

TEST_F(NetSendTest, OneResendPassStopsOnceItsBytesWereResent) {
  StartFakeSession(2, 1);
  gTickCount = 10;
  // The messages one pass resends: 84 bytes each until the budget is
  // reached or passed; six more wait for the next pass.
  const int32_t perPass = (NET_RESEND_BYTES_PER_PASS + 83) / 84;
  const int32_t total = perPass + 6;
  for (int32_t k = 0; k < total; ++k) {
    SendReliable(MSG_DAMAGE, 84);
  }
  FlushOutgoingQueue();
  ASSERT_EQ(gResendList.count, total);
  gFakeNet.now += 1500;
  int32_t queued = gOutgoingQueue.count;
  ResendUnackedMessages();
  EXPECT_EQ(gOutgoingQueue.count - queued, perPass) << "84 x perPass >= the budget ends the pass";
  EXPECT_EQ(gResendList.count, 6);
}

// A backlog of copies still unanswered after their first resend (a player
// silent for seconds, a server change) outgrows a pass's budget: a message
// lost for the first time goes out at the next pass all the same, and the
// backlog's tries take what the budget leaves.
TEST_F(NetSendTest, AFirstLossIsResentAheadOfABacklogOfLaterTries) {
  StartFakeSession(2, 1);
  gTickCount = 10;
  FlushOutgoingQueue();
  const int32_t perPass = (NET_RESEND_BYTES_PER_PASS + 83) / 84;
  const int32_t backlog = 3 * perPass;
  for (int32_t k = 0; k < backlog; ++k) {
    SendReliable(MSG_DAMAGE, 84);
  }
  FlushOutgoingQueue();
  auto allTried = [] {
    for (int32_t n = gResendList.head; n != NET_NO_NODE; n = gNetNodes[n].next)
      if (NetGet(gNetNodes[n].bytes, NH_SEND_COUNT) == 0) return false;
    return true;
  };
  for (int32_t pass = 0; pass < 10 && !allTried(); ++pass) {
    gFakeNet.now += 1100;
    ResendUnackedMessages();
    FlushOutgoingQueue();
  }
  ASSERT_TRUE(allTried());
  ASSERT_EQ(gResendList.count, backlog) << "nobody acknowledged the backlog";
  gFakeNet.now += 10;
  FlushOutgoingQueue();
  Make(MSG_DAMAGE, 84);
  AssignReliableId(gNetMessage);
  const uint32_t fresh = NetGetU32(gNetMessage, NH_RELIABLE_ID);
  SendNetMessage(gNetMessage, 84);
  FlushOutgoingQueue();  // lost on the way
  for (int32_t pass = 0; pass < 2; ++pass) {
    gFakeNet.sent.clear();
    gFakeNet.now += 1100;
    ResendUnackedMessages();
    FlushOutgoingQueue();
    std::vector<uint32_t> resent;
    for (const auto& m : MessagesSentTo(1, MSG_DAMAGE)) resent.push_back(NetGetU32(m.data(), NH_RELIABLE_ID));
    EXPECT_LE(resent.size(), static_cast<size_t>(perPass)) << "the budget still bounds a pass";
    if (pass == 0) {
      EXPECT_NE(std::find(resent.begin(), resent.end(), fresh), resent.end()) << "the new loss waited behind the backlog";
      EXPECT_EQ(resent.size(), static_cast<size_t>(perPass)) << "the backlog takes what is left";
    } else {
      EXPECT_EQ(std::find(resent.begin(), resent.end(), fresh), resent.end()) << "a second apart";
    }
  }
}

// A copy queued for a player who leaves before the flush is not sent to that
// player, at the flush or at the next pass: a client's copy for a server
// that left goes to the new server at the pass.
TEST_F(NetSendTest, ACopyQueuedForAPlayerWhoLeftIsNeverSentToIt) {
  struct Case {
    int32_t local;         // slot of this machine
    int32_t leaving;       // slot of the player who leaves
    uint32_t sentAtFlush;  // the one player the flush sends to (0: none)
    uint32_t sentAtPass;   // the one player the next pass sends to (0: not asked)
  } cases[] = {{0, 2, 2, 0}, {2, 0, 0, 2}};
  for (const Case& c : cases) {
    StartFakeSession(3, c.local);
    gTickCount = 10;
    FlushOutgoingQueue();
    SendReliable(MSG_UNIT_ORDER, 128);
    const uint32_t gone = static_cast<uint32_t>(gPlayerIds[c.leaving]);
    gPlayerIds[c.leaving] = 0;
    if (c.leaving == 0) {
      gServerPlayerId = 2;  // slot 1's machine serves
    }
    FlushOutgoingQueue();
    for (const FakeDatagram& d : gFakeNet.sent) EXPECT_NE(d.to, gone) << "machine of slot " << c.local;
    EXPECT_EQ(Destinations(), c.sentAtFlush ? std::set<uint32_t>{c.sentAtFlush} : std::set<uint32_t>{})
        << "machine of slot " << c.local;
    gFakeNet.sent.clear();
    gFakeNet.now += 1100;
    ResendUnackedMessages();
    FlushOutgoingQueue();
    for (const FakeDatagram& d : gFakeNet.sent) EXPECT_NE(d.to, gone) << "machine of slot " << c.local;
    if (c.sentAtPass != 0) {
      EXPECT_EQ(Destinations(), std::set<uint32_t>{c.sentAtPass}) << "machine of slot " << c.local;
    }
    EndFakeSession();
  }
}

// A new server working out a burst of blasts sends more reliable messages in
// one tick than the message pool holds copies of: none of them is lost.
// Each player acknowledges what reaches it, and the copies that found no node
// go out again from the kept store as the pool has room.
TEST_F(NetSendTest, ABurstPastTheMessagePoolLosesNoneOfTheOwnReliableMessages) {
  StartFakeSession(4, 0);
  gTickCount = 10;
  FlushOutgoingQueue();
  std::set<uint32_t> ids;
  for (int32_t k = 0; k < 1000; ++k) {
    Make(MSG_DAMAGE, 84);
    AssignReliableId(gNetMessage);
    ids.insert(NetGetU32(gNetMessage, NH_RELIABLE_ID));
    SendNetMessage(gNetMessage, 84);
  }
  FlushOutgoingQueue();
  std::set<uint32_t> got[5];
  size_t seen = 0;
  for (int32_t pass = 0; pass < 100; ++pass) {
    for (uint32_t to = 2; to <= 4; ++to)
      for (const auto& m : MessagesSentTo(to, MSG_DAMAGE)) {
        uint32_t id = NetGetU32(m.data(), NH_RELIABLE_ID);
        got[to].insert(id);
        MarkMessageAcked(id, to);
      }
    if (gFakeNet.sent.size() == seen && pass > 0) break;
    seen = gFakeNet.sent.size();
    gFakeNet.now += 1000;
    ResendUnackedMessages();
    FlushOutgoingQueue();
  }
  for (uint32_t to = 2; to <= 4; ++to) EXPECT_EQ(got[to], ids) << "player " << to;
  EXPECT_EQ(gResendList.count, 0) << "every copy acknowledged gave its node back";
  EXPECT_EQ(FreeNetNodeCount(), NET_NODE_COUNT);
}

// On the server a client's acknowledgement marks only the copy sent to that client.
TEST_F(NetSendTest, AnAcknowledgementMarksOnlyTheCopyForItsSender) {
  StartFakeSession(3, 0);
  gTickCount = 10;
  Make(MSG_DAMAGE, 84);
  AssignReliableId(gNetMessage);
  uint32_t id = NetGetU32(gNetMessage, NH_RELIABLE_ID);
  SendNetMessage(gNetMessage, 84);
  FlushOutgoingQueue();
  ASSERT_EQ(gResendList.count, 2);
  MarkMessageAcked(id, 3);
  gFakeNet.sent.clear();
  gFakeNet.now += 1500;
  ResendUnackedMessages();
  FlushOutgoingQueue();
  ASSERT_EQ(gFakeNet.sent.size(), 1u);
  EXPECT_EQ(gFakeNet.sent[0].to, 2u);
}

TEST_F(NetSendTest, TheDuplicateRingForgetsTheOldestIdAfter1024Newer) {
  StartFakeSession(2, 0);
  EXPECT_EQ(IsDuplicateMessageId(77), 0);
  EXPECT_EQ(IsDuplicateMessageId(77), 1);
  for (uint32_t k = 0; k < 1023; ++k) IsDuplicateMessageId(1000 + k);
  EXPECT_EQ(IsDuplicateMessageId(77), 1) << "1023 newer ids: still held";
  IsDuplicateMessageId(5000);
  EXPECT_EQ(IsDuplicateMessageId(77), 0) << "the 1024th newer id pushed it out";
}

TEST_F(NetSendTest, EachAuthorsNumbersAreRememberedInTheirOwnWindow) {
  StartFakeSession(3, 0);
  const uint32_t slot1 = 1u << 25, slot2 = 1u << 26;
  struct Step {
    const char* what;
    uint32_t origin, id;
    int32_t repeat;
  };
  const Step steps[] = {
      {"a first number", 2, slot1 | 100, 0},
      {"the same again", 2, slot1 | 100, 1},
      {"a later one", 2, slot1 | 101, 0},
      {"an earlier one not seen yet", 2, slot1 | 50, 0},
      {"that one again", 2, slot1 | 50, 1},
      {"a jump ahead", 2, slot1 | 3000, 0},
      {"a number the jump passed over", 2, slot1 | 2000, 0},
      {"still known after the jump", 2, slot1 | 101, 1},
      {"another author's numbers count apart", 3, slot2 | 100, 0},
      {"an id with another slot's bit", 2, slot2 | 100, 0},
      {"again: the ring decides, not the window", 2, slot2 | 100, 0},
      {"far ahead empties the window", 2, slot1 | 20000, 0},
      {"what was known before is beyond the window now", 2, slot1 | 3000, 0},
  };
  for (const Step& s : steps) EXPECT_EQ(IsRepeatFromAuthor(s.origin, s.id), s.repeat) << s.what;
  // A new player in the slot starts its own numbering.
  gPlayerIds[1] = 7;
  EXPECT_EQ(IsRepeatFromAuthor(7, slot1 | 100), 0);
  EXPECT_EQ(IsRepeatFromAuthor(7, slot1 | 100), 1);
  // The session's reset forgets every window.
  ResetNetSendState();
  EXPECT_EQ(IsRepeatFromAuthor(7, slot1 | 100), 0);
}

TEST_F(NetSendTest, ABusyTransportDoesNotHangTheSender) {
  StartFakeSession(2, 0);
  gFakeNet.busyAnswers = 1000000;
  BeginShortMessage(MSG_TICK, 5);
  SendNetMessage(gShortMessage, 16);
  EXPECT_TRUE(gFakeNet.sent.empty());
  EXPECT_LT(gFakeNet.busyAnswers, 1000000);
  gFakeNet.busyAnswers = 3;
  SendNetMessage(gShortMessage, 16);
  EXPECT_EQ(gFakeNet.sent.size(), 1u) << "a few busy answers, then it goes";
}

TEST_F(NetSendTest, ABandwidthBudgetIsKeptToTheTable) {
  const int32_t cases[][2] = {{-5, 500}, {0, 500}, {500, 500}, {1023, 500}, {1024, 1024}, {1698, 1698},
                              {2047, 1698}, {2048, 2048}, {5120, 5120}, {1 << 30, 5120}};
  for (const auto& c : cases) EXPECT_EQ(ClampBundleBudget(c[0]), c[1]) << c[0];
  EXPECT_EQ(ClampUnitStateRate(-1), 10);
  EXPECT_EQ(ClampUnitStateRate(40), 40);
  EXPECT_EQ(ClampUnitStateRate(900), 50);
}

}  // namespace
