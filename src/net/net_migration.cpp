#include "net/net_migration.h"

#include <cstdio>
#include <cstring>

#include "net/chat_line.h"
#include "net/kept_messages.h"
#include "net/lobby_state.h"
#include "net/net_lobby.h"
#include "net/net_messages.h"
#include "net/net_receive.h"
#include "net/net_send.h"
#include "net/net_session.h"
#include "net/net_transport.h"
#include "net/net_wire.h"
#include "os/os_net.h"
#include "platform/command_line.h"
#include "platform/text/messages.h"
#include "platform/trace.h"
#include "world/alerts.h"
#include "world/world_tick.h"

char gPlayerAddresses[MAX_NET_PLAYERS][NET_ADDRESS_TEXT_SIZE];
float gPlayerRates[MAX_NET_PLAYERS];
int32_t gProbeCounts[MAX_NET_PLAYERS];
float gProbeSums[MAX_NET_PLAYERS];

namespace {

constexpr uint32_t kTakeOverGraceMs = 5000;
// A member's announcement moves a client off its server only once that
// server has said nothing for this long: well past its one-second sign of
// life at any loss a game survives, well short of the drop.
constexpr int32_t kQuietServerMs = 5000;
// A new server's announcement goes unreliably: it goes again once a second
// this many times, so a client that lost the first still hears of the change.
constexpr int32_t kAnnouncementRepeats = 5;
constexpr uint32_t kAnnouncementEveryMs = 1000;

int32_t sAnnouncementsLeft;
uint32_t sLastAnnouncement;
// Set while this client follows a server it chose itself at the old one's
// drop: what it sent again then may have reached that machine before it
// took the role and was dropped unread, so its announcement calls for
// another round.
int32_t sAwaitingAnnouncement;

void ChatNotice(const char* text) {
  AddChatLine(text, gLocalPlayerId, 0);
  gChatLineOpen = 1;
  gChatShown = 1;
}

// The first slot with a player and a known address serves next.
int32_t NextServerSlot() {
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s)
    if (gPlayerIds[s] != 0 && gPlayerAddresses[s][0] != 0) return s;
  return NET_NO_SLOT;
}

void TakeOverAsServer(int32_t mission) {
  ChatNotice(LookUpMessage("You are the new server.", 0));
  gNetMode = 1;
  gNetHost = 1;
  gSelectedMission = mission;
  int32_t own = GetOwnSlot();
  if (own < MAX_NET_PLAYERS) gNetPlayers[own].mission = mission;
  SendServerChangedMessage();
  sAnnouncementsLeft = kAnnouncementRepeats;
  sLastAnnouncement = NetNow();
  SendLobbyState();
  SendQueuedMessages();
}

bool IsQuiet(int32_t slot) {
  if (slot < 0 || slot >= MAX_NET_PLAYERS) return true;
  uint32_t t = gPlayerLastHeard[slot];
  return t != 0 && static_cast<int32_t>(NetNow() - t) > kQuietServerMs;
}

void SendKeptMessagesToNewServer() {
  // What the old server acknowledged may not have reached everyone: every
  // machine sends its own recent messages again through the new server.
  TraceEvent("network sending again %d", MarkKeptMessagesToSendAgain(NetNow()));
  SendSomeKeptMessagesAgain();
}

// The slot's player is gone; when it served, the successor (a player id of
// the table, 0: the first slot with a known address) serves next.
void LeaveSlot(int32_t slot, int32_t successor);

}  // namespace

void ResetBandwidthSamples() {
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s) ResetBandwidthSamplesOf(s);
}

void ResetBandwidthSamplesOf(int32_t slot) {
  if (slot < 0 || slot >= MAX_NET_PLAYERS) return;
  gPlayerRates[slot] = 0;
  gProbeCounts[slot] = 0;
  gProbeSums[slot] = 0;
}

void ClearPlayerAddresses() { std::memset(gPlayerAddresses, 0, sizeof gPlayerAddresses); }

int32_t FetchPlayerAddress(int32_t playerId) {
  int32_t slot = FindPlayerSlot(playerId);
  if (slot >= MAX_NET_PLAYERS) return 0;
  char text[NET_ADDRESS_TEXT_SIZE];
  if (!OsNetMemberAddress(static_cast<uint32_t>(playerId), text, sizeof text)) return 0;
  std::snprintf(gPlayerAddresses[slot], NET_ADDRESS_TEXT_SIZE, "%s", text);
  return 1;
}

void SendBandwidthProbe(int32_t value, int32_t slot) {
  if (gNetMode == 0 || slot < 0 || slot >= MAX_NET_PLAYERS || gPlayerIds[slot] == 0) return;
  BeginNetMessage(MSG_PROBE, 500, PROBE_SIZE);
  NetPutI(gNetMessage, NH_RECIPIENT, gPlayerIds[slot]);
  NetPut(gNetMessage, NET_HEADER_SIZE, NetNow());
  NetPutI(gNetMessage, NET_HEADER_SIZE + 4, value);
  NetPutI(gNetMessage, NH_TOTAL_SIZE, PROBE_SIZE);
  SendNetMessage(gNetMessage, PROBE_SIZE);
}

