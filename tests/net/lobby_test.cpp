#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fake_net.h"
#include "net/chat_line.h"
#include "net/kept_messages.h"
#include "net/lobby_state.h"
#include "net/net_lobby.h"
#include "net/net_migration.h"
#include "net/net_receive.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_session.h"
#include "net/net_wire.h"
#include "platform/command_line.h"
#include "platform/memory.h"
#include "shell/screens/lobby.h"
#include "world/world_tick.h"

namespace {

class LobbyTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearChat(); }
  void TearDown() override {
    EndFakeSession();
    ClearChat();
    ClearPlayerAddresses();
    gSessionOption = 0;
  }
  // Names the players of a fake session "P1".."Pn".
  static void Name(int32_t players) {
    for (int32_t s = 0; s < players; ++s) std::snprintf(gPlayerNames[s], NET_PLAYER_NAME_SIZE, "P%d", s + 1);
  }
  // A fake session of three named members at 10.0.0.1..3, this machine in
  // slot local, at world tick 10.
  static void StartThreeMembers(int32_t local) {
    StartFakeSession(3, local);
    Name(3);
    for (int32_t s = 0; s < 3; ++s) std::snprintf(gPlayerAddresses[s], 32, "10.0.0.%d:1", s + 1);
    gTickCount = 10;
  }
  // A reliable order of this machine, sent and acknowledged by the server
  // (player 1) alone.
  static void SendOrderAckedByServer() {
    BeginNetMessage(MSG_UNIT_ORDER, 80, 128);
    AssignReliableId(gNetMessage);
    SendNetMessage(gNetMessage, 128);
    FlushOutgoingQueue();
    MarkMessageAcked(NetGetU32(gNetMessage, NH_RELIABLE_ID), 1);
  }
};

// The server's lobby state as the host would send it, from the tables.
std::vector<uint8_t> ServerState() {
  SendLobbyState();
  std::vector<uint8_t> m(gNetMessage, gNetMessage + LOBBY_STATE_SIZE);
  NetPut(m.data(), NH_DESTINATION, static_cast<uint32_t>(gLocalPlayerId));
  return m;
}

TEST_F(LobbyTest, TheServersStateReplacesEveryRecordOnAClient) {
  StartFakeSession(3, 0);
  Name(3);
  gNetPlayers[1].faction = 1;
  gNetPlayers[1].camouflage = 4;
  gNetPlayers[2].startPosition = 3;
  gNetPlayers[0].mission = 0;
  gUnitCapIndex = 2;
  gLobbyUnitCap = 150;
  std::vector<uint8_t> state = ServerState();
  // The client in slot 1 has wrong ideas of everything.
  StartFakeSession(1, 0);
  gLocalPlayerId = 2;
  gServerPlayerId = 1;
  gNetMode = 2;
  gPlayerIds[0] = 2;
  gUnitCapIndex = 0;
  NetPut(state.data(), NH_DESTINATION, 2);
  ReceiveLobbyState(state.data(), LOBBY_STATE_SIZE);
  EXPECT_EQ(gPlayerIds[0], 1);
  EXPECT_EQ(gPlayerIds[1], 2);
  EXPECT_EQ(gPlayerIds[2], 3);
  EXPECT_EQ(gNetPlayers[1].faction, 1);
  EXPECT_EQ(gNetPlayers[1].camouflage, 4);
  EXPECT_EQ(gNetPlayers[2].startPosition, 3);
  EXPECT_STREQ(gPlayerNames[2], "P3");
  EXPECT_EQ(gUnitCapIndex, 2);
  EXPECT_EQ(gLobbyUnitCap, 150);
  EXPECT_EQ(GetOwnSlot(), 1);
}

// A server's table sent before it heard this client's "ready" (or with the
// record lost on the way) leaves the client's own choice as it is; the
// server's "playing" still holds.
TEST_F(LobbyTest, AClientKeepsItsOwnReadyChoice) {
  struct Case {
    int32_t own, server, want;
  };
  const Case cases[] = {{2, 1, 2}, {1, 2, 1}, {2, 2, 2}, {2, 3, 3}, {1, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own * 10 + c.server);
    StartFakeSession(2, 0);
    Name(2);
    gNetPlayers[1].state = c.server;
    std::vector<uint8_t> state = ServerState();
    StartFakeSession(2, 1);
    gNetPlayers[1].state = c.own;
    gNetPlayers[0].state = 1;
    ReceiveLobbyState(state.data(), LOBBY_STATE_SIZE);
    EXPECT_EQ(gNetPlayers[1].state, c.want);
    EXPECT_EQ(gNetPlayers[0].state, 1) << "the others' records are the server's";
  }
}

