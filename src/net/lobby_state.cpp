/*
 * Keeps the lobby's table of player slots in step between the machines. The server fills slots
 * from the network roster and sends the whole table, while a client sends only its own record.
 * ReceiveLobbyState sorts the two by origin: a client checks the server's table as a whole before
 * taking it over, and the server merges a client's choices into that client's slot and answers
 * with a new table. A slot is in use when its entry in gPlayerIds is not 0, and the records and
 * names share its index.
 */
#include "net/lobby_state.h"

#include <cstdio>
#include <cstring>

#include "mission/mission_loading.h"
#include "net/net_lobby.h"
#include "net/net_receive.h"
#include "net/net_send.h"
#include "net/net_wire.h"
#include "os/os_net.h"
#include "platform/files/files.h"
#include "platform/trace.h"

// The index into this table is what a receiver goes by, so the order of the entries must be the
// same on all machines.
const int32_t kUnitCaps[UNIT_CAP_CHOICES] = {75, 100, 150};
int32_t gUnitCapIndex = 0;
int32_t gLobbyUnitCap = 75;
int32_t gSelectedMission = 0;
int32_t gPresentPlayerCount = 0;
int32_t gLobbyNewSlot = 0;
int32_t gLobbyMissingMission = 0;

namespace {

// Byte offsets of the eight 32-bit words of a record in a message. EncodePlayerRecord and
// DecodePlayerRecord share them, and both ends of a connection must agree on them.
enum RecordField : int32_t {
  R_STATE = 0,
  R_TICK = 4,
  R_MISSION = 8,
  R_SIDE = 12,
  R_CAMOUFLAGE = 16,
  R_START = 20,
  R_PHASE = 24,
  R_CPU = 28,
};

int32_t ServerSlot() { return FindPlayerSlot(gServerPlayerId); }

// A server's state is believed only whole: every record and id checked, the
// names cut to their buffers, and this machine still among the players.
struct DecodedState {
  int32_t capIndex;
  NetPlayer records[MAX_NET_PLAYERS];
  int32_t ids[MAX_NET_PLAYERS];
  char names[MAX_NET_PLAYERS][NET_PLAYER_NAME_SIZE];
};

// Fills a separate copy and touches none of the live tables, so a refusal halfway leaves the lobby
// as it was.
bool DecodeServerState(const uint8_t* m, DecodedState* out) {
  out->capIndex = m[49];
  if (out->capIndex >= UNIT_CAP_CHOICES) return false;
  bool own = false;
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s) {
    // The record of an empty slot must pass the checks too, although it is blanked just below.
    if (!DecodePlayerRecord(m + LOBBY_RECORDS_AT + NET_RECORD_SIZE * s, &out->records[s])) return false;
    out->ids[s] = NetGet(m, LOBBY_IDS_AT + 4 * s);
    if (out->ids[s] == 0) out->records[s] = NetPlayer{};
    if (out->ids[s] != 0 && out->ids[s] == gLocalPlayerId) own = true;
    // The same id in two slots would leave it unclear which record belongs to that player.
    for (int32_t k = 0; k < s; ++k)
      if (out->ids[s] != 0 && out->ids[k] == out->ids[s]) return false;
    std::memcpy(out->names[s], m + LOBBY_NAMES_AT + NET_PLAYER_NAME_SIZE * s, NET_PLAYER_NAME_SIZE - 1);
    // The copy leaves out the last byte, and this ends the string even when the sender's name
    // fills the field.
    out->names[s][NET_PLAYER_NAME_SIZE - 1] = 0;
  }
  return own;
}

bool IsLobbyChoiceState(int32_t state) { return state == RECORD_JOINED || state == RECORD_READY; }

