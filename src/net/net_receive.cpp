#include "net/net_receive.h"

#include <cstdio>
#include <cstring>

#include "net/lz.h"
#include "net/net_events.h"
#include "net/net_lists.h"
#include "net/net_messages.h"
#include "net/net_lobby.h"
#include "net/net_send.h"
#include "net/net_session.h"
#include "net/net_transport.h"
#include "net/net_wire.h"
#include "os/os_net.h"
#include "platform/profile_timers.h"
#include "units/statistics.h"
#include "world/world_tick.h"

uint32_t gPlayerLastHeard[MAX_NET_PLAYERS];
int32_t gLobbyStateReceived;
int32_t gRetryingDeferred;
int32_t gPlayerStatsReceived[MAX_NET_PLAYERS];

namespace {

uint8_t sRaw[NET_MESSAGE_CAP];
uint8_t sReceived[NET_MESSAGE_CAP];
uint8_t sUnpacked[NET_BUNDLE_CAP];
uint8_t sEvent[NET_MESSAGE_CAP];
uint8_t sAck[NET_HEADER_SIZE];

uint32_t Local() { return static_cast<uint32_t>(gLocalPlayerId); }

int32_t SlotOf(uint32_t id) { return id == 0 ? NET_NO_SLOT : FindPlayerSlot(static_cast<int32_t>(id)); }

// Who may have sent a message with this origin: a client hears only the
// server (which relays with the author's origin); the server hears clients,
// and no client relays, so a client's message names that client.
bool IsTrueAuthor(uint32_t sender, uint32_t origin) {
  if (IsNetServer()) return origin == sender;
  return true;
}

bool IsKnownOrigin(uint32_t origin) { return SlotOf(origin) < NET_NO_SLOT || gLobbyStateReceived == 0; }

void TouchSilenceClock(int32_t slot) {
  if (slot < 0 || slot >= MAX_NET_PLAYERS || gPlayerIds[slot] == 0) return;
  uint32_t now = NetNow();
  // A time set ahead (game start, a server change) is kept until it passes.
  if (static_cast<int32_t>(now - gPlayerLastHeard[slot]) > 0) gPlayerLastHeard[slot] = now;
}

void SendAck(uint32_t recipient, uint32_t id) {
  std::memset(sAck, 0, sizeof sAck);
  NetPutI(sAck, NH_TICK, gTickCount);
  NetPutI(sAck, NH_TYPE, MSG_ACK);
  NetPut(sAck, NH_ORIGIN, Local());
  NetPut(sAck, NH_RECIPIENT, recipient);
  NetPut(sAck, NH_ACKED_ID, id);
  SendNetMessage(sAck, NET_ACK_SIZE);
}

// Acknowledges a reliable message (duplicates too) and marks a duplicate.
// A server passes a game event on before marking it: a duplicate here may
// be one this machine had before it served, which the old server may not
// have got through to everyone (each is relayed once, TakeRelayTurn).
void AcknowledgeIfReliable(uint8_t* m, int32_t total) {
  uint32_t id = NetGetU32(m, NH_RELIABLE_ID);
  if (id == 0) return;
  uint32_t origin = NetGetU32(m, NH_ORIGIN);
  // Both are asked, so that both remember the id.
  bool inRing = IsDuplicateMessageId(id) != 0;
  bool fromAuthor = IsRepeatFromAuthor(origin, id) != 0;
  if (inRing || fromAuthor) {
    if (IsNetServer() && !IsLobbyMessageType(NetGet(m, NH_TYPE)) && TakeRelayTurn(origin, id, 1))
      RelayIfServer(m, total);
    NetPutI(m, NH_TYPE, MSG_DUPLICATE);
  }
  SendAck(origin, id);
}

// On the server, whether the event goes on to the others now (a duplicate
// went on, if at all, when it was acknowledged).
bool RelaysNow(const uint8_t* m) {
  if (NetGet(m, NH_TYPE) == MSG_DUPLICATE) return false;
  uint32_t id = NetGetU32(m, NH_RELIABLE_ID);
  return id == 0 || TakeRelayTurn(NetGetU32(m, NH_ORIGIN), id, 0) != 0;
}

// The bytes a message of this type needs before any field is read, and a
// total size word that stays inside what arrived.
bool IsWholeMessage(const uint8_t* m, int32_t size) {
  if (size < NET_HEADER_SIZE) return false;
  int32_t total = NetGet(m, NH_TOTAL_SIZE);
  if (total < NET_HEADER_SIZE || total > size || total > NET_MESSAGE_CAP) return false;
  const NetTypeInfo* t = GetNetTypeInfo(NetGet(m, NH_TYPE));
  return t == nullptr || total >= t->minSize;
}

void StoreName(int32_t slot, const uint8_t* m) {
  if (slot < 0 || slot >= MAX_NET_PLAYERS) return;
  char* name = gPlayerNames[slot];
  std::memcpy(name, m + NET_HEADER_SIZE, NET_PLAYER_NAME_SIZE - 1);
  name[NET_PLAYER_NAME_SIZE - 1] = 0;
  // The host's session checks later joins against the names now in use.
  OsNetSetMemberName(static_cast<uint32_t>(gPlayerIds[slot]), name);
}

// An event that waits for its tick is applied for certain once the world
// gets there (and was acknowledged: nobody sends it again), while one that
// waits for its object may never see it (a shell gone before its creation
// arrived). A full list gives up its oldest wait for an object to the
// former; with none such the newcomer is dropped.
void MakeRoomForTickWait() {
  for (int32_t n = gDeferredEvents.head, previous = NET_NO_NODE; n != NET_NO_NODE;
       previous = n, n = gNetNodes[n].next) {
    if (NetGet(gNetNodes[n].bytes, NH_TICK) <= gTickCount) {
      FreeNetNodeAfter(gDeferredEvents, previous);
      return;
    }
  }
}

void HandleAsGameEvent(uint8_t* m, int32_t total) {
  NetPutI(m, NH_SEND_COUNT, 0);
  RaiseHeardTick(SlotOf(NetGetU32(m, NH_ORIGIN)), NetGet(m, NH_TICK));
  std::memcpy(gNetMessage, m, static_cast<size_t>(total));
  HandleGameMessage();
}

void HandleStatistics(const uint8_t* m, int32_t slot) {
  if (slot >= MAX_NET_PLAYERS) return;
  gPlayerStatsReceived[slot] = 1;
  // The author's pairs go to its own pair of each counter, in the sender's order.
  for (int32_t k = 0; k < 2 * ASSET_CLASSES; ++k) {
    AssetCounter& c = gAssetCounts[k < ASSET_CLASSES ? ASSET_KILLS + k : ASSET_ALIVE + k - ASSET_CLASSES];
    c.pair[slot + 1][0] = NetGetU32(m, NET_HEADER_SIZE + 8 * k);
    c.pair[slot + 1][1] = NetGetU32(m, NET_HEADER_SIZE + 4 + 8 * k);
  }
}

void HandleShortForm(uint8_t* m, int32_t type, int32_t slot) {
  RelayIfServer(m, NET_SHORT_SIZE);
  if (slot >= MAX_NET_PLAYERS) return;
  int32_t tick = NetGet(m, NH_TICK);
  if (type == MSG_PHASE) {
    gNetPlayers[slot].phase = tick;
  } else if (type == MSG_TICK) {
    RaiseHeardTick(slot, tick);
  } else if (type == MSG_LEAVING) {
    HandlePlayerLeft(slot);
  }
}

}  // namespace