TEST_F(LobbyTest, AServersStateWithAnyBadFieldIsRefusedWhole) {
  struct Case {
    const char* what;
    int32_t at;
    int32_t value;
  } cases[] = {
      {"side 2", LOBBY_RECORDS_AT + 32 + 12, 2},
      {"camouflage 6", LOBBY_RECORDS_AT + 16, 6},
      {"start position 5", LOBBY_RECORDS_AT + 64 + 20, 5},
      {"state 4", LOBBY_RECORDS_AT, 4},
      {"negative mission", LOBBY_RECORDS_AT + 8, -1},
      {"this machine not among the players", LOBBY_IDS_AT + 4, 9},
      {"one id twice", LOBBY_IDS_AT + 8, 1},
  };
  for (const Case& c : cases) {
    StartFakeSession(3, 0);
    std::vector<uint8_t> state = ServerState();
    NetPutI(state.data(), c.at, c.value);
    StartFakeSession(3, 1);
    gNetPlayers[2].faction = 1;
    gPlayerIds[3] = 0;
    ReceiveLobbyState(state.data(), LOBBY_STATE_SIZE);
    EXPECT_EQ(gNetPlayers[2].faction, 1) << c.what;
    EXPECT_EQ(gPlayerIds[1], 2) << c.what;
  }
  StartFakeSession(3, 0);
  std::vector<uint8_t> state = ServerState();
  state[49] = 3;  // the slider has three places
  StartFakeSession(3, 1);
  gUnitCapIndex = 1;
  ReceiveLobbyState(state.data(), LOBBY_STATE_SIZE);
  EXPECT_EQ(gUnitCapIndex, 1);
}

TEST_F(LobbyTest, AClientsRecordChangesOnlyItsOwnChoicesAndIsAnswered) {
  StartFakeSession(3, 0);
  gNetPlayers[1].startPosition = 2;
  gNetPlayers[2].camouflage = 3;
  std::vector<uint8_t> m = MakeMessage(MSG_LOBBY_STATE, LOBBY_STATE_SIZE, 2);
  NetPlayer r{};
  r.state = RECORD_PLAYING;  // the server's to set
  r.faction = 1;
  r.camouflage = 3;  // slot 2's
  r.startPosition = 4;
  EncodePlayerRecord(r, m.data() + LOBBY_RECORDS_AT);
  ReceiveLobbyState(m.data(), LOBBY_STATE_SIZE);
  EXPECT_EQ(gNetPlayers[1].faction, 1);
  EXPECT_EQ(gNetPlayers[1].state, RECORD_JOINED);
  EXPECT_EQ(gNetPlayers[1].startPosition, 2);
  EXPECT_NE(gNetPlayers[1].camouflage, 3) << "a camouflage in use is refused";
  EXPECT_EQ(CountSent(MSG_LOBBY_STATE), 2) << "the server answers both clients";
  r.state = RECORD_READY;
  r.camouflage = 5;
  EncodePlayerRecord(r, m.data() + LOBBY_RECORDS_AT);
  ReceiveLobbyState(m.data(), LOBBY_STATE_SIZE);
  EXPECT_EQ(gNetPlayers[1].state, RECORD_READY);
  EXPECT_EQ(gNetPlayers[1].camouflage, 5);
  // A client's record on a client is no one's business.
  StartFakeSession(3, 2);
  std::vector<uint8_t> other = MakeMessage(MSG_LOBBY_STATE, LOBBY_STATE_SIZE, 2);
  EncodePlayerRecord(r, other.data() + LOBBY_RECORDS_AT);
  ReceiveLobbyState(other.data(), LOBBY_STATE_SIZE);
  EXPECT_EQ(gNetPlayers[1].state, RECORD_JOINED);
}

