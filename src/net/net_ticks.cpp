// Tick keeping: every machine tells the others its world tick, records what
// it hears, and waits at the barriers for the others; silent players drop out.
#include <cstdio>
#include <cstring>

#include "net/lobby_state.h"
#include "net/net_lists.h"
#include "net/net_migration.h"
#include "net/net_receive.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_session.h"
#include "net/net_transport.h"
#include "net/net_wire.h"
#include "os/os_clock.h"
#include "platform/command_line.h"
#include "platform/input.h"
#include "world/world_tick.h"

uint32_t gNetTickInterval = 0;
int32_t gSlowestTickSlot = 0;

namespace {

constexpr int32_t kSilenceMs = 20000;
constexpr int32_t kPhaseWaitMs = 60000;
constexpr int32_t kStatisticsWaitMs = 20000;
constexpr uint32_t kBarrierPassMs = 32;
constexpr uint32_t kStatisticsPassMs = 1000;

int32_t OwnSlot() { return FindPlayerSlot(gLocalPlayerId); }

bool IsPresentOther(int32_t s) {
  return gPlayerIds[s] != 0 && gPlayerIds[s] != gLocalPlayerId && gNetPlayers[s].state >= 1;
}

// A player heard at a world tick of 4 or more is playing the mission, so it
// passed every barrier before: its own phase message may have been lost on
// the way, and once through the barrier it sends none again, which left the
// waiting machine a minute behind the others.
bool HasReachedPhase(int32_t s, int32_t phase) {
  return gNetPlayers[s].phase >= phase || (phase <= 3 && gNetPlayers[s].tick >= 4);
}

bool IsSilent(int32_t s, uint32_t now) {
  uint32_t t = gPlayerLastHeard[s];
  if (t == 0) return false;
  int32_t since = static_cast<int32_t>(now - t);
  return since > kSilenceMs;
}

void DropSilentPlayer(int32_t s) {
  // The server names the silent player in the origin of the departure.
  BeginShortMessage(MSG_LEAVING, gTickCount);
  NetPutI(gShortMessage, NH_ORIGIN, gPlayerIds[s]);
  SendNetMessage(gShortMessage, NET_SHORT_SIZE);
  HandlePlayerLeft(s);
}

void CheckTimeouts() {
  if (gNetMode == 0) return;
  uint32_t now = NetNow();
  if (IsNetServer()) {
    RepeatServerAnnouncement();
    for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s) {
      if (gPlayerIds[s] == 0 || gPlayerIds[s] == gLocalPlayerId) continue;
      if (IsSilent(s, now)) DropSilentPlayer(s);
    }
    return;
  }
  int32_t server = FindPlayerSlot(gServerPlayerId);
  if (server < MAX_NET_PLAYERS && IsSilent(server, now)) HandlePlayerLeft(server);
}

}  // namespace

int32_t FindPlayerSlot(int32_t playerId) {
  // 0 marks a free slot, so it never names a player.
  if (playerId == 0) return NET_NO_SLOT;
  for (int32_t i = 0; i < MAX_NET_PLAYERS; ++i)
    if (gPlayerIds[i] == playerId) return i;
  return NET_NO_SLOT;
}

void NetIdleWait(uint32_t ms) {
  const NetTransport& t = GetNetTransport();
  if (t.idle != nullptr) {
    t.idle(ms);
  } else {
    OsSleep(ms);
  }
}

void SendKeepAliveTick() {
  static uint32_t last = 0;
  if (gNetMode == 0) return;
  uint32_t now = NetNow();
  if (static_cast<int32_t>(now - last) < 1000 && static_cast<int32_t>(now - last) >= 0) return;
  last = now;
  SendTickMessage(gTickCount);
}

void SetOwnTick(int32_t tick) {
  if (gNetMode == 0) return;
  int32_t s = OwnSlot();
  if (s < MAX_NET_PLAYERS) gNetPlayers[s].tick = tick;
}

void SendTickMessage(int32_t tick) {
  if (gNetMode == 0) return;
  SetOwnTick(tick);
  BeginShortMessage(MSG_TICK, tick);
  SendNetMessage(gShortMessage, NET_SHORT_SIZE);
}

void SendPhaseMessage(int32_t phase) {
  if (gNetMode == 0) return;
  int32_t s = OwnSlot();
  if (s < MAX_NET_PLAYERS) gNetPlayers[s].phase = phase;
  BeginShortMessage(MSG_PHASE, phase);
  SendNetMessage(gShortMessage, NET_SHORT_SIZE);
}

void SendLeavingMessage() {
  if (gNetMode == 0) return;
  BeginShortMessage(MSG_LEAVING, gTickCount);
  SendNetMessage(gShortMessage, NET_SHORT_SIZE);
}

