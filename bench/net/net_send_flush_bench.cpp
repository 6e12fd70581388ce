// The server's send flush in a four-player game (the traffic world of
// net_traffic.cpp, 500 units per player): 200 game events queued by the
// game's own senders, each copied for the three clients (600 queued copies:
// 50 move orders of 128 bytes, 50 objects created of 108, 50 hits of 84 and
// 50 fire-event messages of four records, 196), then one FlushOutgoingQueue:
// the gathering into one bundle per client under the budget, the packing,
// the copies of reliable messages onto the resend list, and every datagram
// handed to the in-memory carrier (those that did not fit the bundle go
// singly, as the game sends them). The queue is refilled untimed after each
// round.
//
// Baseline: the datagrams that flush produced, each sent once over loopback
// UDP. Every datagram the flush makes ends in one sendto of the session
// layer, so the kernel's send is the cost the game cannot avoid and the ratio
// says what the queue, bundle and packing add to it; a plain copy of the 600
// messages' bytes into three destination buffers is the other candidate, but
// it only shows the memory traffic and is given as memcpy_us.
//
// Counters: datagrams and bundles per flush, bytes sent, queued_bytes (the
// copies' bytes), resend_copies (reliable copies kept, 600), pool_lost
// (copies the node pool could not hold, must be 0).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/baselines/baselines.h"
#include "bench_pair.h"
#include "net/net_lists.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_wire.h"
#include "net_traffic.h"
#include "src/world/objects/objects.h"
#include "src/world/orders/order_codes.h"

namespace {

constexpr int32_t kEvents = 200;
constexpr int32_t kFireRecords = 4;

int32_t Unit(int32_t player, int32_t k) { return 1 + player * TRAFFIC_UNITS_PER_PLAYER + k % TRAFFIC_UNITS_PER_PLAYER; }

// The server's 200 events, in the order a busy tick would make them; answers
// the copies the pool could not take.
int32_t QueueServerEvents() {
  int32_t queuedBefore = gOutgoingQueue.count;
  for (int32_t e = 0; e < kEvents; ++e) {
    int32_t u = Unit(0, e * 7), enemy = Unit(1, e * 11);
    switch (e % 4) {
      case 0:
        SendUnitOrderMessage(u, static_cast<int32_t>(gPlacements[u].x) + 200, static_cast<int32_t>(gPlacements[u].y),
                             0, ORDER_MOVE);
        break;
      case 1:
        SendObjectCreatedMessage(gObjects[u].resourceIndex, gPlacements[u].x, gPlacements[u].y, gPlacements[u].heading,
                                 0, u, 1);
        break;
      case 2:
        // A hit of no points: the same size, and nothing in the world changes.
        SendDamageMessage(enemy, 0, 0, 0, u, static_cast<int32_t>(gPlacements[enemy].x),
                          static_cast<int32_t>(gPlacements[enemy].y));
        break;
      default:
        for (int32_t r = 0; r < kFireRecords; ++r) QueueFireEvent(Unit(0, e * 7 + r), Unit(1, e * 11 + r), 0);
        FlushFireEvents();
        break;
    }
  }
  return 3 * kEvents - (gOutgoingQueue.count - queuedBefore);
}

int64_t QueuedBytes() {
  int64_t bytes = 0;
  for (int32_t n = gOutgoingQueue.head; n != NET_NO_NODE; n = gNetNodes[n].next) bytes += gNetNodes[n].size;
  return bytes;
}

void BM_ServerFlush200EventsTo3Clients(benchmark::State& state) {
  if (!StartUdpTrafficBench(state)) return;
  BecomeTrafficMachine(0);
  StartTrafficTick(0);

  // A dry run: what one flush sends, and the copies' bytes per destination.
  int32_t lost = QueueServerEvents();
  int64_t queuedBytes = QueuedBytes();
  std::vector<std::vector<uint8_t>> copies(3);
  for (int32_t n = gOutgoingQueue.head; n != NET_NO_NODE; n = gNetNodes[n].next) {
    uint32_t d = NetGetU32(gNetNodes[n].bytes, NH_DESTINATION);
    if (d >= 2 && d <= 4) copies[d - 2].resize(copies[d - 2].size() + static_cast<size_t>(gNetNodes[n].size));
  }
  FlushOutgoingQueue();
  std::vector<TrafficDatagram> sent = TakeTrafficSent();
  int32_t resendCopies = gResendList.count;
  int64_t sentBytes = 0, bundles = 0;
  for (const TrafficDatagram& d : sent) {
    sentBytes += static_cast<int64_t>(d.bytes.size());
    bundles += IsBundle(d);
  }

  std::vector<uint8_t> drain(NET_MESSAGE_CAP);
  auto refill = [&] {
    while (BaselineUdpReceive(drain.data(), static_cast<int32_t>(drain.size())) >= 0) {
    }
    ClearTrafficSent();
    FreeNetList(gResendList);
    FreeOutgoingQueue();
    lost += QueueServerEvents();
  };
  refill();
  RunBesideBaseline(
      state, [] { FlushOutgoingQueue(); },
      [&] {
        for (const TrafficDatagram& d : sent) BaselineUdpSend(d.bytes.data(), static_cast<int32_t>(d.bytes.size()));
      },
      refill);

  // The plain copy: every queued copy's bytes into its destination's buffer.
  auto t0 = std::chrono::steady_clock::now();
  constexpr int32_t kCopies = 200;
  for (int32_t r = 0; r < kCopies; ++r) {
    size_t at[3] = {0, 0, 0};
    for (int32_t n = gOutgoingQueue.head; n != NET_NO_NODE; n = gNetNodes[n].next) {
      uint32_t d = NetGetU32(gNetNodes[n].bytes, NH_DESTINATION);
      if (d < 2 || d > 4) continue;
      size_t size = static_cast<size_t>(gNetNodes[n].size);
      std::memcpy(copies[d - 2].data() + at[d - 2], gNetNodes[n].bytes, size);
      at[d - 2] += size;
    }
    benchmark::ClobberMemory();
  }
  double memcpyUs =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / kCopies;
  EndTrafficSession();
  SetTrafficBudget(NET_DEFAULT_BUNDLE_BUDGET);
  BaselineUdpClose();

  state.counters["datagrams"] = static_cast<double>(sent.size());
  state.counters["bundles"] = static_cast<double>(bundles);
  state.counters["sent_bytes"] = static_cast<double>(sentBytes);
  state.counters["queued_bytes"] = static_cast<double>(queuedBytes);
  state.counters["resend_copies"] = resendCopies;
  state.counters["pool_lost"] = static_cast<double>(lost);
  state.counters["memcpy_us"] = memcpyUs;
  double projectUs = state.counters["project_us"];
  if (memcpyUs > 0.0) state.counters["ratio_to_memcpy"] = projectUs / memcpyUs;
}
BENCHMARK(BM_ServerFlush200EventsTo3Clients)->Arg(1600)->Arg(5120)->ArgName("budget")->Unit(benchmark::kMicrosecond);

}  // namespace