void AddProbeSample(int32_t slot, uint32_t sent, uint32_t now) {
  if (slot < 0 || slot >= MAX_NET_PLAYERS) return;
  int32_t ms = static_cast<int32_t>(now - sent);
  // Within the same millisecond (or from a clock that went back) there is no rate.
  if (ms <= 0) return;
  float sample = static_cast<float>(PROBE_SIZE) / (static_cast<float>(ms) * 0.001f);
  gProbeCounts[slot] += 1;
  gProbeSums[slot] += sample;
  gPlayerRates[slot] = gProbeSums[slot] / static_cast<float>(gProbeCounts[slot]);
}

void ReceiveBandwidthProbe(const uint8_t* m, int32_t size, int32_t slot) {
  if (gNetMode == 0 || m == nullptr || size < PROBE_SIZE || slot < 0 || slot >= MAX_NET_PLAYERS) return;
  if (NetGet(m, NH_RECIPIENT) != gLocalPlayerId) return;
  int32_t origin = NetGet(m, NH_ORIGIN);
  if (IsNetServer()) {
    uint32_t echo = NetGetU32(m, NET_HEADER_SIZE + 4);
    if (echo != 0) AddProbeSample(slot, echo, NetNow());
    return;
  }
  if (origin == gServerPlayerId) SendBandwidthProbe(NetGet(m, NET_HEADER_SIZE), slot);
}

void BudgetForRate(int32_t rate, int32_t* records, int32_t* budget) {
  struct Row {
    int32_t below, records, budget;
  };
  static const Row kRows[] = {{500, 10, 500}, {1024, 30, 1024}, {2048, 40, 1698}, {3072, 50, 2048}};
  for (const Row& r : kRows) {
    if (rate < r.below) {
      *records = r.records;
      *budget = r.budget;
      return;
    }
  }
  *records = 50;
  *budget = 5120;
}

void ChooseBandwidthBudget() {
  // The server's own slot is never measured: the measured clients decide.
  int32_t own = GetOwnSlot();
  int32_t lowest = -1;
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s) {
    if (gPlayerIds[s] == 0 || s == own || gProbeCounts[s] == 0) continue;
    int32_t r = static_cast<int32_t>(gPlayerRates[s]);
    if (lowest < 0 || r < lowest) lowest = r;
  }
  BudgetForRate(lowest < 0 ? 0 : lowest, &gUnitStateRate, &gBundleBudget);
  TraceEvent("network budget rate %d records %d bytes %d", lowest, gUnitStateRate, gBundleBudget);
}

void SendBandwidthSettings() {
  if (gNetMode == 0) return;
  BeginNetMessage(MSG_BANDWIDTH, 8, BANDWIDTH_SIZE);
  NetPutI(gNetMessage, NET_HEADER_SIZE, gUnitStateRate);
  NetPutI(gNetMessage, NET_HEADER_SIZE + 4, gBundleBudget);
  NetPutI(gNetMessage, NH_TOTAL_SIZE, BANDWIDTH_SIZE);
  SendNetMessage(gNetMessage, BANDWIDTH_SIZE);
}

void SendServerChangedMessage() {
  if (gNetMode == 0) return;
  BeginNetMessage(MSG_SERVER_CHANGED, 1024, SERVER_CHANGED_SIZE);
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s) {
    size_t n = strnlen(gPlayerAddresses[s], NET_ADDRESS_TEXT_SIZE - 1);
    std::memcpy(gNetMessage + NET_HEADER_SIZE + NET_ADDRESS_TEXT_SIZE * s, gPlayerAddresses[s], n);
  }
  NetPutI(gNetMessage, NH_TOTAL_SIZE, SERVER_CHANGED_SIZE);
  SendNetMessage(gNetMessage, SERVER_CHANGED_SIZE);
}

void ReceiveServerChanged(const uint8_t* m, int32_t size) {
  if (gNetMode == 0 || m == nullptr || size < SERVER_CHANGED_SIZE) return;
  int32_t author = NetGet(m, NH_ORIGIN);
  if (author == gLocalPlayerId || FindPlayerSlot(author) >= MAX_NET_PLAYERS) return;
  if (author != gServerPlayerId && !IsNetServer()) {
    // Another member took over: believed once this machine's server has
    // gone quiet (a live server keeps its role), without waiting for the
    // drop, so the survivors do not sit apart for the rest of it.
    int32_t old = FindPlayerSlot(gServerPlayerId);
    if (!IsQuiet(old)) return;
    if (old < MAX_NET_PLAYERS) {
      LeaveSlot(old, author);
    } else {
      gServerPlayerId = author;
      gNetMode = 2;
      TraceEvent("network new server %d slot %d", author, FindPlayerSlot(author));
    }
    sAwaitingAnnouncement = 0;
  } else if (author == gServerPlayerId && sAwaitingAnnouncement != 0) {
    sAwaitingAnnouncement = 0;
    SendKeptMessagesToNewServer();
  }
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s) {
    std::memcpy(gPlayerAddresses[s], m + NET_HEADER_SIZE + NET_ADDRESS_TEXT_SIZE * s, NET_ADDRESS_TEXT_SIZE - 1);
    gPlayerAddresses[s][NET_ADDRESS_TEXT_SIZE - 1] = 0;
  }
  FetchPlayerAddress(gServerPlayerId);
}