void SendPlayerNameMessage(int32_t slot) {
  if (gNetMode == 0 || slot < 0 || slot >= MAX_NET_PLAYERS) return;
  // The slot names hold 128 bytes, the local name 64: every copy is bounded.
  size_t n = strnlen(gPlayerNames[slot], sizeof gPlayerName - 1);
  std::memcpy(gPlayerName, gPlayerNames[slot], n);
  gPlayerName[n] = 0;
  BeginNetMessage(MSG_PLAYER_NAME, NET_PLAYER_NAME_SIZE, 200);
  size_t len = strnlen(gPlayerNames[slot], NET_PLAYER_NAME_SIZE - 1);
  std::memcpy(gNetMessage + NET_HEADER_SIZE, gPlayerNames[slot], len);
  SendNetMessage(gNetMessage, 200);
}

int32_t GetLowestPlayerTick() {
  if (gNetMode == 0) return 0;
  int32_t own = OwnSlot();
  int32_t lowest = own < MAX_NET_PLAYERS ? gNetPlayers[own].tick : gTickCount;
  gSlowestTickSlot = own < MAX_NET_PLAYERS ? own : 0;
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s) {
    if (gPlayerIds[s] == 0 || gNetPlayers[s].tick >= lowest) continue;
    lowest = gNetPlayers[s].tick;
    gSlowestTickSlot = s;
  }
  return lowest;
}

int32_t GetHighestPlayerTick() {
  if (gNetMode == 0) return 0;
  int32_t own = OwnSlot();
  int32_t highest = own < MAX_NET_PLAYERS ? gNetPlayers[own].tick : gTickCount;
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s)
    if (gPlayerIds[s] != 0 && gNetPlayers[s].tick > highest) highest = gNetPlayers[s].tick;
  return highest;
}

const char* GetSlowestPlayerName() {
  if (gSlowestTickSlot < 0 || gSlowestTickSlot >= MAX_NET_PLAYERS) return "";
  gPlayerNames[gSlowestTickSlot][NET_PLAYER_NAME_SIZE - 1] = 0;
  return gPlayerNames[gSlowestTickSlot];
}

int32_t GetSentMessageCount() { return gNetSendCount; }

int32_t FindSlowestPlayer() {
  int32_t own = OwnSlot();
  if (own >= MAX_NET_PLAYERS) {
    gNetTickInterval = 0;
    return 0;
  }
  int32_t f = static_cast<int32_t>(gNetPlayers[own].cpu & 0xFFFFFFu);
  int32_t slowest = own, figure = f;
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s) {
    if (gPlayerIds[s] == 0) continue;
    int32_t g = static_cast<int32_t>(gNetPlayers[s].cpu & 0xFFFFFFu);
    // A figure not yet received (or a peer's 0) would divide by zero.
    if (g <= 0 || g >= figure) continue;
    slowest = s;
    figure = g;
  }
  gNetTickInterval = 0;
  if (slowest != own && f - figure > 50 && figure > 0)
    gNetTickInterval = static_cast<uint32_t>(static_cast<float>(f) * 17.857143f / static_cast<float>(figure));
  return slowest;
}

void ResetPlayerSilenceTimers() {
  uint32_t later = NetNow() + 1000;
  for (uint32_t& t : gPlayerLastHeard) t = later;
}

void CheckPlayerTimeouts() { CheckTimeouts(); }
void CheckPlayerTimeoutsInLobby() { CheckTimeouts(); }

void WaitForPhase(int32_t phase) {
  if (gNetMode == 0) return;
  int32_t own = OwnSlot();
  if (own < MAX_NET_PLAYERS) gNetPlayers[own].phase = phase;
  SendQueuedMessages();
  // The server's lobby state goes first, so every client enters the phase
  // with the server's view of the players, and again once all have reached it.
  if (gNetMode == 1) {
    SendLobbyState();
    SendQueuedMessages();
  }
  SendPhaseMessage(phase);
  SendQueuedMessages();
  uint32_t start = NetNow();
  int32_t passes = 0;
  while (gNetMode != 0 && static_cast<int32_t>(NetNow() - start) < kPhaseWaitMs) {
    bool all = true;
    for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s)
      if (IsPresentOther(s) && !HasReachedPhase(s, phase)) all = false;
    if (all) {
      if (gNetMode == 1) {
        SendLobbyState();
        SendQueuedMessages();
      }
      break;
    }
    if (++passes % 32 == 0) {
      SendPhaseMessage(phase);
      SendQueuedMessages();
    }
    NetIdleWait(kBarrierPassMs);
    PollNetworkMessages();
    PumpMessages();
  }
}

void WaitForPlayerStatistics() {
  if (gNetMode == 0) return;
  uint32_t start = NetNow();
  while (gNetMode != 0 && static_cast<int32_t>(NetNow() - start) < kStatisticsWaitMs) {
    bool all = true;
    for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s)
      if (IsPresentOther(s) && gPlayerStatsReceived[s] != 1) all = false;
    if (all) break;
    NetIdleWait(kStatisticsPassMs);
    PollNetworkMessages();
    PumpMessages();
  }
}
