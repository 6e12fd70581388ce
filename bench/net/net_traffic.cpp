/*
 * Plays the machines of a network game one after another in one process, with an in-memory carrier
 * under the game's own senders and receivers. Sent bytes gather in one arena until taken or
 * cleared, received ones come from a list that the caller owns, and the clock moves only when a
 * tick starts or the game idles. The world is set up first, then a machine is chosen, and each
 * tick is started before its traffic is written and flushed. Recording runs the clients first,
 * then the server on their output, to build the inbox that a timed server second replays.
 */
#include "net_traffic.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>

#include "bench/baselines/baselines.h"
#include "bench_map.h"
#include "tools/formats/map_writer.h"
#include "net/lz.h"
#include "net/net_events.h"
#include "net/net_lists.h"
#include "net/net_receive.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_transport.h"
#include "net/net_wire.h"
#include "platform/angles.h"
#include "units/unit_behaviours.h"
#include "src/world/map/map_files.h"
#include "src/world/objects/object_grid.h"
#include "src/world/objects/object_slots.h"
#include "src/world/objects/objects.h"
#include "src/world/orders/order_codes.h"
#include "src/world/objects/resource_record.h"
#include "world/unit_services.h"
#include "world/world_tick.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kMapCells = 24;
constexpr uint32_t kFirstClock = 5000000;

// Holds an offset into sArena rather than a pointer, because the arena may move when a later send
// makes it grow.
struct CarrierRecord {
  uint32_t from, to;
  size_t at;
  int32_t size;
};
std::vector<uint8_t> sArena;
std::vector<CarrierRecord> sSent;
int64_t sSentBytes;
const std::vector<TrafficDatagram>* sInbox;
size_t sInboxNext;
uint32_t sClock = kFirstClock;
int32_t sBudget = NET_DEFAULT_BUNDLE_BUDGET;

int32_t CarrierSend(uint32_t from, uint32_t to, const uint8_t* bytes, int32_t n) {
  size_t at = sArena.size();
  sArena.resize(at + static_cast<size_t>(n));
  std::memcpy(sArena.data() + at, bytes, static_cast<size_t>(n));
  sSent.push_back(CarrierRecord{from, to, at, n});
  sSentBytes += n;
  return 0;
}
int32_t CarrierPending(uint32_t) {
  return sInbox == nullptr ? 0 : static_cast<int32_t>(sInbox->size() - sInboxNext);
}
int32_t CarrierReceive(uint32_t, uint32_t* from, uint8_t* buf, int32_t cap) {
  if (sInbox == nullptr || sInboxNext >= sInbox->size()) return 0;
  // The cursor moves before the size check, so a datagram larger than cap is used up and answered
  // with -1 instead of blocking the ones behind it.
  const TrafficDatagram& d = (*sInbox)[sInboxNext++];
  *from = d.from;
  int32_t n = static_cast<int32_t>(d.bytes.size());
  if (n > cap) return -1;
  std::memcpy(buf, d.bytes.data(), d.bytes.size());
  return n;
}
uint32_t CarrierClock() { return sClock; }
// Idling moves the clock without sleeping, so waits in the network code take no real time.
void CarrierIdle(uint32_t ms) { sClock += ms; }
const NetTransport kCarrier = {CarrierSend, CarrierPending, CarrierReceive, CarrierClock, CarrierIdle};

int32_t sTank;

// The next slot becomes player's unit k, a tank at (x, y).
void PlaceUnit(int32_t player, int32_t k, float x, float y) {
  int32_t slot = gObjectCount++;
  ClearObjectSlot(slot);
  const ResourceRecord& r = gResources[sTank];
  PlacementRecord& p = gPlacements[slot];
  ObjectRecord& o = gObjects[slot];
  p.graphicWord = r.graphicWord;
  p.x = x;
  p.y = y;
  p.heading = static_cast<int16_t>(player % 2 == 0 ? 1024 : 3072);
  p.side = static_cast<uint8_t>(player % 2 == 0 ? SIDE_LOCAL : SIDE_OTHER);
  o.resourceIndex = sTank;
  o.ownerPlayer = player + 1;
  // Both records must carry the same id. Player 2's unit 4 gets (1 << 26) | 5, and the + 1 keeps
  // the low part from being 0 for unit 0.
  o.uniqueId = p.uniqueId = (1u << (24 + player)) | static_cast<uint32_t>(k + 1);
  o.speed = o.maxSpeed = 1.5f;
  o.length = o.width = 8.0f;
  o.target = o.replacedBy = o.engagedTarget = -1;
  o.gridNext = -1;
  o.morale = 8;
  o.pointsPerStage = 1000000;
  o.primaryCommand = 1;
  ComputeObjectBounds(slot);
}