TEST_F(LobbyTest, StartPositionsAndCamouflageAreNeverShared) {
  StartFakeSession(3, 0);
  for (int32_t s = 0; s < 3; ++s) gNetPlayers[s].startPosition = s + 1;
  EXPECT_EQ(PickStartPosition(), 4);
  gNetPlayers[0].camouflage = 0;
  gNetPlayers[1].camouflage = 5;
  gNetPlayers[2].camouflage = 5;
  // Others use 0 and 5 and the own choice is 5: the next free one, not 0.
  EXPECT_EQ(FreeCamouflageFor(2), 1);
  EXPECT_FALSE(ChooseOwnCamouflage(5)) << "slot 1 wears it";
  EXPECT_TRUE(ChooseOwnCamouflage(2));
  EXPECT_EQ(gNetPlayers[0].camouflage, 2);
  EXPECT_TRUE(ChooseOwnSide(1));
  EXPECT_FALSE(ChooseOwnSide(1)) << "already chosen";
}

TEST_F(LobbyTest, ReadyNeedsEveryPlayer) {
  StartFakeSession(3, 0);
  EXPECT_EQ(AllPlayersReady(), 0);
  for (int32_t s = 0; s < 3; ++s) gNetPlayers[s].state = RECORD_READY;
  EXPECT_EQ(AllPlayersReady(), 1);
  gNetPlayers[1].state = RECORD_JOINED;
  EXPECT_EQ(AllPlayersReady(), 0);
}

TEST_F(LobbyTest, ChatRules) {
  struct Case {
    const char* text;
    ChatEcho sender, receiver;
    int32_t taunt;
  } cases[] = {
      {"R5 hello", CHAT_HIDDEN, CHAT_HIDDEN, -1}, {"r9", CHAT_HIDDEN, CHAT_HIDDEN, -1},
      {"123", CHAT_TAUNT, CHAT_TAUNT, 123},       {"123 hello", CHAT_SHOWN, CHAT_TAUNT, 123},
      {"999", CHAT_SHOWN, CHAT_SHOWN, -1},        {"Rover", CHAT_SHOWN, CHAT_SHOWN, -1},
      {"hello", CHAT_SHOWN, CHAT_SHOWN, -1},
  };
  for (const Case& c : cases) {
    int32_t taunt = -2;
    EXPECT_EQ(ClassifyChatText(c.text, true, &taunt), c.sender) << c.text;
    EXPECT_EQ(ClassifyChatText(c.text, false, &taunt), c.receiver) << c.text;
    if (c.receiver == CHAT_TAUNT) {
      EXPECT_EQ(taunt, c.taunt) << c.text;
    }
  }
}

TEST_F(LobbyTest, APrivateLineGoesToItsPlayerOnlyWhenTheNameIsKnown) {
  StartFakeSession(3, 1);
  Name(3);
  std::snprintf(gPlayerNames[2], NET_PLAYER_NAME_SIZE, "Bob");
  SendChatEntry("<Bob>hi");
  ASSERT_EQ(CountSent(MSG_CHAT), 1);
  EXPECT_EQ(gFakeNet.sent.back().Word(NH_RECIPIENT), 3);
  EXPECT_STREQ(reinterpret_cast<const char*>(gFakeNet.sent.back().bytes.data() + 48), "hi");
  EXPECT_STREQ(gChatHistory[0], "hi");
  EXPECT_EQ(gChatRecipients[0], 3);
  SendChatEntry("<Ann>hi");
  ASSERT_EQ(CountSent(MSG_CHAT), 2);
  EXPECT_EQ(gFakeNet.sent.back().Word(NH_RECIPIENT), 0) << "nobody is Ann: the whole line to everybody";
  EXPECT_STREQ(reinterpret_cast<const char*>(gFakeNet.sent.back().bytes.data() + 48), "<Ann>hi");
  SendChatEntry("R5 hello");
  EXPECT_EQ(CountSent(MSG_CHAT), 3) << "sent, though nobody shows it";
  EXPECT_EQ(gChatWriteIndex, 2);
}

