#include "net/net_session.h"

#include <cstdio>
#include <cstring>

#include "net/chat_line.h"
#include "net/lobby_state.h"
#include "net/net_events.h"
#include "net/net_lists.h"
#include "net/net_messages.h"
#include "net/net_migration.h"
#include "net/net_receive.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_transport.h"
#include "net/net_wire.h"
#include "net/unit_places.h"
#include "os/os_env.h"
#include "os/os_net.h"
#include "platform/command_line.h"
#include "platform/input.h"
#include "platform/text/messages.h"
#include "platform/sound/music.h"
#include "platform/trace.h"
#include "world/objects/object_slots.h"
#include "world/world_tick.h"

char gPlayerNames[MAX_NET_PLAYERS][NET_PLAYER_NAME_SIZE];
int32_t gNetKeepSession;

namespace {

int32_t sLeaving = 0;

// Back to the lobby after a game with the same players: what the last game
// left waiting is dropped unread, and the records forget its ticks and
// phases (a client would otherwise take the server's old phase for the
// start of the next game).
void KeepSessionForTheLobby() {
  const NetTransport& t = GetNetTransport();
  static uint8_t dropped[NET_MESSAGE_CAP];
  uint32_t local = static_cast<uint32_t>(gLocalPlayerId);
  for (int32_t n = t.pendingCount(local), calls = 0; n > 0 && calls < 4096; ++calls, n = t.pendingCount(local)) {
    uint32_t from = 0;
    if (t.receive(local, &from, dropped, NET_MESSAGE_CAP) == 0) break;
  }
  for (NetPlayer& p : gNetPlayers) {
    p.tick = 0;
    p.phase = 0;
  }
}

}  // namespace

uint16_t SessionPort() {
  int64_t port = OsGetEnvInt("DOVRAK_NET_PORT", OS_NET_DEFAULT_PORT);
  return port > 0 && port < 65536 ? static_cast<uint16_t>(port) : OS_NET_DEFAULT_PORT;
}

void PrepareNetworkSession(int32_t keepSession) {
  ResetNetNodePool();
  ResetNetSendState();
  ResetNetReceiveState();
  ForgetServerAnnouncements();
  ClearFireEvents();
  ForgetUnitPlaces();
  ClearChat();
  ResetLobbyState();
  gChatInMission = 0;
  gNetSendCount = 0;
  gTickCount = 0;
  gNetMode = 0;
  gNetWinner = 0;
  if (keepSession != 0) {
    KeepSessionForTheLobby();
    return;
  }
  std::memset(gPlayerIds, 0, sizeof gPlayerIds);
  std::memset(gNetPlayers, 0, sizeof gNetPlayers);
  std::memset(gPlayerNames, 0, sizeof gPlayerNames);
}

int32_t IsReleaseQuiet() { return sLeaving; }

void ReleaseNetwork() {
  if (gNetMode == 0 && !OsNetIsOpen()) return;
  int32_t quiet = sLeaving;
  sLeaving = 1;
  if (quiet == 0) ShowNetworkNotice("Releasing Network Connections:");
  if (gNetMode != 0) {
    SendLeavingMessage();
    SendQueuedMessages();
    // The leaving message gets its second on the wire before the socket goes.
    if (OsNetIsOpen()) NetIdleWait(1000);
  }
  ClearDeferredGameMessages();
  ClearResendList();
  OsNetClose();
  gNetMode = 0;
  gNetGameActive = 0;
  gChatLineOpen = 0;
  gChatShown = 0;
  ShowNetworkNotice(nullptr);
  sLeaving = quiet;
}

void ReleaseLostConnection() {
  StopMenuMusic();
  int32_t quiet = sLeaving;
  sLeaving = 1;
  ShowNetworkNotice("Connection Lost.\nReleasing Network Connections:");
  ReleaseNetwork();
  sLeaving = quiet;
}