void ResetNetReceiveState() {
  std::memset(gPlayerLastHeard, 0, sizeof gPlayerLastHeard);
  std::memset(gPlayerStatsReceived, 0, sizeof gPlayerStatsReceived);
  gLobbyStateReceived = 0;
  gRetryingDeferred = 0;
  ClearDeferredGameMessages();
}

void RaiseHeardTick(int32_t slot, int32_t tick) {
  if (slot < 0 || slot >= MAX_NET_PLAYERS || gPlayerIds[slot] == 0) return;
  int32_t own = gTickCount > 4 ? gTickCount : 4;
  if (tick < 0 || tick > own + NET_TICK_LEAD_LIMIT) return;
  if (tick >= gNetPlayers[slot].tick) gNetPlayers[slot].tick = tick;
}

void PollNetworkMessages() {
  if (gNetMode == 0) return;
  StartTimer(15, "Packet Info");
  FlushOutgoingQueue();
  const NetTransport& t = GetNetTransport();
  int32_t n = t.pendingCount(Local());
  for (int32_t calls = 0; n > 0 && calls < NET_MAX_RECEIVES_PER_POLL; ++calls) {
    uint32_t from = 0;
    int32_t size = t.receive(Local(), &from, sRaw, NET_MESSAGE_CAP);
    if (size == 0) break;
    if (size < 0) continue;  // gone from the queue; counts against the calls
    --n;
    if (size > NET_MESSAGE_CAP) continue;
    HandleReceivedDatagram(from, sRaw, size);
  }
  StopTimer(15);
}