void RepeatServerAnnouncement() {
  if (sAnnouncementsLeft <= 0) return;
  if (!IsNetServer()) {
    sAnnouncementsLeft = 0;
    return;
  }
  uint32_t now = NetNow();
  if (static_cast<int32_t>(now - sLastAnnouncement) < static_cast<int32_t>(kAnnouncementEveryMs)) return;
  sLastAnnouncement = now;
  --sAnnouncementsLeft;
  SendServerChangedMessage();
}

void ForgetServerAnnouncements() {
  sAnnouncementsLeft = 0;
  sAwaitingAnnouncement = 0;
}

void HandlePlayerLeft(int32_t slot) { LeaveSlot(slot, 0); }

namespace {

void LeaveSlot(int32_t slot, int32_t successor) {
  if (slot < 0 || slot >= MAX_NET_PLAYERS || gPlayerIds[slot] == 0 || IsReleaseQuiet()) return;
  int32_t id = gPlayerIds[slot];
  TraceEvent("network peer dropped %d slot %d tick %d", id, slot, gTickCount);
  std::fprintf(stderr, "dovrak: player %d (slot %d) left the game at tick %d\n", id, slot, gTickCount);
  if (id == gLocalPlayerId) {
    std::fprintf(stderr, "dovrak: Connection Lost. Releasing Network Connections\n");
    ReleaseLostConnection();
    gPlayerIds[slot] = 0;
    gNetPlayers[slot] = NetPlayer{};
    gNetMode = 0;
    return;
  }
  ForgetChatSender(id);
  char line[CHAT_TEXT_SIZE];
  std::snprintf(line, sizeof line, "%s %s", gPlayerNames[slot], LookUpMessage("has left the game.", 0));
  ChatNotice(line);
  OsNetDropMember(static_cast<uint32_t>(id));
  bool wasServer = id == gServerPlayerId;
  int32_t mission = gNetPlayers[slot].mission;
  gPlayerIds[slot] = 0;
  gNetPlayers[slot] = NetPlayer{};
  gPlayerLastHeard[slot] = 0;
  gPlayerAddresses[slot][0] = 0;
  CountPresentPlayers();
  if (!wasServer || IsNetServer()) return;
  // Addresses the table never got are this machine's own knowledge.
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s)
    if (gPlayerIds[s] != 0 && gPlayerAddresses[s][0] == 0) FetchPlayerAddress(gPlayerIds[s]);
  int32_t next = successor != 0 ? FindPlayerSlot(successor) : NextServerSlot();
  if (next >= MAX_NET_PLAYERS) return;
  gServerPlayerId = gPlayerIds[next];
  // The first candidate always takes over while anyone is left to serve.
  if (gServerPlayerId == gLocalPlayerId) {
    TakeOverAsServer(mission);
  } else {
    gNetMode = 2;
    sAwaitingAnnouncement = successor == 0 ? 1 : 0;
    std::snprintf(line, sizeof line, "%s %s", gPlayerNames[next], LookUpMessage("is the new server.", 0));
    ChatNotice(line);
  }
  TraceEvent("network new server %d slot %d", gServerPlayerId, next);
  uint32_t later = NetNow() + kTakeOverGraceMs;
  for (uint32_t& t : gPlayerLastHeard) t = later;
  SendKeptMessagesToNewServer();
}

}  // namespace

void ElectFastestServer() {
  if (gNetMode == 0) return;
  int32_t best = NET_NO_SLOT;
  int32_t figure = 0;
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s) {
    if (gPlayerIds[s] == 0) continue;
    int32_t f = static_cast<int32_t>(gNetPlayers[s].cpu & 0xFFFFFFu);
    if (f > figure) {
      figure = f;
      best = s;
    }
  }
  if (best >= MAX_NET_PLAYERS) return;
  if (gSessionOption != 0 && CountPresentPlayers() > 2) return;
  if (gPlayerIds[best] == gServerPlayerId) return;
  char text[200];
  std::snprintf(text, sizeof text, "%s%s", LookUpMessage("Server has\nChanged To\n", 0), gPlayerNames[best]);
  PostAlert(text);
  gServerPlayerId = gPlayerIds[best];
  gNetTickInterval = 0;
  bool own = gServerPlayerId == gLocalPlayerId;
  gNetMode = own ? 1 : 2;
  gNetHost = own ? 1 : 0;
  TraceEvent("network elected server %d slot %d", gServerPlayerId, best);
}