TEST_F(LobbyTest, AReceivedLineIsShownWithItsSenderAndADepartedSenderIsForgotten) {
  StartFakeSession(3, 0);
  Name(3);
  std::vector<uint8_t> m = MakeMessage(MSG_CHAT, 5168, 2);
  std::memset(m.data() + 48, 'x', 300);  // no terminator within the text
  ReceiveChatMessage(m.data(), 5168);
  EXPECT_EQ(std::strlen(gChatHistory[0]), 255u);
  EXPECT_EQ(gChatSenders[0], 2);
  EXPECT_EQ(gChatLineOpen, 1);
  SendQueuedMessages();
  EXPECT_EQ(CountSent(MSG_CHAT) + CountSent(MSG_BUNDLE) + CountSent(MSG_PACKED_BUNDLE), 1)
      << "the server passes it on to the third player";
  // Lines of a wrapped ring past the write index are cleared too.
  gChatWriteIndex = 0;
  gChatSenders[20] = 2;
  ForgetChatSender(2);
  EXPECT_EQ(gChatSenders[0], 0);
  EXPECT_EQ(gChatSenders[20], 0);
  EXPECT_EQ(ChatSenderName(7), nullptr);
  UpdateChatPanel(1, 0);  // draws without a sender: no fifth name is read
}

TEST_F(LobbyTest, WrapText) {
  struct Case {
    const char* text;
    int32_t width;
    const char* wrapped;
    int32_t lines;
  } cases[] = {
      {"hello world", 8, "hello\nworld", 2},
      {"abcdefghij", 4, "abcd\nefgh\nij", 3},
      {"ab\ncd", 4, "ab\ncd", 2},
      {"", 10, "", 1},
      {"one two three", 20, "one two three", 1},
  };
  for (const Case& c : cases) {
    char* w = WrapText(c.text, static_cast<int32_t>(std::strlen(c.text)), c.width, 0);
    EXPECT_STREQ(w, c.wrapped) << c.text;
    EXPECT_EQ(gChatWrapLines, c.lines) << c.text;
    FreeMemory(w);
  }
}

TEST_F(LobbyTest, BudgetTable) {
  struct Case {
    int32_t rate, records, budget;
  } cases[] = {{499, 10, 500},   {500, 30, 1024},  {1023, 30, 1024}, {1024, 40, 1698}, {1500, 40, 1698},
               {2047, 40, 1698}, {2048, 50, 2048}, {3071, 50, 2048}, {3072, 50, 5120}};
  for (const Case& c : cases) {
    int32_t records = 0, budget = 0;
    BudgetForRate(c.rate, &records, &budget);
    EXPECT_EQ(records, c.records) << c.rate;
    EXPECT_EQ(budget, c.budget) << c.rate;
  }
  // The server's own slot is never measured: the clients decide.
  StartFakeSession(3, 0);
  ResetBandwidthSamples();
  AddProbeSample(1, 1000, 1100);  // 5480 bytes a second
  AddProbeSample(2, 1000, 1300);  // 1826
  ChooseBandwidthBudget();
  EXPECT_EQ(gUnitStateRate, 40);
  EXPECT_EQ(gBundleBudget, 1698);
  AddProbeSample(1, 1000, 1000);
  EXPECT_EQ(gProbeCounts[1], 1) << "an answer within the same millisecond adds no sample";
  ResetBandwidthSamples();
  ChooseBandwidthBudget();
  EXPECT_EQ(gBundleBudget, 500) << "no measured client: the first row";
}

TEST_F(LobbyTest, TheProbeIsEchoedAndMeasured) {
  StartFakeSession(2, 1);
  std::vector<uint8_t> probe = MakeMessage(MSG_PROBE, PROBE_SIZE, 1);
  NetPutI(probe.data(), NH_RECIPIENT, 2);
  NetPut(probe.data(), 48, 777);
  ReceiveBandwidthProbe(probe.data(), PROBE_SIZE, 0);
  ASSERT_EQ(CountSent(MSG_PROBE), 1);
  EXPECT_EQ(gFakeNet.sent.back().Word(52), 777) << "the answer echoes the server's time";
  StartFakeSession(2, 0);
  ResetBandwidthSamples();
  std::vector<uint8_t> answer = MakeMessage(MSG_PROBE, PROBE_SIZE, 2);
  NetPutI(answer.data(), NH_RECIPIENT, 1);
  NetPut(answer.data(), 52, gFakeNet.now - 200);
  ReceiveBandwidthProbe(answer.data(), PROBE_SIZE, 1);
  EXPECT_EQ(gProbeCounts[1], 1);
  EXPECT_NEAR(gPlayerRates[1], 2740.0f, 1.0f);
}