void HandleReceivedDatagram(uint32_t sender, const uint8_t* bytes, int32_t size) {
  if (gNetMode == 0 || gNetKeepSession != 0 || bytes == nullptr) return;
  if (size < NET_SHORT_SIZE || size > NET_MESSAGE_CAP || sender == 0) return;
  uint32_t server = static_cast<uint32_t>(gServerPlayerId);
  std::memcpy(sReceived, bytes, static_cast<size_t>(size));
  uint8_t* m = sReceived;
  int32_t type = NetGet(m, NH_TYPE);
  uint32_t origin = NetGetU32(m, NH_ORIGIN);
  // A server's announcement comes from its author itself, never relayed. A
  // client hears only its server, but for the announcement of a member that
  // took over: the member's own datagram, whose sender the session layer
  // checked by its token (ReceiveServerChanged judges the rest).
  if (type == MSG_SERVER_CHANGED && origin != sender) return;
  bool announcement = type == MSG_SERVER_CHANGED && SlotOf(sender) < NET_NO_SLOT;
  if (sender != server && !IsNetServer() && !announcement) return;
  uint32_t destination = NetGetU32(m, NH_DESTINATION);
  if (!IsKnownOrigin(origin) || destination != Local() || origin == Local()) return;
  if (!IsTrueAuthor(sender, origin)) return;
  int32_t slot = SlotOf(origin);
  if (type == MSG_TICK || type == MSG_PHASE || type == MSG_LEAVING) {
    TouchSilenceClock(slot);
    HandleShortForm(m, type, slot);
    return;
  }
  if (type == MSG_ACK) {
    if (size < NET_ACK_SIZE) return;
    TouchSilenceClock(slot);
    MarkMessageAcked(NetGetU32(m, NH_ACKED_ID), origin);
    return;
  }
  if (!IsWholeMessage(m, size)) return;
  int32_t total = NetGet(m, NH_TOTAL_SIZE);
  TouchSilenceClock(slot);
  bool fromServer = origin == server;
  switch (type) {
    case MSG_PROBE:
      ReceiveBandwidthProbe(m, total, slot);
      return;
    case MSG_SERVER_CHANGED:
      ReceiveServerChanged(m, total);
      return;
    case MSG_STATISTICS:
      RelayIfServer(m, total);
      HandleStatistics(m, slot);
      return;
    case MSG_BANDWIDTH:
      // Only the server sets the budget; its values are kept to the table.
      if (!fromServer) return;
      gUnitStateRate = ClampUnitStateRate(NetGet(m, NET_HEADER_SIZE));
      gBundleBudget = ClampBundleBudget(NetGet(m, NET_HEADER_SIZE + 4));
      RelayIfServer(m, total);
      return;
    case MSG_VICTORY:
      if (slot < MAX_NET_PLAYERS) gNetWinner = slot + 1;
      RelayIfServer(m, total);
      return;
    case MSG_PACKED_BUNDLE: {
      int32_t length = NetGet(m, NH_PAYLOAD_LENGTH);
      if (length < 1 || length > NET_BUNDLE_CAP) return;
      // A stream that does not give exactly the declared bytes is dropped whole.
      if (LzDecompress(m + NET_HEADER_SIZE, total - NET_HEADER_SIZE, sUnpacked, length) != length) return;
      HandleMessageBundle(sUnpacked, length, sender);
      return;
    }
    case MSG_BUNDLE: {
      int32_t length = NetGet(m, NH_PAYLOAD_LENGTH);
      if (length < 1 || length > total - NET_HEADER_SIZE || length > NET_BUNDLE_CAP) return;
      std::memcpy(sUnpacked, m + NET_HEADER_SIZE, static_cast<size_t>(length));
      HandleMessageBundle(sUnpacked, length, sender);
      return;
    }
    default: break;
  }
  AcknowledgeIfReliable(m, total);
  type = NetGet(m, NH_TYPE);
  switch (type) {
    case MSG_CHAT: ReceiveChatMessage(m, total); return;
    case MSG_LOBBY_STATE: ReceiveLobbyState(m, total); return;
    case MSG_PLAYER_NAME:
      StoreName(slot, m);
      RelayIfServer(m, total);
      return;
    case MSG_GAME_OPTIONS:
      if (fromServer) ReceiveGameOptions(m, total, static_cast<uint32_t>(gServerPlayerId));
      RelayIfServer(m, total);
      return;
    default: HandleAsGameEvent(m, total); return;
  }
}

