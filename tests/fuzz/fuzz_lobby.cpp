// The lobby and session messages from peers: the lobby state (server and
// client forms), chat, player names, probes, server changes and departures,
// on the server and on a client of a four-player lobby, straight into their
// receivers and through the receiver's dispatch.
//
// Input: byte 0 picks the role (bit 0: this machine is a client) and the
// local slot (bits 1-2); then records, each a 2-byte little-endian length,
// one byte (low 3 bits: the receiver, the rest: the author's slot) and the
// bytes, which are laid over a message of the receiver's type from that
// author.
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "net/chat_line.h"
#include "net/lobby_state.h"
#include "net/net_lists.h"
#include "net/net_lobby.h"
#include "net/net_migration.h"
#include "net/net_receive.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_transport.h"
#include "net/net_wire.h"
#include "platform/memory.h"
#include "world/world_tick.h"

namespace {

uint32_t sNow = 1000000;
int32_t Send(uint32_t, uint32_t, const uint8_t*, int32_t) { return 0; }
int32_t Pending(uint32_t) { return 0; }
int32_t Receive(uint32_t, uint32_t*, uint8_t*, int32_t) { return 0; }
uint32_t Clock() { return sNow += 3; }
const NetTransport kTransport = {Send, Pending, Receive, Clock, nullptr};

const int32_t kTypes[8] = {MSG_LOBBY_STATE, MSG_LOBBY_STATE, MSG_CHAT,           MSG_PROBE,
                           MSG_SERVER_CHANGED, MSG_PLAYER_NAME, MSG_LEAVING, MSG_BANDWIDTH};

void StartLobby(uint8_t role) {
  SetNetTransport(&kTransport);
  ResetNetNodePool();
  ResetNetSendState();
  ResetNetReceiveState();
  ClearChat();
  ResetLobbyState();
  ResetBandwidthSamples();
  ClearPlayerAddresses();
  int32_t local = (role >> 1) & 3;
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s) {
    gPlayerIds[s] = s + 1;
    gNetPlayers[s] = NetPlayer{};
    gNetPlayers[s].state = 1;
    gNetPlayers[s].startPosition = s + 1;
    gNetPlayers[s].camouflage = s;
    gPlayerNames[s][0] = static_cast<char>('A' + s);
    gPlayerNames[s][1] = 0;
  }
  gLocalPlayerId = local + 1;
  gServerPlayerId = (role & 1) != 0 && local != 0 ? 1 : gLocalPlayerId;
  gNetMode = gServerPlayerId == gLocalPlayerId ? 1 : 2;
  gLobbyStateReceived = (role & 8) != 0 ? 0 : 1;
  gTickCount = (role & 16) != 0 ? 10 : 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  StartLobby(data[0]);
  size_t at = 1;
  while (at + 3 <= size && gNetMode != 0) {
    int32_t n = data[at] | data[at + 1] << 8;
    int32_t kind = data[at + 2] & 7;
    uint32_t author = static_cast<uint32_t>((data[at + 2] >> 3) % 6);
    at += 3;
    if (static_cast<size_t>(n) > size - at) n = static_cast<int32_t>(size - at);
    if (n > NET_MESSAGE_CAP) n = NET_MESSAGE_CAP;
    // The message as received: exactly the bytes that came, so that any
    // read past them is caught.
    std::vector<uint8_t> m(data + at, data + at + n);
    at += static_cast<size_t>(n);
    if (m.size() >= NET_HEADER_SIZE && (kind & 1) != 0) {
      // Odd kinds keep the header honest, so the receiver reaches the payload.
      NetPutI(m.data(), NH_TYPE, kTypes[kind]);
      NetPut(m.data(), NH_ORIGIN, author);
      NetPut(m.data(), NH_DESTINATION, static_cast<uint32_t>(gLocalPlayerId));
      NetPutI(m.data(), NH_TOTAL_SIZE, static_cast<int32_t>(m.size()));
    }
    int32_t total = static_cast<int32_t>(m.size());
    switch (kind) {
      case 0: HandleReceivedDatagram(author, m.data(), total); break;
      case 1: ReceiveLobbyState(m.data(), total); break;
      case 2: ReceiveChatMessage(m.data(), total); break;
      case 3: ReceiveBandwidthProbe(m.data(), total, static_cast<int32_t>(author % 5)); break;
      case 4:
        if (total >= SERVER_CHANGED_SIZE) ReceiveServerChanged(m.data(), total);
        break;
      default: HandleReceivedDatagram(author, m.data(), total); break;
    }
    CheckForNewPlayers();
    ChooseBandwidthBudget();
  }
  char* w = WrapText(reinterpret_cast<const char*>(data), static_cast<int32_t>(size > 300 ? 300 : size), 1 + data[0] % 40,
                     data[0] % 5);
  FreeMemory(w);
  FlushOutgoingQueue();
  ResetNetNodePool();
  ResetNetSendState();
  ResetNetReceiveState();
  ClearChat();
  std::memset(gPlayerIds, 0, sizeof gPlayerIds);
  gLocalPlayerId = gServerPlayerId = 0;
  gNetMode = 0;
  gTickCount = 0;
  SetNetTransport(nullptr);
  EndFuzzRun();
  return 0;
}
