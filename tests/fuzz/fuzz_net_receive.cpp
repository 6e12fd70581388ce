// Datagrams from peers into the receiver's dispatch path, on a server and on
// a client of a four-player game with a few units of every player.
//
// Input: byte 0 picks the role (bit 0: this machine is a client) and the
// local slot; then datagrams, each a 2-byte little-endian length, the sender
// (1 byte, the id 0..5) and the bytes. Ticks and retries run between them.
#include <cstring>

#include "fuzz_support.h"
#include "fuzz_world.h"
#include "net/net_events.h"
#include "net/net_lists.h"
#include "net/net_receive.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_transport.h"
#include "net/net_wire.h"
#include "../../src/world/objects/object_slots.h"
#include "../../src/world/objects/objects.h"
#include "../../src/world/paths/pass_grid.h"
#include "../../src/world/paths/path_cache.h"
#include "world/world_tick.h"

namespace {

struct Inbox {
  const uint8_t* bytes;
  int32_t size;
  uint32_t sender;
  bool full;
} sInbox;
uint32_t sNow = 1000000;

int32_t Send(uint32_t, uint32_t, const uint8_t*, int32_t) { return 0; }
int32_t Pending(uint32_t) { return sInbox.full ? 1 : 0; }
int32_t Receive(uint32_t, uint32_t* from, uint8_t* buf, int32_t cap) {
  if (!sInbox.full) return 0;
  sInbox.full = false;
  *from = sInbox.sender;
  if (sInbox.size > cap) return -1;
  std::memcpy(buf, sInbox.bytes, static_cast<size_t>(sInbox.size));
  return sInbox.size;
}
uint32_t Clock() { return sNow += 7; }
const NetTransport kTransport = {Send, Pending, Receive, Clock, nullptr};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  SetUpFuzzWorld();
  gPassGridWidth = gPassGridHeight = 100;
  SetNetTransport(&kTransport);
  ResetNetNodePool();
  ResetNetSendState();
  ResetNetReceiveState();
  ClearFireEvents();
  int32_t local = (data[0] >> 1) & 3;
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s) {
    gPlayerIds[s] = s + 1;
    gNetPlayers[s] = NetPlayer{};
    gNetPlayers[s].state = 1;
  }
  gLocalPlayerId = local + 1;
  gServerPlayerId = (data[0] & 1) != 0 && local != 0 ? 1 : gLocalPlayerId;
  gNetMode = gServerPlayerId == gLocalPlayerId ? 1 : 2;
  gLobbyStateReceived = (data[0] & 8) != 0 ? 0 : 1;
  gNetGameActive = 1;
  gTickCount = 10;
  int32_t tank = AddFuzzResource("Tank", "LAND");
  int32_t jet = AddFuzzResource("Jet", "AIR");
  // Unit k of player p (1..4) has the id (1 << (23 + p)) | (k + 1), as the seeds name them.
  for (int32_t owner = 1; owner <= 4; ++owner) {
    for (int32_t k = 0; k < 2; ++k) {
      int32_t u = AddFuzzUnit(k == 0 ? tank : jet, 100.0f * owner, 200.0f + 100.0f * k, owner == local + 1 ? 1 : 2);
      if (u < 0) continue;
      gObjects[u].ownerPlayer = owner;
      gObjects[u].morale = 8;
      gObjects[u].uniqueId = gPlacements[u].uniqueId = (1u << (23 + owner)) | static_cast<uint32_t>(k + 1);
    }
  }
  size_t at = 1;
  while (at + 3 <= size) {
    int32_t n = data[at] | data[at + 1] << 8;
    uint32_t sender = data[at + 2] % 6;
    at += 3;
    if (static_cast<size_t>(n) > size - at) n = static_cast<int32_t>(size - at);
    sInbox = Inbox{data + at, n, sender, true};
    at += static_cast<size_t>(n);
    PollNetworkMessages();
    RetryDeferredGameMessages();
    ResendUnackedMessages();
    ++gTickCount;
  }
  for (int32_t k = 0; k < 12; ++k) RetryDeferredGameMessages();
  FlushOutgoingQueue();
  ResetNetNodePool();
  ResetNetSendState();
  ResetNetReceiveState();
  std::memset(gPlayerIds, 0, sizeof gPlayerIds);
  gLocalPlayerId = gServerPlayerId = 0;
  gNetMode = 0;
  gNetGameActive = 0;
  SetNetTransport(nullptr);
  ClearPathCache();
  gPassGridWidth = gPassGridHeight = 0;
  TearDownFuzzWorld();
  EndFuzzRun();
  return 0;
}