// k wraps within the player's own block, so callers may pass growing numbers: UnitOf(2, 503) is 1
// + 1000 + 3 = 1004. Units added by AddTrafficUnits are therefore never picked.
int32_t UnitOf(int32_t player, int32_t k) { return 1 + player * TRAFFIC_UNITS_PER_PLAYER + k % TRAFFIC_UNITS_PER_PLAYER; }
// The player across: 1 and 3 fight 2 and 4.
int32_t EnemyOf(int32_t player) { return (player + 1) % TRAFFIC_PLAYERS; }

// The server's batch of unit states (the records' id, position, speed and
// heading words; the rest stays 0).
void SendStateBatch(int32_t t) {
  int32_t n = gUnitStateRate;
  // A 48-byte header, a 4-byte count and 44 bytes for each record: 10 records make 492 bytes, of
  // which 444 are payload.
  int32_t size = 52 + 44 * n;
  BeginNetMessage(MSG_STATE_BATCH, 4 + 44 * n, size);
  NetPutI(gNetMessage, 48, n);
  for (int32_t r = 0; r < n; ++r) {
    // Records take the players in turn. At t = 10, record 5 is player 1's unit 70 + 65 = 135, in
    // slot 636.
    int32_t u = UnitOf(r % TRAFFIC_PLAYERS, t * 7 + r * 13);
    uint8_t* rec = gNetMessage + 52 + 44 * r;
    NetPut(rec, 0, gObjects[u].uniqueId);
    NetPutF(rec, 4, gPlacements[u].x);
    NetPutF(rec, 8, gPlacements[u].y);
    NetPutF(rec, 12, gObjects[u].speed);
    // The heading goes in the upper 16 bits, so 1024 is sent as 0x04000000. The shift is done
    // unsigned, so that a negative heading does not shift a signed value.
    NetPutI(rec, 20, static_cast<int32_t>(static_cast<uint32_t>(gPlacements[u].heading) << 16));
  }
  NetPutI(gNetMessage, NH_TOTAL_SIZE, size);
  SendNetMessage(gNetMessage, size);
}

}  // namespace

bool SetUpTrafficWorld(std::string* error) {
  InitAngleMath();
  RegisterUnitBehaviours();
  MapDescription map = FlatBenchMap("traffic", kMapCells);
  if (!LoadBenchMap(map, "dovrak-traffic-bench", error)) return false;
  ClearResourceTable();
  AddResourceRecord("Unused", -1);
  int32_t tank = AddResourceRecord("Tank", -1);
  ResourceRecord& r = gResources[tank];
  r.type = RESOURCE_LAND;
  r.graphicWord = 0x40000000u;
  r.speed = 1.5f;
  for (float& f : r.terrainFactors) f = 1.0f;
  ClearObjectTables();
  // Slot 0 stays out of use, and UnitOf counts from slot 1 to match.
  gObjectCount = 1;
  gLodgmentCount = 0;
  gNetMode = 0;
  sTank = tank;
  for (int32_t player = 0; player < TRAFFIC_PLAYERS; ++player) {
    for (int32_t k = 0; k < TRAFFIC_UNITS_PER_PLAYER; ++k) {
      // Rows of 50 across all players: player 1's unit 20 has i = 520 and stands at x = 300 + 20 *
      // 110 = 2500, y = 300 + 10 * 140 = 1700.
      int32_t i = gObjectCount - 1;
      PlaceUnit(player, k, static_cast<float>(300 + (i % 50) * 110), static_cast<float>(300 + (i / 50) * 140));
    }
  }
  RebuildObjectGrid();
  return true;
}

