// One poll of the server in a four-player game (the traffic world of
// net_traffic.cpp, 2,000 units) that takes a bundle of 50 events from a
// client (10 hits, 10 morale changes, 10 sightings, 10 unit states, 5 move
// orders and 5 one-shot fire events, written by the client's own senders
// and bundled, packed when smaller, by its own flush) while 300 events
// stamped 100 ticks ahead wait on the deferred list, then the retry of the
// deferred list, as the server's tick runs them: PollNetworkMessages (filter,
// unpacking, per member the duplicate check, acknowledgement, relay to the
// two other clients and the applier) and RetryDeferredGameMessages (each
// waiting event copied out and held again). Between rounds, untimed: the
// relays, acknowledgements and duplicate ring are cleared and the units put
// back, so every round meets the same bundle as new.
//
// Baseline: a plain pass copying the same bytes: the datagram as received,
// its 50 members once unpacked, and the 300 waiting events. Beyond its one
// receive the poll works in memory, so a loopback UDP receive of the
// datagram would measure one system call, not the bytes the game walks; it
// is given as udp_receive_us.
//
// Counters: members, datagram_bytes, deferred (waiting after the rounds, must
// stay 300), acks_sent and relayed copies per poll.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/baselines/baselines.h"
#include "bench_pair.h"
#include "net/net_lists.h"
#include "net/net_receive.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_wire.h"
#include "net_traffic.h"
#include "src/world/objects/objects.h"
#include "src/world/orders/order_codes.h"

