#include "net/net_send.h"

#include <cstring>

#include "net/kept_messages.h"
#include "net/lz.h"
#include "net/net_lists.h"
#include "net/net_messages.h"
#include "net/net_services.h"
#include "net/net_transport.h"
#include "net/net_wire.h"
#include "platform/input.h"
#include "world/world_tick.h"

int32_t gBundleBudget = NET_DEFAULT_BUNDLE_BUDGET;
int32_t gUnitStateRate = 10;
uint32_t gReliableCounter;
int32_t gResending;
uint32_t gLastResendTime;
uint32_t gFlushTime;
int32_t gNetSendCount;
uint32_t gRecentReliableIds[NET_RECENT_IDS];
int32_t gRecentReliableIndex;

namespace {

struct AuthorWindow {
  uint32_t author;   // the player whose numbers these are (0: none yet)
  uint32_t highest;  // the highest number seen
  uint64_t seen[NET_SENDER_WINDOW / 64];
  uint64_t relayed[NET_SENDER_WINDOW / 64];  // on a server: sent on to the others
};
AuthorWindow sAuthorWindows[MAX_NET_PLAYERS];

struct LastReport {
  uint32_t unit;
  uint32_t reliableId;
};
LastReport sLastReports[NET_REPORT_KINDS][NET_REPORT_SLOTS];
// The slot is the top ten bits of a multiplicative hash of the id.
static_assert(NET_REPORT_SLOTS == 1 << 10);

constexpr uint32_t kCountMask = 0xFFFFFFu;

void MarkSeen(AuthorWindow& w, uint32_t count) { w.seen[(count % NET_SENDER_WINDOW) / 64] |= 1ull << (count % 64); }
bool WasSeen(const AuthorWindow& w, uint32_t count) {
  return (w.seen[(count % NET_SENDER_WINDOW) / 64] >> (count % 64) & 1u) != 0;
}
void ClearCount(AuthorWindow& w, uint32_t c) {
  w.seen[(c % NET_SENDER_WINDOW) / 64] &= ~(1ull << (c % 64));
  w.relayed[(c % NET_SENDER_WINDOW) / 64] &= ~(1ull << (c % 64));
}

}  // namespace

namespace {

uint8_t sBundle[NET_HEADER_SIZE + NET_BUNDLE_CAP];
uint8_t sPacked[LzWorstCase(NET_BUNDLE_CAP)];

constexpr int32_t kBudgets[] = {500, 1024, 1698, 2048, 5120};

uint32_t Local() { return static_cast<uint32_t>(gLocalPlayerId); }

// A reliable message of this machine's own that found no node (on the queue
// or the resend list) is not lost: its kept copy goes out again once the
// pool has room. Others' messages and the lobby's are not kept.
void KeepForLater(const uint8_t* m) {
  uint32_t id = NetGetU32(m, NH_RELIABLE_ID);
  if (id == 0 || id == 0xFFFFFFFFu || NetGetU32(m, NH_ORIGIN) != Local() || IsLobbyMessageType(NetGet(m, NH_TYPE))) return;
  SendKeptMessageAgainLater(id);
}


bool IsPlayer(uint32_t id) {
  if (id == 0) return false;
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s)
    if (static_cast<uint32_t>(gPlayerIds[s]) == id) return true;
  return false;
}

// The copy for destination d on the server: never to a free slot, to this
// machine or back to the author, and only to the recipient when one is named.
bool ServerSendsTo(uint32_t d, int32_t type, uint32_t origin, const uint8_t* m) {
  if (d == 0 || d == Local() || d == origin) return false;
  if (type == MSG_TICK || type == MSG_LEAVING || type == MSG_PHASE) return true;
  uint32_t recipient = NetGetU32(m, NH_RECIPIENT);
  return recipient == 0 || recipient == d;
}

void Deliver(uint8_t* m, int32_t size, uint32_t d, int32_t type) {
  NetPut(m, NH_DESTINATION, d);
  if (IsSentAtOnce(type)) {
    SendRawMessage(Local(), d, m, size);
  } else {
    NetPutI(m, NH_TOTAL_SIZE, size);
    QueueOutgoingMessage(m);
  }
}