bool StartUdpTrafficBench(benchmark::State& state) {
  std::string error;
  if (!SetUpTrafficWorld(&error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  if (!BaselineUdpOpen()) {
    state.SkipWithError("no loopback UDP sockets");
    return false;
  }
  // Only stored here; the budget reaches the game at the next BecomeTrafficMachine.
  SetTrafficBudget(static_cast<int32_t>(state.range(0)));
  return true;
}

// Adds fewer than n when the object table fills up. Rows repeat after 40, so unit i = 2050 stands
// where i = 50 does.
void AddTrafficUnits(int32_t n) {
  // Between the first 2,000: half a step to the right and down of each.
  for (int32_t i = 0; i < n && gObjectCount < OBJECT_SLOTS; ++i)
    PlaceUnit(i % TRAFFIC_PLAYERS, TRAFFIC_UNITS_PER_PLAYER + i / TRAFFIC_PLAYERS,
              static_cast<float>(355 + (i % 50) * 110), static_cast<float>(370 + (i / 50 % 40) * 140));
  RebuildObjectGrid();
}

// Positions, headings and orders are left as they are; only what damage and morale events change
// is put back.
void RestoreTrafficUnits() {
  for (int32_t u = 1; u < gObjectCount; ++u) {
    ObjectRecord& o = gObjects[u];
    o.damagePoints = o.damageStage = o.damageThisTick = 0;
    o.morale = 8;
  }
}

void BecomeTrafficMachine(int32_t slot) {
  SetNetTransport(&kCarrier);
  sInbox = nullptr;
  sInboxNext = 0;
  // The clock must be set before the loop below, which stamps every player as heard from at this
  // moment.
  sClock = kFirstClock;
  ResetNetNodePool();
  ResetNetSendState();
  ResetNetReceiveState();
  ClearFireEvents();
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s) {
    gPlayerIds[s] = s + 1;
    gNetPlayers[s] = NetPlayer{};
    gNetPlayers[s].state = 1;
    gNetPlayers[s].tick = TRAFFIC_FIRST_TICK;
    gPlayerLastHeard[s] = sClock;
  }
  gLocalPlayerId = slot + 1;
  gServerPlayerId = 1;
  // Mode 1 is the serving machine and 2 a client, in step with gServerPlayerId being slot 0's id.
  gNetMode = slot == 0 ? 1 : 2;
  gLobbyStateReceived = 1;
  gNetGameActive = 1;
  gNetSendCount = 0;
  gTickCount = TRAFFIC_FIRST_TICK;
  gBundleBudget = sBudget;
  ClearTrafficSent();
}

void SetTrafficBudget(int32_t budget) { sBudget = budget; }

// The record of sent datagrams is not cleared, so its counts can still be read afterwards.
void EndTrafficSession() {
  ResetNetNodePool();
  ResetNetSendState();
  ResetNetReceiveState();
  ClearFireEvents();
  std::memset(gPlayerIds, 0, sizeof gPlayerIds);
  gLocalPlayerId = gServerPlayerId = 0;
  gNetMode = 0;
  gNetGameActive = 0;
  sInbox = nullptr;
  SetNetTransport(nullptr);
}

void StartTrafficTick(int32_t t) {
  gTickCount = TRAFFIC_FIRST_TICK + t;
  // Set from t rather than added to, so idle time from an earlier tick does not pile up and each
  // replayed second sees the same times: t = 3 gives 5000150.
  sClock = kFirstClock + 50u * static_cast<uint32_t>(t);
}

// Units are chosen from slot and t alone, so each replay of a tick names the same ones. For slot 0
// at t = 2 the shooters are slots 17 to 24 and their targets slots 517, 524 and so on to 566.
void WriteTickTraffic(int32_t slot, int32_t t) {
  int32_t enemy = EnemyOf(slot);
  for (int32_t j = 0; j < 8; ++j) QueueFireEvent(UnitOf(slot, t * 8 + j), UnitOf(enemy, t * 8 + j * 7), 0);
  for (int32_t j = 0; j < 2; ++j) {
    int32_t hit = UnitOf(enemy, t * 5 + j * 11);
    // Hits of no points: the message is the same size, and no unit dies or
    // throws debris, so every round finds the world as the first did.
    SendDamageMessage(hit, 0, 0, 0, UnitOf(slot, t * 8 + j), static_cast<int32_t>(gPlacements[hit].x),
                      static_cast<int32_t>(gPlacements[hit].y));
  }
  SendUnitStateMessage(UnitOf(slot, t * 3));
  SendUnitSpottedMessage(UnitOf(enemy, t * 9));
  if (t % 2 == 0) SendMoraleChangeMessage(UnitOf(slot, t * 17), t % 4 == 0 ? -1 : 1);
  if (t % 5 == 0) {
    for (int32_t j = 0; j < 10; ++j) {
      int32_t u = UnitOf(slot, t * 10 + j);
      SendUnitOrderMessage(u, static_cast<int32_t>(gPlacements[u].x) + 200, static_cast<int32_t>(gPlacements[u].y), 0,
                           ORDER_MOVE);
    }
  }
  if (slot == 0 && t % 10 == 0) SendStateBatch(t);
  // The shots queued at the top leave as messages here, before the caller flushes the outgoing
  // queue, so they belong to this tick.
  FlushFireEvents();
}

// Each datagram gets its own copy of its bytes, so the result outlives the arena, which is emptied
// before returning.
std::vector<TrafficDatagram> TakeTrafficSent() {
  std::vector<TrafficDatagram> out;
  out.reserve(sSent.size());
  for (const CarrierRecord& r : sSent)
    out.push_back(TrafficDatagram{r.from, r.to, std::vector<uint8_t>(sArena.begin() + static_cast<long>(r.at),
                                                                     sArena.begin() + static_cast<long>(r.at) + r.size)});
  ClearTrafficSent();
  return out;
}

void ClearTrafficSent() {
  // Clearing a vector keeps its capacity, so later sends can reuse the memory.
  sArena.clear();
  sSent.clear();
  sSentBytes = 0;
}
int64_t TrafficSentBytes() { return sSentBytes; }
int32_t TrafficSentCount() { return static_cast<int32_t>(sSent.size()); }

void SetTrafficInbox(const std::vector<TrafficDatagram>* inbox) {
  sInbox = inbox;
  sInboxNext = 0;
}

bool IsBundle(const TrafficDatagram& d) {
  // A datagram too short for the 48-byte header counts as type 0, so its type word is never read.
  int32_t type = d.bytes.size() >= 48 ? NetGet(d.bytes.data(), NH_TYPE) : 0;
  return type == MSG_BUNDLE || type == MSG_PACKED_BUNDLE;
}

std::vector<uint8_t> BundleBody(const TrafficDatagram& d) {
  if (!IsBundle(d)) return {};
  int32_t length = NetGet(d.bytes.data(), NH_PAYLOAD_LENGTH);
  int32_t size = static_cast<int32_t>(d.bytes.size());
  // The length comes from the datagram itself, so it is bounded before it sizes the buffer. For a
  // packed bundle it is the unpacked size, and unpacking must yield exactly that many bytes.
  if (length < 1 || length > NET_BUNDLE_CAP) return {};
  std::vector<uint8_t> body(static_cast<size_t>(length));
  if (NetGet(d.bytes.data(), NH_TYPE) == MSG_BUNDLE) {
    if (length > size - 48) return {};
    std::memcpy(body.data(), d.bytes.data() + 48, body.size());
  } else if (LzDecompress(d.bytes.data() + 48, size - 48, body.data(), length) != length) {
    return {};
  }
  return body;
}

std::vector<TrafficDatagram> AcknowledgementsFor(const std::vector<TrafficDatagram>& sent) {
  std::vector<TrafficDatagram> acks;
  auto ack = [&](uint32_t by, const uint8_t* m) {
    // Id 0 marks a message that expects no acknowledgement.
    uint32_t id = NetGetU32(m, NH_RELIABLE_ID);
    if (id == 0) return;
    std::vector<uint8_t> a(NET_ACK_SIZE, 0);
    NetPutI(a.data(), NH_TICK, NetGet(m, NH_TICK));
    NetPutI(a.data(), NH_TYPE, MSG_ACK);
    // The acknowledgement travels to the server but names the message's origin as recipient. When
    // player 3 acknowledges a relayed message of player 2, origin is 3, destination 1 and
    // recipient 2.
    NetPut(a.data(), NH_ORIGIN, by);
    NetPut(a.data(), NH_DESTINATION, 1);
    NetPut(a.data(), NH_RECIPIENT, NetGetU32(m, NH_ORIGIN));
    NetPut(a.data(), NH_ACKED_ID, id);
    acks.push_back(TrafficDatagram{by, 1, a});
  };
  for (const TrafficDatagram& d : sent) {
    if (d.bytes.size() < 48) continue;
    if (!IsBundle(d)) {
      int32_t type = NetGet(d.bytes.data(), NH_TYPE);
      if (type != MSG_ACK) ack(d.to, d.bytes.data());
      continue;
    }
    std::vector<uint8_t> body = BundleBody(d);
    for (size_t at = 0; at + 48 <= body.size();) {
      int32_t total = NetGet(body.data() + at, NH_TOTAL_SIZE);
      // Messages lie back to back, each giving its own total size. A total below the header size
      // ends the walk, since a 0 would never advance it.
      if (total < 48) break;
      ack(d.to, body.data() + at);
      at += static_cast<size_t>(total);
    }
  }
  return acks;
}

// Ticks are appended to sent, so the caller passes an empty list for indexes to match ticks. The
// machine must already be slot 0, and inbox needs an entry for each tick.
void RunServerSecond(const TrafficTicks& inbox, TrafficTicks* sent) {
  for (int32_t t = 0; t < TRAFFIC_TICKS_PER_SECOND; ++t) {
    StartTrafficTick(t);
    SetTrafficInbox(&inbox[static_cast<size_t>(t)]);
    PollNetworkMessages();
    RetryDeferredGameMessages();
    ResendUnackedMessages();
    WriteTickTraffic(0, t);
    FlushOutgoingQueue();
    // Detached after each tick, so the carrier keeps no pointer into the caller's inbox once the
    // second is over.
    SetTrafficInbox(nullptr);
    // Without sent, the datagrams stay in the arena until cleared, which spares a timed run the
    // copying.
    if (sent != nullptr) sent->push_back(TakeTrafficSent());
  }
}

TrafficTicks RecordClientTraffic() {
  TrafficTicks inbox(TRAFFIC_TICKS_PER_SECOND);
  for (int32_t slot = 1; slot < TRAFFIC_PLAYERS; ++slot) {
    BecomeTrafficMachine(slot);
    for (int32_t t = 0; t < TRAFFIC_TICKS_PER_SECOND; ++t) {
      StartTrafficTick(t);
      WriteTickTraffic(slot, t);
      FlushOutgoingQueue();
      for (TrafficDatagram& d : TakeTrafficSent()) inbox[static_cast<size_t>(t)].push_back(std::move(d));
    }
  }
  // The server's messages of each tick are acknowledged at its next poll.
  RestoreTrafficUnits();
  // The server runs once on client events alone, because its messages must exist before they can
  // be acknowledged.
  BecomeTrafficMachine(0);
  TrafficTicks sent;
  RunServerSecond(inbox, &sent);
  // Acknowledgements arrive one tick late, so those for the last tick's messages would fall
  // outside the second and are left out.
  for (int32_t t = 0; t + 1 < TRAFFIC_TICKS_PER_SECOND; ++t)
    for (TrafficDatagram& a : AcknowledgementsFor(sent[static_cast<size_t>(t)]))
      inbox[static_cast<size_t>(t + 1)].push_back(std::move(a));
  // The process is still the server with used lists here, so callers need BecomeTrafficMachine
  // again before a replay.
  RestoreTrafficUnits();
  return inbox;
}