TEST_F(LobbyTest, TheFirstPlayerWithAnAddressTakesOverFromADepartedServer) {
  for (int32_t local : {1, 2}) {
    StartFakeSession(3, local);
    Name(3);
    for (int32_t s = 0; s < 3; ++s) std::snprintf(gPlayerAddresses[s], 32, "10.0.0.%d:1", s + 1);
    HandlePlayerLeft(0);
    EXPECT_EQ(gServerPlayerId, 2) << local;
    EXPECT_EQ(gNetMode, local == 1 ? 1 : 2) << local;
    int32_t last = (gChatWriteIndex + CHAT_LINES - 1) % CHAT_LINES;
    EXPECT_EQ(std::string(gChatHistory[last]), local == 1 ? "You are the new server." : "P2 is the new server.");
    EXPECT_EQ(std::string(gChatHistory[0]), "P1 has left the game.");
    if (local == 1) {
      EXPECT_EQ(CountSent(MSG_SERVER_CHANGED), 1);
    }
    ClearChat();
  }
  // A player whose address is unknown is passed over.
  StartFakeSession(3, 2);
  ClearPlayerAddresses();
  gPlayerAddresses[2][0] = '1';
  HandlePlayerLeft(0);
  EXPECT_EQ(gServerPlayerId, 3);
  EXPECT_EQ(gNetMode, 1);
}