void SendSingly(int32_t node) {
  uint8_t* m = gNetNodes[node].bytes;
  int32_t size = gNetNodes[node].size >= NET_HEADER_SIZE ? NetGet(m, NH_TOTAL_SIZE) : 0;
  if (size <= 0 || size > gNetNodes[node].size) return;
  int32_t type = NetGet(m, NH_TYPE);
  if (NetGetU32(m, NH_RELIABLE_ID) != 0 && !IsShortFormType(type)) AddToResendList(m);
  // A player who left between the queueing and the flush gets nothing: a
  // reliable copy waits on the resend list, whose pass hands it to the new
  // server or gives it up.
  const uint32_t d = NetGetU32(m, NH_DESTINATION);
  if (IsPlayer(d) || d == static_cast<uint32_t>(gServerPlayerId)) SendRawMessage(Local(), d, m, size);
}

int32_t BuildBundleFor(uint32_t d, int32_t budget) {
  int32_t g = 0;
  for (int32_t n = gOutgoingQueue.head; n != NET_NO_NODE; n = gNetNodes[n].next) {
    uint8_t* m = gNetNodes[n].bytes;
    int32_t size = NetGet(m, NH_TOTAL_SIZE);
    // The first copy that does not fit ends the gathering for this player.
    if (size + g >= budget) break;
    int32_t type = NetGet(m, NH_TYPE);
    if (IsShortFormType(type) || size <= 0 || size > gNetNodes[n].size || NetGetU32(m, NH_DESTINATION) != d) continue;
    std::memcpy(sBundle + NET_HEADER_SIZE + g, m, static_cast<size_t>(size));
    NetPut(sBundle + NET_HEADER_SIZE + g, NH_LINK, 0);
    if (NetGetU32(m, NH_RELIABLE_ID) != 0) AddToResendList(m);
    g += size;
    NetPutI(m, NH_TOTAL_SIZE, 0);
  }
  return g;
}

}  // namespace

int32_t ClampBundleBudget(int32_t value) {
  int32_t chosen = kBudgets[0];
  for (int32_t b : kBudgets)
    if (value >= b) chosen = b;
  return chosen;
}

int32_t ClampUnitStateRate(int32_t value) { return value < 10 ? 10 : value > 50 ? 50 : value; }

void ResetNetSendState() {
  gBundleBudget = NET_DEFAULT_BUNDLE_BUDGET;
  gUnitStateRate = 10;
  gReliableCounter = 0;
  gResending = 0;
  gLastResendTime = 0;
  gFlushTime = 0;
  std::memset(gRecentReliableIds, 0, sizeof gRecentReliableIds);
  gRecentReliableIndex = 0;
  std::memset(sAuthorWindows, 0, sizeof sAuthorWindows);
  std::memset(sLastReports, 0, sizeof sLastReports);
  ForgetKeptMessages();
}

bool IsLobbyMessageType(int32_t type) {
  return type == MSG_CHAT || type == MSG_LOBBY_STATE || type == MSG_PLAYER_NAME || type == MSG_GAME_OPTIONS;
}

bool IsNetServer() { return gNetMode != 0 && gLocalPlayerId != 0 && gLocalPlayerId == gServerPlayerId; }

void SendNetMessage(uint8_t* m, int32_t size) {
  if (gNetMode == 0 || m == nullptr || size < NET_SHORT_SIZE || size > NET_MESSAGE_CAP) return;
  int32_t type = NetGet(m, NH_TYPE);
  bool atOnce = IsSentAtOnce(type);
  // Queued messages and bundles are whole messages with a size word.
  if (!atOnce && size < NET_HEADER_SIZE) return;
  if (atOnce && !IsShortFormType(type) && size < NET_HEADER_SIZE) return;
  if (!gResending && !IsShortFormType(type)) {
    NetPutI(m, NH_SEND_COUNT, 0);
    NetPut(m, NH_SEND_TIME, gFlushTime);
    if (NetGetU32(m, NH_RELIABLE_ID) != 0 && NetGetU32(m, NH_ORIGIN) == Local() && !IsLobbyMessageType(type))
      KeepOwnMessage(m, size, NetNow());
  }
  uint32_t server = static_cast<uint32_t>(gServerPlayerId);
  if (!IsNetServer()) {
    ++gNetSendCount;
    if (server != 0) Deliver(m, size, server, type);
    return;
  }
  uint32_t origin = NetGetU32(m, NH_ORIGIN);
  if (gResending) {
    uint32_t d = NetGetU32(m, NH_DESTINATION);
    if (IsPlayer(d) && ServerSendsTo(d, type, origin, m)) {
      NetPutI(m, NH_TOTAL_SIZE, size);
      QueueOutgoingMessage(m);
    }
    return;
  }
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s) {
    uint32_t d = static_cast<uint32_t>(gPlayerIds[s]);
    if (!ServerSendsTo(d, type, origin, m)) continue;
    ++gNetSendCount;
    Deliver(m, size, d, type);
  }
}