void TakeServerState(const uint8_t* m) {
  static DecodedState d;
  if (!DecodeServerState(m, &d)) {
    TraceEvent("lobby state refused");
    return;
  }
  gUnitCapIndex = d.capIndex;
  gLobbyUnitCap = kUnitCaps[d.capIndex];
  // Ready or not is this machine's own choice: a server's table sent before
  // the own record reached it (or while it was lost on the way) must not
  // undo it, or the player counts down as ready while the server waits for
  // a record that keeps saying "not ready".
  const int32_t own = GetOwnSlot();
  // Read before the loop, which overwrites the own record along with the others.
  const int32_t ownState = own < MAX_NET_PLAYERS ? gNetPlayers[own].state : 0;
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s) {
    NetPlayer& p = gNetPlayers[s];
    // Ticks and phases are the tick keeping's own: what the server heard is
    // older than what this machine hears itself.
    int32_t tick = gPlayerIds[s] == d.ids[s] ? p.tick : 0;
    int32_t phase = gPlayerIds[s] == d.ids[s] ? p.phase : 0;
    p = d.records[s];
    // The later tick wins: 120 here against 100 from the server stays 120. When the slot has
    // changed hands, the old player's tick counts as 0 and the server's is taken.
    p.tick = tick > d.records[s].tick ? tick : d.records[s].tick;
    p.phase = phase;
    // The own choice survives only between joined and ready. When the server's record says
    // anything else, such as playing, the server's state stands.
    if (s == own && gPlayerIds[s] == d.ids[s] && IsLobbyChoiceState(ownState) && IsLobbyChoiceState(p.state))
      p.state = ownState;
    // The id is replaced only now, because the tests above compare the old one to see whether the
    // slot kept its player.
    gPlayerIds[s] = d.ids[s];
    std::memcpy(gPlayerNames[s], d.names[s], NET_PLAYER_NAME_SIZE);
  }
  gLobbyStateReceived = 1;
  int32_t server = ServerSlot();
  if (server < MAX_NET_PLAYERS) {
    int32_t mission = gNetPlayers[server].mission;
    if (HaveMission(mission)) {
      gSelectedMission = mission;
      gLobbyMissingMission = 0;
    } else if (gLobbyMissingMission != mission + 1) {
      // Stored as the number plus 1, so that 0 can mean "none missing" while mission 0 can still
      // be named. The comparison above keeps repeated tables from tracing the same mission again.
      gLobbyMissingMission = mission + 1;
      TraceEvent("lobby mission %d missing", mission);
    }
  }
  CountPresentPlayers();
}

// A client's own record on the server: its choices, never the fields the
// server keeps (start position, phase, the playing state).
void TakeClientRecord(const uint8_t* m, int32_t slot) {
  NetPlayer r;
  if (!DecodePlayerRecord(m + LOBBY_RECORDS_AT, &r)) return;
  NetPlayer& p = gNetPlayers[slot];
  // Both the held and the received state must be a lobby choice, so a late client record cannot
  // pull a playing slot back to the lobby.
  if (p.state == RECORD_JOINED || p.state == RECORD_READY) {
    if (r.state == RECORD_JOINED || r.state == RECORD_READY) p.state = r.state;
  }
  p.faction = r.faction;
  // A camouflage held by another player is passed over without an error; the table sent below
  // shows the client which one it still has.
  if (!IsCamouflageTaken(r.camouflage, slot)) p.camouflage = r.camouflage;
  p.cpu = r.cpu;
  SendLobbyState();
  SendQueuedMessages();
}

}  // namespace

void ResetLobbyState() {
  gPresentPlayerCount = 0;
  gLobbyNewSlot = 0;
  gLobbyMissingMission = 0;
  // An index outside the table falls back to the first cap, 75.
  gLobbyUnitCap = kUnitCaps[gUnitCapIndex >= 0 && gUnitCapIndex < UNIT_CAP_CHOICES ? gUnitCapIndex : 0];
}

void EncodePlayerRecord(const NetPlayer& p, uint8_t* out) {
  NetPutI(out, R_STATE, p.state);
  NetPutI(out, R_TICK, p.tick);
  NetPutI(out, R_MISSION, p.mission);
  NetPutI(out, R_SIDE, p.faction);
  NetPutI(out, R_CAMOUFLAGE, p.camouflage);
  NetPutI(out, R_START, p.startPosition);
  NetPutI(out, R_PHASE, p.phase);
  NetPut(out, R_CPU, p.cpu);
}