void HandleMessageBundle(const uint8_t* data, int32_t length, uint32_t sender) {
  if (data == nullptr || length < 1 || length > NET_BUNDLE_CAP) return;
  static uint8_t member[NET_MESSAGE_CAP];
  int32_t at = 0;
  while (at < length) {
    if (length - at < NET_HEADER_SIZE) return;
    int32_t total = NetGet(data + at, NH_TOTAL_SIZE);
    // A member that is too short or runs past the bundle ends the walk.
    if (total < NET_HEADER_SIZE || total > length - at) return;
    std::memcpy(member, data + at, static_cast<size_t>(total));
    at += total;
    uint32_t origin = NetGetU32(member, NH_ORIGIN);
    if (!IsKnownOrigin(origin) || origin == Local() || !IsTrueAuthor(sender, origin)) continue;
    if (!IsWholeMessage(member, total)) continue;
    TouchSilenceClock(SlotOf(origin));
    AcknowledgeIfReliable(member, total);
    int32_t type = NetGet(member, NH_TYPE);
    if (type == MSG_PLAYER_NAME) {
      StoreName(SlotOf(origin), member);
      RelayIfServer(member, total);
    } else if (type == MSG_GAME_OPTIONS) {
      ReceiveGameOptions(member, total, static_cast<uint32_t>(gServerPlayerId));
      RelayIfServer(member, total);
    } else {
      HandleAsGameEvent(member, total);
    }
  }
}

void HandleGameMessage() {
  if (gNetMode == 0) return;
  if (NetGetU32(gNetMessage, NH_ORIGIN) == Local()) return;
  int32_t total = NetGet(gNetMessage, NH_TOTAL_SIZE);
  if (total < NET_HEADER_SIZE || total > NET_MESSAGE_CAP) return;
  if (IsNetServer() && !gRetryingDeferred && RelaysNow(gNetMessage)) RelayIfServer(gNetMessage, total);
  int32_t tick = NetGet(gNetMessage, NH_TICK);
  // The mission's events (from its first tick, 4, on) wait for their tick.
  // A machine still at the start barrier (tick 3) while the others have
  // passed it, or showing the opening popup at tick 4 while they play on,
  // would apply their later events out of their time and part the worlds
  // for good. Only the lobby's and the loading's (ticks below 4) apply at once.
  if (tick > gTickCount && tick >= 4) {
    // Held until the world reaches its tick; an event stamped absurdly far
    // ahead would wait for ever, so it is not kept.
    if (tick - gTickCount > NET_TICK_LEAD_LIMIT) return;
    NetPutI(gNetMessage, NH_SEND_COUNT, 0);
    if (gDeferredEvents.count >= NET_DEFERRED_CAP) MakeRoomForTickWait();
    DeferGameMessage(gNetMessage);
    return;
  }
  // The appliers read their event from a copy of their own: what they call
  // may send, and every sender fills gNetMessage.
  std::memcpy(sEvent, gNetMessage, static_cast<size_t>(total));
  if (DispatchGameEvent(sEvent, total) == NET_EVENT_DEFER) DeferGameMessage(sEvent);
}

void DeferGameMessage(const uint8_t* m) {
  if (gNetMode == 0 || m == nullptr) return;
  int32_t total = NetGet(m, NH_TOTAL_SIZE);
  if (total < NET_HEADER_SIZE || total > NET_MESSAGE_CAP) return;
  if (NetGet(m, NH_SEND_COUNT) >= 1024 || gDeferredEvents.count >= NET_DEFERRED_CAP) return;
  AppendNetCopy(gDeferredEvents, m, total);
}

void RetryDeferredGameMessages() {
  if (gNetMode == 0) return;
  int32_t n = DetachNetList(gDeferredEvents);
  gRetryingDeferred = 1;
  while (n != NET_NO_NODE) {
    uint8_t* m = gNetNodes[n].bytes;
    int32_t retries = NetGet(m, NH_SEND_COUNT) + 1;
    NetPutI(m, NH_SEND_COUNT, retries);
    int32_t total = NetGet(m, NH_TOTAL_SIZE);
    if (retries < NET_DEFER_RETRIES && total >= NET_HEADER_SIZE && total <= gNetNodes[n].size) {
      std::memcpy(gNetMessage, m, static_cast<size_t>(total));
      HandleGameMessage();
    }
    n = FreeNetNode(n);
  }
  gRetryingDeferred = 0;
}

void ClearDeferredGameMessages() { FreeNetList(gDeferredEvents); }