void RelayIfServer(uint8_t* m, int32_t size) {
  if (gNetMode == 1 && IsNetServer()) SendNetMessage(m, size);
}

void QueueOutgoingMessage(const uint8_t* m) {
  if (gNetMode == 0 || m == nullptr) return;
  int32_t size = NetGet(m, NH_TOTAL_SIZE);
  if (size < NET_HEADER_SIZE || size > NET_MESSAGE_CAP) return;
  // A burst (a new server working out every blast of the shells the others
  // fired while it was silent) can queue hundreds of copies in one tick. The
  // queue leaves early when the pool runs low: a sent copy gives its node
  // back, or takes one on the resend list instead of two.
  if (FreeNetNodeCount() < NET_NODE_LOW_WATER && gOutgoingQueue.head != NET_NO_NODE) FlushOutgoingQueue();
  if (!AppendNetCopy(gOutgoingQueue, m, size)) KeepForLater(m);
}

int32_t SendRawMessage(uint32_t from, uint32_t to, uint8_t* m, int32_t size) {
  if (m == nullptr || size < 1) return 2;
  if (size >= NET_SHORT_SIZE) NetPut(m, NH_DESTINATION, to);
  if (size >= NET_HEADER_SIZE) NetPut(m, NH_LINK, 0);
  const NetTransport& t = GetNetTransport();
  int32_t result = 1;
  // A transport that stays busy does not hang the game: the datagram is lost
  // like any other, and a reliable one is resent.
  for (int32_t tries = 0; tries < NET_BUSY_RETRIES && result == 1; ++tries) result = t.sendTo(from, to, m, size);
  return result == 1 ? 0 : result;
}

void FreeOutgoingQueue() { FreeNetList(gOutgoingQueue); }

void SendQueuedMessages() {
  for (int32_t n = DetachNetList(gOutgoingQueue); n != NET_NO_NODE;) {
    SendSingly(n);
    n = FreeNetNode(n);
  }
}

void FlushOutgoingQueue() {
  if (gNetMode == 0) return;
  gFlushTime = NetNow();
  if (gOutgoingQueue.head == NET_NO_NODE) return;
  BundleQueuedMessages();
  SendQueuedMessages();
}

int32_t BundleQueuedMessages() {
  int32_t sent = 0;
  // A budget from a peer never reaches past the bundle buffers.
  int32_t budget = gBundleBudget < 1 ? 1 : gBundleBudget > NET_BUNDLE_CAP ? NET_BUNDLE_CAP : gBundleBudget;
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s) {
    uint32_t d = static_cast<uint32_t>(gPlayerIds[s]);
    if (d == 0 || d == Local()) continue;
    int32_t g = BuildBundleFor(d, budget);
    if (g <= 0) continue;
    std::memset(sBundle, 0, NET_HEADER_SIZE);
    NetPutI(sBundle, NH_TYPE, MSG_BUNDLE);
    NetPut(sBundle, NH_ORIGIN, Local());
    NetPut(sBundle, NH_DESTINATION, d);
    NetPutI(sBundle, NH_PAYLOAD_LENGTH, g);
    NetPut(sBundle, NH_SEND_TIME, NetNow());
    int32_t total = NET_HEADER_SIZE + g;
    if (!IsKeyDown(VK_BACK)) {
      int32_t p = LzCompress(sBundle + NET_HEADER_SIZE, sPacked, g);
      if (p < g) {
        NetPutI(sBundle, NH_TYPE, MSG_PACKED_BUNDLE);
        std::memcpy(sBundle + NET_HEADER_SIZE, sPacked, static_cast<size_t>(p));
        total = NET_HEADER_SIZE + p;
      }
    }
    NetPutI(sBundle, NH_TOTAL_SIZE, total);
    SendRawMessage(Local(), d, sBundle, total);
    sent += total;
  }
  return sent;
}

void AssignReliableId(uint8_t* m) {
  if (m == nullptr) return;
  int32_t slot = FindPlayerSlot(gLocalPlayerId);
  if (gTickCount < 4 || slot >= MAX_NET_PLAYERS) {
    NetPut(m, NH_RELIABLE_ID, 0);
    return;
  }
  gReliableCounter = (gReliableCounter + 1) & 0xFFFFFFu;
  if (gReliableCounter == 0) gReliableCounter = 1;
  NetPut(m, NH_RELIABLE_ID, (1u << (24 + slot)) | gReliableCounter);
}