// Decodes into a local and writes *out only once the checks have passed, so a refused record
// leaves the caller's data alone. The phase and cpu words are taken unchecked.
bool DecodePlayerRecord(const uint8_t* in, NetPlayer* out) {
  NetPlayer p{};
  p.state = NetGet(in, R_STATE);
  p.tick = NetGet(in, R_TICK);
  p.mission = NetGet(in, R_MISSION);
  p.faction = NetGet(in, R_SIDE);
  p.camouflage = NetGet(in, R_CAMOUFLAGE);
  p.startPosition = NetGet(in, R_START);
  p.phase = NetGet(in, R_PHASE);
  p.cpu = NetGetU32(in, R_CPU);
  if (p.state < RECORD_EMPTY || p.state > RECORD_PLAYING) return false;
  if (p.faction < 0 || p.faction > 1) return false;
  if (p.camouflage < 0 || p.camouflage >= CAMOUFLAGE_COUNT) return false;
  // Positions count from 1, so MAX_NET_PLAYERS itself is allowed, and 0 passes as "none given".
  if (p.startPosition < 0 || p.startPosition > MAX_NET_PLAYERS) return false;
  if (p.mission < 0 || p.mission > 999 || p.tick < 0) return false;
  *out = p;
  return true;
}

int32_t GetOwnSlot() { return FindPlayerSlot(gLocalPlayerId); }

int32_t CountPresentPlayers() {
  int32_t n = 0;
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s)
    if (gPlayerIds[s] != 0) ++n;
  gPresentPlayerCount = n;
  return n;
}

// Empty slots hold nobody up, so a table without players also answers 1.
int32_t AllPlayersReady() {
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s)
    if (gPlayerIds[s] != 0 && gNetPlayers[s].state < RECORD_READY) return 0;
  return 1;
}

int32_t PickStartPosition() {
  // The lowest free position: a draw from the game's generator here would
  // advance it on the host alone, and the machines' worlds would part.
  for (int32_t p = 1; p <= MAX_NET_PLAYERS; ++p) {
    bool taken = false;
    for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s)
      if (gPlayerIds[s] != 0 && gNetPlayers[s].startPosition == p) taken = true;
    // With positions 1 and 3 taken this answers 2.
    if (!taken) return p;
  }
  return 1;
}

// The slot asking is left out, so a player may keep the camouflage it already has.
bool IsCamouflageTaken(int32_t camouflage, int32_t slot) {
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s)
    if (s != slot && gPlayerIds[s] != 0 && gNetPlayers[s].state > RECORD_EMPTY &&
        gNetPlayers[s].camouflage == camouflage)
      return true;
  return false;
}

int32_t FreeCamouflageFor(int32_t slot) {
  int32_t own = slot >= 0 && slot < MAX_NET_PLAYERS ? gNetPlayers[slot].camouflage : 0;
  if (own < 0 || own >= CAMOUFLAGE_COUNT) own = 0;
  // Round until a free one: four players never use all six.
  for (int32_t k = 0; k < CAMOUFLAGE_COUNT; ++k) {
    // Starts at the slot's present choice and wraps round: with 4 and 5 held by others, a player
    // on 4 tries 4, 5 and then 0.
    int32_t c = (own + k) % CAMOUFLAGE_COUNT;
    if (!IsCamouflageTaken(c, slot)) return c;
  }
  return own;
}

bool HaveMission(int32_t mission) {
  if (mission < 0 || mission > 999) return false;
  char path[MISSION_PATH_SIZE];
  MissionFilePath(mission, "mis", path);
  // An empty file counts as missing, just like one that is not there.
  return GetDataFileSize(path) > 0;
}

int32_t GetOwnStartPosition() {
  int32_t s = GetOwnSlot();
  if (gNetMode == 0 || s >= MAX_NET_PLAYERS) return 0;
  int32_t p = gNetPlayers[s].startPosition;
  // Stored positions count from 1 and the answer from 0: a stored 3 gives 2. A stored 0 also gives
  // 0, so the caller cannot tell it from the first position.
  return p >= 1 && p <= MAX_NET_PLAYERS ? p - 1 : 0;
}

int32_t GetOwnSide() {
  int32_t s = GetOwnSlot();
  if (gNetMode == 0 || s >= MAX_NET_PLAYERS) return 0;
  return gNetPlayers[s].faction == 1 ? 1 : 0;
}

int32_t IsNetWinnerAlly() {
  // gNetWinner holds a slot plus 1, so 0 becomes -1 here and is turned away as no winner.
  const int32_t s = gNetWinner - 1;
  if (gNetMode == 0 || s < 0 || s >= MAX_NET_PLAYERS || gPlayerIds[s] == 0 || gNetPlayers[s].state == RECORD_EMPTY)
    return 0;
  return (gNetPlayers[s].faction == 1 ? 1 : 0) == GetOwnSide() ? 1 : 0;
}