// The member after the dead server times it out first and announces itself;
// a client still waiting out its own drop goes over at once, with its recent
// messages, once its server has gone quiet. A live server keeps its clients,
// and an announcement relayed, forged (no member) or from no player of the
// table moves nobody.
TEST_F(LobbyTest, AClientFollowsAMembersAnnouncementOnceItsServerIsQuiet) {
  struct Case {
    const char* what;
    uint32_t sender, origin;
    uint32_t quietMs;
    int32_t server;
  } cases[] = {
      {"the member after a quiet server", 2, 2, 6000, 2},
      {"while the server still talks", 2, 2, 3000, 1},
      {"relayed by the old server", 1, 2, 6000, 1},
      {"sent by the new server for another", 2, 4, 6000, 1},
      {"from no member of the session", 9, 9, 6000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartThreeMembers(2);
    SendOrderAckedByServer();
    gPlayerLastHeard[0] = gFakeNet.now;
    gPlayerLastHeard[1] = gFakeNet.now;
    gFakeNet.now += c.quietMs;
    gFakeNet.sent.clear();
    std::vector<uint8_t> m = MakeMessage(MSG_SERVER_CHANGED, SERVER_CHANGED_SIZE, c.origin, 10);
    Deliver(c.sender, m);
    PollNetworkMessages();
    FlushOutgoingQueue();
    EXPECT_EQ(gServerPlayerId, c.server);
    EXPECT_EQ(gNetMode, 2);
    EXPECT_EQ(gPlayerIds[0], c.server == 1 ? 1 : 0) << "the old server is dropped when the client moves";
    EXPECT_EQ(MessagesSentTo(2, MSG_UNIT_ORDER).size(), c.server == 2 ? 1u : 0u)
        << "the order the old server acknowledged goes to the new one";
    EndFakeSession();
  }
}

// A client that dropped the silent server itself follows the next member at
// once, which may not have dropped it yet and so throws away what came before
// it served: its announcement, repeated for a few seconds, brings the
// client's recent messages again.
TEST_F(LobbyTest, TheNewServersAnnouncementBringsTheRecentMessagesAgain) {
  StartThreeMembers(1);
  HandlePlayerLeft(0);
  ASSERT_EQ(gNetMode, 1);
  FlushOutgoingQueue();
  gFakeNet.sent.clear();
  for (int32_t k = 0; k < 8; ++k) {
    gFakeNet.now += 1000;
    CheckPlayerTimeouts();
  }
  EXPECT_EQ(MessagesSentTo(3, MSG_SERVER_CHANGED).size(), 5u) << "five more announcements, one a second";
  EndFakeSession();

  StartThreeMembers(2);
  SendOrderAckedByServer();
  HandlePlayerLeft(0);
  ASSERT_EQ(gServerPlayerId, 2);
  FlushOutgoingQueue();
  gFakeNet.sent.clear();
  for (int32_t k = 0; k < 2; ++k) {
    Deliver(2, MakeMessage(MSG_SERVER_CHANGED, SERVER_CHANGED_SIZE, 2, 10));
    PollNetworkMessages();
    FlushOutgoingQueue();
  }
  EXPECT_EQ(MessagesSentTo(2, MSG_UNIT_ORDER).size(), 1u) << "once, at the first announcement";
  EndFakeSession();
}

// The old server acknowledged a client's order and died before its relay
// got through: after the server change every machine sends its own recent
// messages again, a client to the new server, the new server to every player
// left; what is older than the kept time and the lobby's messages are not.
TEST_F(LobbyTest, AfterAServerChangeEachMachineSendsItsRecentMessagesAgain) {
  struct Case {
    int32_t local;
    std::vector<uint32_t> to;
  } cases[] = {{2, {2}}, {1, {3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.local);
    StartThreeMembers(c.local);
    FlushOutgoingQueue();
    std::vector<uint32_t> ids;
    for (uint32_t ago : {NET_KEPT_MS + 1000, 3000u}) {
      uint32_t now = gFakeNet.now;
      gFakeNet.now -= ago;
      BeginNetMessage(MSG_UNIT_ORDER, 80, 128);
      AssignReliableId(gNetMessage);
      ids.push_back(NetGetU32(gNetMessage, NH_RELIABLE_ID));
      SendNetMessage(gNetMessage, 128);
      gFakeNet.now = now;
    }
    BeginNetMessage(MSG_CHAT, 80, 128);
    AssignReliableId(gNetMessage);
    SendNetMessage(gNetMessage, 128);
    FlushOutgoingQueue();
    for (uint32_t id : ids) MarkMessageAcked(id, 1);
    gFakeNet.now += 1100;
    ResendUnackedMessages();  // the acknowledged copies leave the resend list
    FlushOutgoingQueue();
    gFakeNet.sent.clear();
    HandlePlayerLeft(0);
    FlushOutgoingQueue();
    std::vector<uint32_t> to;
    for (uint32_t d = 1; d <= 3; ++d) {
      for (const std::vector<uint8_t>& m : MessagesSentTo(d, MSG_UNIT_ORDER)) {
        to.push_back(d);
        EXPECT_EQ(NetGetU32(m.data(), NH_RELIABLE_ID), ids[1]) << "the recent one only, under its own id";
      }
      EXPECT_TRUE(MessagesSentTo(d, MSG_CHAT).empty());
    }
    EXPECT_EQ(to, c.to);
    EndFakeSession();
  }
}

TEST_F(LobbyTest, BackToTheLobbyTheLastGamesMessagesAndPhasesAreGone) {
  StartFakeSession(3, 1);
  Name(3);
  for (int32_t s = 0; s < 3; ++s) {
    gNetPlayers[s].phase = 3;
    gNetPlayers[s].tick = 900;
    gNetPlayers[s].state = RECORD_PLAYING;
  }
  for (int32_t i = 0; i < 5; ++i) Deliver(1, MakeMessage(MSG_CHAT, 5168, 1, 900));
  PrepareNetworkSession(1);
  EXPECT_TRUE(gFakeNet.inbox.empty()) << "dropped unread";
  EXPECT_EQ(gChatWriteIndex, 0);
  for (int32_t s = 0; s < 3; ++s) {
    EXPECT_EQ(gNetPlayers[s].phase, 0) << s;
    EXPECT_EQ(gNetPlayers[s].tick, 0) << s;
    EXPECT_EQ(gPlayerIds[s], s + 1) << "the players stay";
  }
  EXPECT_STREQ(gPlayerNames[2], "P3");
}

TEST_F(LobbyTest, TheFastestMachineIsElected) {
  StartFakeSession(3, 0);
  Name(3);
  gNetPlayers[0].cpu = 300;
  gNetPlayers[1].cpu = (2u << 24) | 500;
  gNetPlayers[2].cpu = 500;
  ElectFastestServer();
  EXPECT_EQ(gServerPlayerId, 2) << "the first of equal figures";
  EXPECT_EQ(gNetMode, 2);
  StartFakeSession(3, 0);
  gSessionOption = 1;
  gNetPlayers[1].cpu = 900;
  ElectFastestServer();
  EXPECT_EQ(gServerPlayerId, 1) << "-S games of three elect nobody";
  gSessionOption = 0;
  StartFakeSession(2, 0);
  ElectFastestServer();
  EXPECT_EQ(gServerPlayerId, 1) << "no figure above 0: nothing changes";
}

}  // namespace