void AddToResendList(const uint8_t* m) {
  if (gNetMode == 0 || m == nullptr) return;
  int32_t size = NetGet(m, NH_TOTAL_SIZE);
  if (size < NET_HEADER_SIZE || size > NET_MESSAGE_CAP) return;
  if (!AppendNetCopy(gResendList, m, size)) KeepForLater(m);
}

void MarkMessageAcked(uint32_t id, uint32_t acknowledgedBy) {
  if (gNetMode == 0 || id == 0) return;
  // The copy gives its node back at once: left for the next resend pass, a
  // second's acknowledged copies of a busy server would fill the pool.
  for (int32_t n = gResendList.head, previous = NET_NO_NODE; n != NET_NO_NODE; previous = n, n = gNetNodes[n].next) {
    const uint8_t* m = gNetNodes[n].bytes;
    if (NetGetU32(m, NH_RELIABLE_ID) == id && NetGetU32(m, NH_DESTINATION) == acknowledgedBy) {
      FreeNetNodeAfter(gResendList, previous);
      return;
    }
  }
}

int32_t NetworkWorkPending() {
  if (gNetMode == 0) return 0;
  if (KeptMessagesMarked() || gDeferredEvents.head != NET_NO_NODE) return 1;
  for (int32_t n = gResendList.head; n != NET_NO_NODE; n = gNetNodes[n].next)
    if (NetGetU32(gNetNodes[n].bytes, NH_RELIABLE_ID) != 0xFFFFFFFFu) return 1;
  return 0;
}

namespace {

// One copy of the resend pass: given up, left for a later pass (moved to the
// resend list) or sent again; answers the bytes it resent.
int32_t ResendOrKeep(int32_t n, uint32_t now, bool budgetLeft) {
  uint8_t* m = gNetNodes[n].bytes;
  int32_t count = NetGet(m, NH_SEND_COUNT);
  uint32_t id = NetGetU32(m, NH_RELIABLE_ID);
  // A reliable message is given up once acknowledged, once its destination
  // has left the game, or after NET_MAX_RESENDS tries. A client's copy for a
  // server that is gone goes to the new server, which relays it (the
  // receivers drop what they already had).
  const uint32_t destination = NetGetU32(m, NH_DESTINATION);
  const bool gone = !IsPlayer(destination);
  if (id == 0xFFFFFFFFu || count >= NET_MAX_RESENDS || (gone && gServerPlayerId == 0)) {
    FreeNetNode(n);
    return 0;
  }
  if (gone && IsNetServer()) {
    // This machine became the server with its own message still meant for
    // the old one: it goes to every player now, as a first copy does.
    if (NetGetU32(m, NH_ORIGIN) == Local()) SendNetMessage(m, NetGet(m, NH_TOTAL_SIZE));
    FreeNetNode(n);
    return 0;
  }
  uint32_t sent = NetGetU32(m, NH_SEND_TIME);
  if (static_cast<int32_t>(now - sent) < NET_RESEND_INTERVAL_MS || !budgetLeft) {
    MoveNetNode(n, gResendList);
    return 0;
  }
  NetPutI(m, NH_SEND_COUNT, count + 1);
  NetPut(m, NH_SEND_TIME, now);
  // The server addresses the resend to the copy's destination; a client's
  // resend keeps its recipient, so the server relays it like the first copy.
  if (IsNetServer()) NetPut(m, NH_RECIPIENT, NetGetU32(m, NH_DESTINATION));
  int32_t size = NetGet(m, NH_TOTAL_SIZE);
  gResending = 1;
  SendNetMessage(m, size);
  gResending = 0;
  FreeNetNode(n);
  return size;
}

}  // namespace

