// The sending half of network play. The game runs as a star: a client sends
// only to the server, the server one copy to each other player, relaying
// what clients send. Queued messages leave at the next flush, gathered per
// destination into one bundle (packed when that is smaller) below the
// bundle budget; reliable ones stay on the resend list until acknowledged.
//
// State: for a session; join and host reset the counters, the budget and the
// duplicate ring (ResetNetSendState), release frees the lists.
#pragma once
#include <cstdint>

constexpr int32_t NET_DEFAULT_BUNDLE_BUDGET = 1600;
constexpr int32_t NET_RESEND_INTERVAL_MS = 1000;
// Bytes one resend pass (one a second) resends before it stops. With a
// minute of tries, a 256-byte pass fell behind under loss: a fight's
// messages to resend outgrew it and waited, some for hundreds of ticks (an
// order, a unit's removal reaching the others after the game had moved on),
// so the pass takes a bundle's worth and more. Copies lost for the first
// time take it before the later tries of a backlog.
constexpr int32_t NET_RESEND_BYTES_PER_PASS = 4096;
// Tries of a reliable message before it is given up while its destination
// is still in the game: a minute, past the 20 s in which a silent player is
// dropped, so an order outlives a host's death (and reaches the new server)
// and heavy loss; five tries lost orders for good at 30 % loss.
constexpr int32_t NET_MAX_RESENDS = 60;
constexpr int32_t NET_RECENT_IDS = 1024;
constexpr int32_t NET_BUSY_RETRIES = 16;

extern int32_t gBundleBudget;
extern int32_t gUnitStateRate;
extern uint32_t gReliableCounter;
extern int32_t gResending;
extern uint32_t gLastResendTime;
extern uint32_t gFlushTime;
extern int32_t gNetSendCount;
extern uint32_t gRecentReliableIds[NET_RECENT_IDS];
extern int32_t gRecentReliableIndex;

void ResetNetSendState();
bool IsNetServer();
// Chat, the lobby's state, names and options: relayed as they come, and not
// kept for a server change (a new server sends its lobby afresh).
bool IsLobbyMessageType(int32_t type);

void SendNetMessage(uint8_t* message, int32_t size);
void RelayIfServer(uint8_t* message, int32_t size);
void QueueOutgoingMessage(const uint8_t* message);
int32_t SendRawMessage(uint32_t from, uint32_t to, uint8_t* message, int32_t size);
void SendQueuedMessages();
void FreeOutgoingQueue();
int32_t BundleQueuedMessages();
void AssignReliableId(uint8_t* message);
void AddToResendList(const uint8_t* message);
// Marks the entry for that id sent to the acknowledging player (on the
// server one id stands once per destination).
void MarkMessageAcked(uint32_t id, uint32_t acknowledgedBy);
int32_t IsDuplicateMessageId(uint32_t id);
// Each author numbers its reliable messages in turn (its slot's bit over a
// 24-bit count), so the last NET_SENDER_WINDOW numbers of each author are
// remembered apart from the ring: a resend that comes back after more than
// 1024 other reliable messages is still known. 1 for a number of the author
// (origin) seen already; an id not of the author's numbering, or older than
// the window, is left to the ring (0).
constexpr int32_t NET_SENDER_WINDOW = 4096;
int32_t IsRepeatFromAuthor(uint32_t origin, uint32_t id);
// On a server, whether a reliable message of the author (asked after
// IsRepeatFromAuthor) goes on to the other players now: each is relayed
// once, the first time it comes, duplicate or not, so that one this machine
// had before it served (the old server relayed it, or failed to) goes on
// when its author sends it again after the server change. 1 once, then 0;
// a number outside the author's window is relayed only when it is new
// (duplicate 0).
int32_t TakeRelayTurn(uint32_t origin, uint32_t id, int32_t duplicate);
// Reports that set a unit's state outright (damage) must not be taken out of
// their order: 1 when the report (reliable id) about the unit (unique id)
// was numbered before one of the same author already taken, which holds the
// newer state; otherwise 0, and the report is the unit's newest. Kept for
// the last report of each unit in a table of NET_REPORT_SLOTS, where units
// may push each other out (then the report is taken as it comes); each kind
// of report has a table of its own (a damage report says nothing of the
// unit's place, a state report nothing of its damage).
constexpr int32_t NET_REPORT_SLOTS = 1024;
// An order puts the unit where its author's copy stood and starts it
// anew: an older one of the same author, late, would put it back there.
enum NetReportKind : int32_t {
  NET_REPORT_DAMAGE = 0,
  NET_REPORT_STATE = 1,
  NET_REPORT_ORDER = 2,
  NET_REPORT_KINDS = 3
};
int32_t IsSupersededReport(uint32_t unitId, uint32_t reliableId, int32_t kind = NET_REPORT_DAMAGE);
// The budget values a bandwidth message may set; anything else is taken to
// the nearest one below (500 at the least).
int32_t ClampBundleBudget(int32_t value);
int32_t ClampUnitStateRate(int32_t value);
