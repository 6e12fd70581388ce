// Stand-ins until the network code lands: plain answers, and the sends
// counted for tests (net/net_services_standin.h).
#include "net/net_services.h"
#include "net/net_services_standin.h"

NetServicesStandIn gNetServicesStandIn;

// Every field goes back to its default, sendsPerPoll included, so a test sets that one after the
// reset.
void ResetNetServicesStandIn() { gNetServicesStandIn = NetServicesStandIn{}; }

// Stand-in: a poll sends what the test asked for (acknowledgements, say).
void PollNetworkMessages() { gNetServicesStandIn.sent += gNetServicesStandIn.sendsPerPoll; }
void RetryDeferredGameMessages() {}
void ResendUnackedMessages() {}
void CheckPlayerTimeouts() {}
void FlushOutgoingQueue() {}

void SetOwnTick(int32_t) {}
// Counts twice, in the total and among the tick messages, so a test can tell ticks from other
// sends; lastTick keeps only the latest value.
void SendTickMessage(int32_t tick) {
  ++gNetServicesStandIn.sent;
  ++gNetServicesStandIn.tickMessages;
  gNetServicesStandIn.lastTick = tick;
}
// Stand-ins: the ticks of the players in gPlayerIds (nonzero ids), 0 for none.
int32_t GetLowestPlayerTick() {
  int32_t lowest = 0;
  // Needed because lowest starts at 0: with ticks 7 and 5 a plain comparison would never leave 0.
  // The first occupied slot is taken as it is, giving 7, then 5.
  bool any = false;
  for (int32_t i = 0; i < MAX_NET_PLAYERS; ++i) {
    if (gPlayerIds[i] == 0) continue;
    if (!any || gNetPlayers[i].tick < lowest) lowest = gNetPlayers[i].tick;
    any = true;
  }
  return lowest;
}
int32_t GetHighestPlayerTick() {
  // Starting from 0 needs no flag here, since a higher tick replaces it; a negative tick is never
  // returned.
  int32_t highest = 0;
  for (int32_t i = 0; i < MAX_NET_PLAYERS; ++i) {
    if (gPlayerIds[i] != 0 && gNetPlayers[i].tick > highest) highest = gNetPlayers[i].tick;
  }
  return highest;
}

int32_t FindPlayerSlot(int32_t playerId) {
  // In single player the table is not searched, and the result is the same 4 as for an unknown id.
  if (gNetMode == 0) return MAX_NET_PLAYERS;
  for (int32_t i = 0; i < MAX_NET_PLAYERS; ++i)
    if (gPlayerIds[i] == playerId) return i;
  return MAX_NET_PLAYERS;
}

int32_t GetOwnStartPosition() { return 0; }
int32_t GetOwnSide() { return 0; }
void ApplyPlayerCamouflage() {}

// The game events from here on leave the sent count alone, so a caller comparing
// GetSentMessageCount before and after them sees no traffic.
void SendUnitOrderMessage(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void SendObjectCreatedMessage(int32_t, float, float, int32_t, int32_t, int32_t, int32_t) {}
void SendObjectRemovedMessage(int32_t) {}
void SendUnitStateBatch() {}
void QueueUnitState(int32_t) {}
void FlushFireEvents() {}
void QueueFireEvent(int32_t, int32_t, int32_t) {}
void SendPackageSpawnedMessage(int32_t, int32_t, int32_t, int32_t) {}
void SendPathMessage(const int32_t*, int32_t, int32_t) {}
void SendRunwayReservationMessage(int32_t, int32_t) {}
void SendEngageTargetMessage(int32_t) {}
void SendWeaponFiredMessage(int32_t) {}
void SendDamageMessage(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void SendKillObjectsNearMessage(int32_t, int32_t, int32_t, int32_t) {}
void SendMoraleChangeMessage(int32_t, int32_t) {}
void SendUnitSpottedMessage(int32_t) {}
void SendUnitStateMessage(int32_t) {}
void SendIdReplacedMessage(int32_t, int32_t) {}
void SendSupplyCounterMessage(int32_t, int32_t) {}
// Rises with tick messages, victory messages and, by sendsPerPoll, with each poll.
int32_t GetSentMessageCount() { return gNetServicesStandIn.sent; }
void ResetUnitStateCursor() {}
const char* GetSlowestPlayerName() { return ""; }

// Stand-ins: no barrier to wait at, every player as fast as this one.
uint32_t gNetTickInterval = 0;
// Returns at once whatever the phase, and leaves the players' recorded phases unchanged.
void WaitForPhase(int32_t) {}
void FindSlowestPlayer() { gNetTickInterval = 0; }
void ElectFastestServer() {}
void ResetPlayerSilenceTimers() {}
// Counted as one send, without the second's wait, so tests are not held up.
void SendVictoryMessage() { ++gNetServicesStandIn.sent; }