void SendLobbyState() {
  if (gNetMode == 0) return;
  BeginNetMessage(MSG_LOBBY_STATE, LOBBY_SERVER_LENGTH, LOBBY_STATE_SIZE);
  // The largest cap, 150, fits the byte. TakeServerState reads only the index in the next byte and
  // looks the cap up itself.
  gNetMessage[48] = static_cast<uint8_t>(gLobbyUnitCap);
  gNetMessage[49] = static_cast<uint8_t>(gUnitCapIndex);
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s) {
    EncodePlayerRecord(gNetPlayers[s], gNetMessage + LOBBY_RECORDS_AT + NET_RECORD_SIZE * s);
    NetPutI(gNetMessage, LOBBY_IDS_AT + 4 * s, gPlayerIds[s]);
    size_t n = strnlen(gPlayerNames[s], NET_PLAYER_NAME_SIZE - 1);
    std::memcpy(gNetMessage + LOBBY_NAMES_AT + NET_PLAYER_NAME_SIZE * s, gPlayerNames[s], n);
  }
  AssignReliableId(gNetMessage);
  SendNetMessage(gNetMessage, LOBBY_STATE_SIZE);
}

void SendOwnPlayerRecord() {
  int32_t s = GetOwnSlot();
  if (gNetMode == 0 || s >= MAX_NET_PLAYERS) return;
  BeginNetMessage(MSG_LOBBY_STATE, LOBBY_CLIENT_LENGTH, LOBBY_STATE_SIZE);
  // The record goes into the first record place whatever the slot is; the server finds the slot
  // from the message's origin.
  EncodePlayerRecord(gNetPlayers[s], gNetMessage + LOBBY_RECORDS_AT);
  AssignReliableId(gNetMessage);
  SendNetMessage(gNetMessage, LOBBY_STATE_SIZE);
}

// Run again for the same roster it adds nobody, since ids that already have a slot are skipped. It
// only adds: players who have left the roster keep their slots here.
int32_t CheckForNewPlayers() {
  if (gNetMode == 0) return 0;
  OsNetMember members[OS_NET_MAX_PLAYERS];
  int32_t n = OsNetRoster(members, OS_NET_MAX_PLAYERS);
  int32_t added = 0;
  for (int32_t i = 0; i < n; ++i) {
    int32_t id = static_cast<int32_t>(members[i].id);
    if (id == 0 || FindPlayerSlot(id) < MAX_NET_PLAYERS) continue;
    int32_t slot = NET_NO_SLOT;
    for (int32_t s = 0; s < MAX_NET_PLAYERS && slot >= MAX_NET_PLAYERS; ++s)
      if (gPlayerIds[s] == 0) slot = s;
    // With the table full, the remaining members get no slot; a later call tries them again.
    if (slot >= MAX_NET_PLAYERS) break;
    NetPlayer& p = gNetPlayers[slot];
    p = NetPlayer{};
    p.state = RECORD_JOINED;
    // Picked while the slot's id is still 0, so the slot does not count as a holder of any
    // position.
    p.startPosition = PickStartPosition();
    gPlayerIds[slot] = id;
    p.camouflage = FreeCamouflageFor(slot);
    std::snprintf(gPlayerNames[slot], NET_PLAYER_NAME_SIZE, "%s", members[i].name);
    gPlayerLastHeard[slot] = 0;
    // A slot plus 1, with 0 for none; when several players join in one call, the last one stays.
    gLobbyNewSlot = slot + 1;
    ++added;
    TraceEvent("lobby player joined %d slot %d", id, slot);
  }
  CountPresentPlayers();
  return added;
}

void ReceiveLobbyState(const uint8_t* m, int32_t size) {
  if (gNetMode == 0 || m == nullptr || size < LOBBY_CLIENT_BYTES) return;
  int32_t origin = NetGet(m, NH_ORIGIN);
  // A client listens to the server alone. A record from another client falls through and is
  // dropped, because the lower branch runs only on the server.
  if (origin == gServerPlayerId && !IsNetServer()) {
    if (size < LOBBY_SERVER_BYTES) return;
    TakeServerState(m);
    return;
  }
  int32_t slot = FindPlayerSlot(origin);
  if (IsNetServer() && slot < MAX_NET_PLAYERS && origin != gLocalPlayerId && size >= LOBBY_CLIENT_BYTES)
    TakeClientRecord(m, slot);
}
