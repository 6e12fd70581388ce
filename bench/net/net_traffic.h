// A four-player network game in one process, for the network benchmarks: a
// world of 500 units per player, an in-memory carrier in place of the
// session layer, and the events one machine's units make in a tick, written
// by the game's own senders. This process plays one machine at a time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace benchmark {
class State;
}

constexpr int32_t TRAFFIC_PLAYERS = 4;
constexpr int32_t TRAFFIC_UNITS_PER_PLAYER = 500;
constexpr int32_t TRAFFIC_TICKS_PER_SECOND = 20;  // one world tick every 50 ms
constexpr int32_t TRAFFIC_FIRST_TICK = 1000;

struct TrafficDatagram {
  uint32_t from;
  uint32_t to;
  std::vector<uint8_t> bytes;
};
using TrafficTicks = std::vector<std::vector<TrafficDatagram>>;  // by tick of the second

// Builds the map and the 2,000 units (player p's unit k in slot 1 + 500 p + k,
// id (1 << (24 + p)) | (k + 1); players 1 and 3 on side 1, 2 and 4 on side 2).
bool SetUpTrafficWorld(std::string* error);
// The start of a benchmark that sends over loopback UDP beside the carrier:
// the world, the baseline's sockets and the budget of the benchmark's
// argument. False (the benchmark skipped with the reason) when one is missing.
bool StartUdpTrafficBench(benchmark::State& state);
// n more units after those (the i-th player i % 4's unit 500 + i / 4, with
// the same id scheme), placed between the first ones; the grid is rebuilt.
void AddTrafficUnits(int32_t n);
// Damage and morale back as they were at the start.
void RestoreTrafficUnits();
// This process becomes the machine of the player slot (slot 0 serves), with
// empty lists, counters and duplicate ring, on the carrier, and the bundle
// budget of SetTrafficBudget (1600, the game's at the start, until set).
void BecomeTrafficMachine(int32_t slot);
void SetTrafficBudget(int32_t budget);
void EndTrafficSession();
// Tick t (0..19) of a game second: the world tick and the carrier's clock.
void StartTrafficTick(int32_t t);
// The events of the slot's units in tick t of a game second, queued through
// the senders: 8 shots, 2 hits (of 0 points), a unit's state, a sighting, a morale change
// every other tick and move orders for 10 units every fifth tick; the
// server adds its batch of 10 unit states every tenth tick.
void WriteTickTraffic(int32_t slot, int32_t t);

// The carrier: what was sent since the last take, and what the next polls
// receive (the datagrams must outlive those polls).
std::vector<TrafficDatagram> TakeTrafficSent();
void ClearTrafficSent();
int64_t TrafficSentBytes();
int32_t TrafficSentCount();
void SetTrafficInbox(const std::vector<TrafficDatagram>* inbox);

// The messages gathered in a bundle (unpacked); empty for any other datagram.
std::vector<uint8_t> BundleBody(const TrafficDatagram& d);
bool IsBundle(const TrafficDatagram& d);
// For every reliable message among the datagrams, the acknowledgement its
// destination sends back to the server.
std::vector<TrafficDatagram> AcknowledgementsFor(const std::vector<TrafficDatagram>& sent);

// One game second of the server: at each tick it polls (the clients' tick
// traffic and acknowledgements of inbox[t] arrive), retries, resends, writes
// its own units' events and flushes. Answers what it sent, by tick, when
// asked to keep it.
void RunServerSecond(const TrafficTicks& inbox, TrafficTicks* sent);
// The clients' traffic of a game second with the acknowledgements of the
// server's messages, by tick, as the server receives it.
TrafficTicks RecordClientTraffic();