void ResendUnackedMessages() {
  if (gNetMode == 0 || (gResendList.head == NET_NO_NODE && !KeptMessagesMarked())) return;
  uint32_t now = NetNow();
  if (static_cast<int32_t>(now - gLastResendTime) < NET_RESEND_INTERVAL_MS) return;
  gLastResendTime = now;
  // What a server change left to be sent again goes out a part at a time.
  SendSomeKeptMessagesAgain();
  // The copies lost for the first time go before the later tries of a
  // backlog (a player silent for seconds, a server change): walked in the
  // list's order, a new loss waited behind every copy still unanswered,
  // pass after pass, while the backlog kept the budget. The tries of the
  // backlog take what the budget leaves, oldest first.
  int32_t resent = 0;
  NetList later{NET_NO_NODE, NET_NO_NODE, 0};
  for (int32_t n = DetachNetList(gResendList); n != NET_NO_NODE;) {
    const int32_t next = gNetNodes[n].next;
    if (NetGet(gNetNodes[n].bytes, NH_SEND_COUNT) == 0 && resent < NET_RESEND_BYTES_PER_PASS)
      resent += ResendOrKeep(n, now, true);
    else
      MoveNetNode(n, later);
    n = next;
  }
  // The first walk left its untried copies on the resend list ahead of the
  // backlog: they stay ahead of it for the next pass.
  for (int32_t n = DetachNetList(later); n != NET_NO_NODE;) {
    const int32_t next = gNetNodes[n].next;
    resent += ResendOrKeep(n, now, resent < NET_RESEND_BYTES_PER_PASS);
    n = next;
  }
}

void ClearResendList() {
  FreeNetList(gResendList);
  FreeOutgoingQueue();
  ForgetKeptMessages();
}

int32_t IsRepeatFromAuthor(uint32_t origin, uint32_t id) {
  int32_t slot = FindPlayerSlot(origin);
  if (slot >= MAX_NET_PLAYERS || (id >> 24) != (1u << slot)) return 0;
  uint32_t count = id & kCountMask;
  AuthorWindow& w = sAuthorWindows[slot];
  if (w.author != origin) {
    // A new player in the slot numbers from its own start.
    std::memset(&w, 0, sizeof w);
    w.author = origin;
    w.highest = count;
    MarkSeen(w, count);
    return 0;
  }
  uint32_t behind = (w.highest - count) & kCountMask;
  if (behind == 0) return 1;
  if (behind < kCountMask / 2) {
    if (behind >= static_cast<uint32_t>(NET_SENDER_WINDOW)) return 0;
    if (WasSeen(w, count)) return 1;
    MarkSeen(w, count);
    return 0;
  }
  // Ahead: the numbers passed over leave the window unseen.
  uint32_t ahead = (count - w.highest) & kCountMask;
  if (ahead >= static_cast<uint32_t>(NET_SENDER_WINDOW)) {
    std::memset(w.seen, 0, sizeof w.seen);
    std::memset(w.relayed, 0, sizeof w.relayed);
  } else {
    for (uint32_t k = 1; k <= ahead; ++k) ClearCount(w, (w.highest + k) & kCountMask);
  }
  w.highest = count;
  MarkSeen(w, count);
  return 0;
}

int32_t IsSupersededReport(uint32_t unitId, uint32_t reliableId, int32_t kind) {
  if (unitId == 0 || reliableId == 0 || kind < 0 || kind >= NET_REPORT_KINDS) return 0;
  LastReport& e = sLastReports[kind][(unitId * 2654435761u) >> 22];
  if (e.unit == unitId && (e.reliableId & ~kCountMask) == (reliableId & ~kCountMask)) {
    uint32_t behind = ((e.reliableId & kCountMask) - (reliableId & kCountMask)) & kCountMask;
    if (behind != 0 && behind < kCountMask / 2) return 1;
  }
  e.unit = unitId;
  e.reliableId = reliableId;
  return 0;
}

int32_t IsDuplicateMessageId(uint32_t id) {
  for (uint32_t seen : gRecentReliableIds)
    if (seen == id) return 1;
  gRecentReliableIndex = (gRecentReliableIndex + 1) % NET_RECENT_IDS;
  gRecentReliableIds[gRecentReliableIndex] = id;
  return 0;
}

int32_t TakeRelayTurn(uint32_t origin, uint32_t id, int32_t duplicate) {
  int32_t slot = FindPlayerSlot(origin);
  if (slot < 0 || slot >= MAX_NET_PLAYERS || (id >> 24) != (1u << slot)) return duplicate ? 0 : 1;
  AuthorWindow& w = sAuthorWindows[slot];
  uint32_t count = id & kCountMask;
  uint32_t behind = (w.highest - count) & kCountMask;
  if (w.author != origin || behind >= static_cast<uint32_t>(NET_SENDER_WINDOW)) return duplicate ? 0 : 1;
  uint64_t& word = w.relayed[(count % NET_SENDER_WINDOW) / 64];
  const uint64_t bit = 1ull << (count % 64);
  if ((word & bit) != 0) return 0;
  word |= bit;
  return 1;
}
