// Network play as the rest of the program sees it. In single player
// (gNetMode 0) every send, queue and flush returns at once and the upkeep
// calls do nothing.
//
// State: for the program; the player tables are zero until a session starts.
// The services are stand-ins until the network code lands
// (net/net_services_standin.cpp; what they count: net_services_standin.h).
#pragma once
#include <cstdint>

struct NetGuid {
  uint8_t bytes[16];
};

constexpr int32_t MAX_NET_PLAYERS = 4;

// One network player as the simulation reads it.
struct NetPlayer {
  int32_t tick;     // the last tick this player reported
  int32_t faction;  // 0 U.S., 1 I.L.A.
};

extern int32_t gNetMode;  // 0 single player, 1 server, 2 client
extern int32_t gNetHost;  // -1 join, -2 host automatically at the next front-end pass
extern const NetGuid gApplicationGuid;
extern const NetGuid* gNetApplicationId;
extern int32_t gLocalPlayerId;
extern int32_t gPlayerIds[MAX_NET_PLAYERS];
extern NetPlayer gNetPlayers[MAX_NET_PLAYERS];
extern int32_t gNetSuppressSend;
// 1 while a batch of unit states from the server is applied; trail effects
// are not made meanwhile.
extern int32_t gApplyingStateBatch;
// 1 while the chat line takes the keys (the hotkeys then do nothing).
extern int32_t gChatLineOpen;
// Slot + 1 of the player whose victory message arrived; 0 none.
extern int32_t gNetWinner;

// At program start: the host option of the command line (-1 join, -2 host,
// 0 neither), the application id, and ReleaseNetwork as a quit step.
void StartNetworkServices(int32_t netHost);
void ReleaseNetwork();

// Upkeep around the ticks of a network game, in this order.
void PollNetworkMessages();
void RetryDeferredGameMessages();
void ResendUnackedMessages();
void CheckPlayerTimeouts();
void FlushOutgoingQueue();

void SetOwnTick(int32_t tick);
void SendTickMessage(int32_t tick);
int32_t GetLowestPlayerTick();
int32_t GetHighestPlayerTick();
// Player slot 0..3 of the id, 4 when the id belongs to no player.
int32_t FindPlayerSlot(int32_t playerId);
int32_t GetOwnStartPosition();
int32_t GetOwnSide();
void ApplyPlayerCamouflage();

// Game events.
void SendUnitOrderMessage(int32_t unit, int32_t x, int32_t y, int32_t target, int32_t order);
void SendObjectCreatedMessage(int32_t resource, float x, float y, int32_t heading, int32_t altitude,
                              int32_t slot, int32_t owner);
void SendObjectRemovedMessage(int32_t objectId);
void SendUnitStateBatch();
void QueueUnitState(int32_t unit);
void FlushFireEvents();
void QueueFireEvent(int32_t shooter, int32_t target, int32_t code);
void SendPackageSpawnedMessage(int32_t package, int32_t x, int32_t y, int32_t transport);
void SendPathMessage(const int32_t* cells, int32_t count, int32_t slot);
void SendRunwayReservationMessage(int32_t aircraft, int32_t base);
void SendEngageTargetMessage(int32_t unit);
void SendWeaponFiredMessage(int32_t unit);
void SendDamageMessage(int32_t unit, int32_t damage, int32_t ignoreHeight, int32_t attackerId,
                       int32_t attackerSlot, int32_t x, int32_t y);
void SendKillObjectsNearMessage(int32_t unit, int32_t x, int32_t y, int32_t distance);
void SendMoraleChangeMessage(int32_t unit, int32_t delta);
void SendUnitSpottedMessage(int32_t unit);
void SendUnitStateMessage(int32_t unit);
void SendIdReplacedMessage(int32_t oldId, int32_t newId);
// The supply counter of a repair under way (net/supply_counter.cpp): value 0
// starts the repair or takes one step of it; a peer's nonzero step count ends it.
void StepSupplyCounter(int32_t obj, int32_t value);
// Tells the peers that the unit's repair ended; the second word names the
// object of that slot (receivers only check that it exists).
void SendSupplyCounterMessage(int32_t obj, int32_t index);
// Messages sent so far (the tick driver sends a tick message only when
// nothing else went out).
int32_t GetSentMessageCount();
// Starts the unit-state batch of the next tick from its first unit.
void ResetUnitStateCursor();
// The name of the player with the lowest tick.
const char* GetSlowestPlayerName();

// The start of a network mission: every machine waits at the phase barrier,
// then the slowest player's score sets gNetTickInterval (milliseconds a fast
// machine waits between ticks, 0 none), the fastest machine becomes the
// server and the silence timers start again.
extern uint32_t gNetTickInterval;
void WaitForPhase(int32_t phase);
void FindSlowestPlayer();
void ElectFastestServer();
void ResetPlayerSilenceTimers();
// Tells the other players that this player has won.
void SendVictoryMessage();
