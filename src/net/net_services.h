// Network play as the rest of the program sees it. In single player
// (gNetMode 0) every send, queue and flush returns at once and the upkeep
// calls do nothing.
//
// State: for the program; the player tables are zero until a session starts.
// The message core is net/net_send.cpp, net_receive.cpp, net_events.cpp and
// net_ticks.cpp, the unit-state batch net/unit_state_batch.cpp and the
// supply counter net/supply_counter.cpp, the mission's opponent and the
// camouflage net/player_camouflage.cpp.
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
  int32_t phase;    // the last phase this player reached (2 lobby done, 3 mission loaded)
  int32_t state;    // 1 or more while the slot is a player in the game
  uint32_t cpu;     // processor figure in the low 24 bits, the version index above
  int32_t mission;        // the lobby's mission in the server's record
  int32_t camouflage;     // 0..5
  int32_t startPosition;  // 1..4, 0 none
};
constexpr int32_t NET_PLAYER_NAME_SIZE = 128;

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
// The players' names by slot, zero-terminated (bytes 128 and above are
// stripped when they are shown).
extern char gPlayerNames[MAX_NET_PLAYERS][NET_PLAYER_NAME_SIZE];
// While set, received messages are dropped unread (a game started with -S
// keeps its session between games).
extern int32_t gNetKeepSession;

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

// Sends this machine's tick when a second passed since the last call that
// sent: the modal loops' sign of life, so that a player reading a popup is
// not taken for gone.
void SendKeepAliveTick();
void SetOwnTick(int32_t tick);
void SendTickMessage(int32_t tick);
void SendPhaseMessage(int32_t phase);
void SendLeavingMessage();
void SendPlayerNameMessage(int32_t slot);
int32_t GetLowestPlayerTick();
int32_t GetHighestPlayerTick();
// Player slot 0..3 of the id, 4 when the id belongs to no player (0 is never one).
int32_t FindPlayerSlot(int32_t playerId);
// The slot's player has left or fallen silent: its slot is given up.
void HandlePlayerLeft(int32_t slot);
void CheckPlayerTimeoutsInLobby();
// The debriefing's exchange: sends this machine's counts to the other
// players, and waits, within its time limit, until every player's arrived.
void WaitForPlayerStatistics();
void SendStatisticsMessage();
int32_t GetOwnStartPosition();
int32_t GetOwnSide();
// 1 while the mission's own opponent (objects of no player) counts in a
// network game's side elimination: when all present players chose one side
// in the lobby (net/player_camouflage.cpp).
int32_t MissionOpponentPlays();
// The mission side (1 U.S., 2 I.L.A.) whose blocks the present players'
// resources come from when they all chose one side in the lobby: the
// mission's own objects of that side fight with them; 1 when no player is
// present.
int32_t PlayersMissionSide();
// 1 when the player whose victory message arrived (gNetWinner) chose this
// machine's side in the lobby: players of one side fight the same enemy, so
// one's victory is the others' too; 0 otherwise (and the victory is this
// machine's defeat).
int32_t IsNetWinnerAlly();
// At a network mission's loading, after the definitions pass: each present
// player's camouflage goes into cammo slot k and the mission file's blocks of
// its side are read as player k + 1's resources.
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
// Tells the peers that the unit's repair ended, with its step count; index
// (the supply spent) is not sent.
void SendSupplyCounterMessage(int32_t obj, int32_t index);
// Messages sent so far (the tick driver sends a tick message only when
// nothing else went out).
int32_t GetSentMessageCount();
// Empties the unit-state batch being gathered (the world tick's network call
// does this first); the scan position stays (net/unit_state_batch.h).
void ResetUnitStateCursor();
// The name of the player with the lowest tick.
const char* GetSlowestPlayerName();

// The start of a network mission: every machine waits at the phase barrier,
// then the slowest player's score sets gNetTickInterval (milliseconds a fast
// machine waits between ticks, 0 none), the fastest machine becomes the
// server and the silence timers start again.
extern uint32_t gNetTickInterval;
extern int32_t gSlowestTickSlot;
void WaitForPhase(int32_t phase);
// The slot with the lowest processor figure.
int32_t FindSlowestPlayer();
void ElectFastestServer();
void ResetPlayerSilenceTimers();
// Tells the other players that this player has won, then lets the message
// leave for a second.
void SendVictoryMessage();
// The victory message alone, without the wait (sent again while the
// machines meet at the end of a mission: it goes once, unacknowledged).
void SendVictoryNotice();
// 1 while something of this machine's is still on its way: a reliable
// message not yet acknowledged by every player it went to, a kept message
// waiting to go again after a server change, a peer's event held for its
// tick or for an object not made yet.
int32_t NetworkWorkPending();

// The end-of-mission statistics: 1 for each player slot whose counts arrived
// (they are then in pair slot + 1 of the asset counters).
extern int32_t gPlayerStatsReceived[MAX_NET_PLAYERS];