namespace {

constexpr int32_t kMembers = 50;
constexpr int32_t kDeferred = 300;
constexpr int32_t kAhead = 100;

int32_t Unit(int32_t player, int32_t k) { return 1 + player * TRAFFIC_UNITS_PER_PLAYER + k % TRAFFIC_UNITS_PER_PLAYER; }
int32_t Enemy(int32_t player) { return (player + 1) % TRAFFIC_PLAYERS; }

// Event e of the mix a client's units make: (0-9) a hit, a morale change, a
// sighting, a unit state, then an order or a fire event.
void SendClientEvent(int32_t player, int32_t e) {
  int32_t u = Unit(player, e * 7), enemy = Unit(Enemy(player), e * 13);
  switch (e % 10) {
    case 0:
    case 1:
      SendDamageMessage(enemy, 0, 0, 0, u, static_cast<int32_t>(gPlacements[enemy].x),
                        static_cast<int32_t>(gPlacements[enemy].y));
      break;
    case 2:
    case 3: SendMoraleChangeMessage(u, e % 20 < 10 ? 1 : -1); break;
    case 4:
    case 5: SendUnitSpottedMessage(enemy); break;
    case 6:
    case 7: SendUnitStateMessage(u); break;
    case 8:
      SendUnitOrderMessage(u, static_cast<int32_t>(gPlacements[u].x) + 200, static_cast<int32_t>(gPlacements[u].y), 0,
                           ORDER_MOVE);
      break;
    default:
      QueueFireEvent(u, enemy, 0);
      FlushFireEvents();
      break;
  }
}

struct PollSetUp {
  std::vector<TrafficDatagram> inbox;  // the one bundle
  std::vector<uint8_t> body;           // its members, unpacked
  std::vector<std::vector<uint8_t>> deferred;
};

// Player 2's bundle of 50 events at the first tick, and player 3's 300
// events 100 ticks ahead, each as its sender left it in the message record.
bool RecordClientEvents(PollSetUp* s, std::string* error) {
  SetTrafficBudget(NET_BUNDLE_CAP);
  BecomeTrafficMachine(1);
  StartTrafficTick(0);
  for (int32_t e = 0; e < kMembers; ++e) SendClientEvent(1, e);
  FlushOutgoingQueue();
  s->inbox = TakeTrafficSent();
  if (s->inbox.size() != 1 || !IsBundle(s->inbox[0])) {
    *error = "the client's 50 events did not leave as one bundle";
    return false;
  }
  s->body = BundleBody(s->inbox[0]);
  BecomeTrafficMachine(2);
  StartTrafficTick(kAhead);
  for (int32_t e = 0; e < kDeferred; ++e) {
    SendClientEvent(2, e);
    int32_t total = NetGet(gNetMessage, NH_TOTAL_SIZE);
    s->deferred.emplace_back(gNetMessage, gNetMessage + total);
  }
  FreeOutgoingQueue();
  SetTrafficBudget(NET_DEFAULT_BUNDLE_BUDGET);
  return true;
}

int32_t CountMembers(const std::vector<uint8_t>& body) {
  int32_t n = 0;
  for (size_t at = 0; at + NET_HEADER_SIZE <= body.size(); ++n) {
    int32_t total = NetGet(body.data() + at, NH_TOTAL_SIZE);
    if (total < NET_HEADER_SIZE) break;
    at += static_cast<size_t>(total);
  }
  return n;
}

void BM_ServerPollBundle50With300Deferred(benchmark::State& state) {
  std::string error;
  if (!SetUpTrafficWorld(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  PollSetUp s;
  if (!RecordClientEvents(&s, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  RestoreTrafficUnits();
  BecomeTrafficMachine(0);
  StartTrafficTick(0);
  for (const auto& m : s.deferred) DeferGameMessage(m.data());
  int32_t deferredAtStart = gDeferredEvents.count;

  int32_t acks = 0, relays = 0;
  auto clear = [&] {
    SetTrafficInbox(nullptr);
    acks = TrafficSentCount();
    relays = gOutgoingQueue.count;
    ClearTrafficSent();
    FreeOutgoingQueue();
    FreeNetList(gResendList);
    std::memset(gRecentReliableIds, 0, sizeof gRecentReliableIds);
    gRecentReliableIndex = 0;
    RestoreTrafficUnits();
    SetTrafficInbox(&s.inbox);
  };
  clear();

  const std::vector<uint8_t>& datagram = s.inbox[0].bytes;
  std::vector<uint8_t> copy(datagram.size() + s.body.size() + NET_MESSAGE_CAP * s.deferred.size());
  RunBesideBaseline(
      state,
      [] {
        PollNetworkMessages();
        RetryDeferredGameMessages();
      },
      [&] {
        size_t at = 0;
        std::memcpy(copy.data(), datagram.data(), datagram.size());
        at += datagram.size();
        std::memcpy(copy.data() + at, s.body.data(), s.body.size());
        at += s.body.size();
        for (const auto& m : s.deferred) {
          std::memcpy(copy.data() + at, m.data(), m.size());
          at += m.size();
        }
      },
      clear);
  int32_t deferredAtEnd = gDeferredEvents.count;

  // One loopback receive of the datagram (sent untimed before each).
  double udpUs = 0.0;
  if (BaselineUdpOpen()) {
    std::vector<uint8_t> buffer(NET_MESSAGE_CAP);
    constexpr int32_t kReceives = 1000;
    double ns = 0.0;
    for (int32_t r = 0; r < kReceives; ++r) {
      BaselineUdpSend(datagram.data(), static_cast<int32_t>(datagram.size()));
      auto t0 = std::chrono::steady_clock::now();
      BaselineUdpReceive(buffer.data(), static_cast<int32_t>(buffer.size()));
      ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    udpUs = ns / kReceives / 1000.0;
    BaselineUdpClose();
  }
  EndTrafficSession();

  state.counters["members"] = CountMembers(s.body);
  state.counters["datagram_bytes"] = static_cast<double>(datagram.size());
  state.counters["packed"] = NetGet(datagram.data(), NH_TYPE) == MSG_PACKED_BUNDLE;
  state.counters["deferred_start"] = deferredAtStart;
  state.counters["deferred"] = deferredAtEnd;
  state.counters["acks_sent"] = acks;
  state.counters["relayed"] = relays;
  state.counters["udp_receive_us"] = udpUs;
}
BENCHMARK(BM_ServerPollBundle50With300Deferred)->Unit(benchmark::kMicrosecond);

}  // namespace
