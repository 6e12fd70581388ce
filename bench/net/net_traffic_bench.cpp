// The network core under the traffic of a four-player game with 500 units
// per player: one game second (20 ticks) of the server, which at every tick
// polls the three clients' bundles and acknowledgements, acknowledges and
// relays their events to the other two, applies them, writes its own units'
// events and flushes them, bundled and packed, to each client. The carrier
// is in memory; the messages are the game's own senders' (net_traffic.cpp).
//
// Baseline: the same datagrams (everything the server sends and receives in
// that second) each sent and received once over loopback UDP, the kernel's
// part of moving them with no game code. A plain copy of the same bytes is
// given as memcpy_us.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "bench/baselines/baselines.h"
#include "bench_pair.h"
#include "net/net_lists.h"
#include "net/net_send.h"
#include "net/net_wire.h"
#include "net_traffic.h"

namespace {

struct TrafficFigures {
  int64_t sentDatagrams = 0, sentBytes = 0, receivedDatagrams = 0, receivedBytes = 0;
  int64_t sentBundles = 0, packedBundles = 0, receivedBundles = 0, acks = 0;
};

TrafficFigures Measure(const TrafficTicks& inbox, const TrafficTicks& sent) {
  TrafficFigures f;
  for (const auto& tick : sent) {
    for (const TrafficDatagram& d : tick) {
      ++f.sentDatagrams;
      f.sentBytes += static_cast<int64_t>(d.bytes.size());
      f.sentBundles += IsBundle(d);
      f.packedBundles += IsBundle(d) && NetGet(d.bytes.data(), NH_TYPE) == MSG_PACKED_BUNDLE;
    }
  }
  for (const auto& tick : inbox) {
    for (const TrafficDatagram& d : tick) {
      ++f.receivedDatagrams;
      f.receivedBytes += static_cast<int64_t>(d.bytes.size());
      f.receivedBundles += IsBundle(d);
      f.acks += d.bytes.size() >= 16 && NetGet(d.bytes.data(), NH_TYPE) == MSG_ACK;
    }
  }
  return f;
}

void BM_ServerGameSecond4Players500Units(benchmark::State& state) {
  if (!StartUdpTrafficBench(state)) return;
  TrafficTicks inbox = RecordClientTraffic();
  BecomeTrafficMachine(0);
  TrafficTicks sent;
  RunServerSecond(inbox, &sent);
  TrafficFigures f = Measure(inbox, sent);
  // Every event found its unit: nothing waits on the deferred list.
  int32_t deferred = gDeferredEvents.count;

  std::vector<const TrafficDatagram*> all;
  for (size_t t = 0; t < sent.size(); ++t) {
    for (const TrafficDatagram& d : inbox[t]) all.push_back(&d);
    for (const TrafficDatagram& d : sent[t]) all.push_back(&d);
  }
  std::vector<uint8_t> buffer(NET_MESSAGE_CAP), copies(static_cast<size_t>(f.sentBytes + f.receivedBytes));
  int64_t lost = 0;
  auto restart = [&] {
    RestoreTrafficUnits();
    BecomeTrafficMachine(0);
  };
  restart();
  RunBesideBaseline(
      state, [&] { RunServerSecond(inbox, nullptr); },
      [&] {
        // A tick's datagrams at a time, as the socket's queue would hold them.
        size_t next = 0;
        for (size_t t = 0; t < sent.size(); ++t) {
          size_t end = next + inbox[t].size() + sent[t].size();
          for (size_t k = next; k < end; ++k)
            BaselineUdpSend(all[k]->bytes.data(), static_cast<int32_t>(all[k]->bytes.size()));
          for (size_t k = next; k < end; ++k)
            lost += BaselineUdpReceive(buffer.data(), static_cast<int32_t>(buffer.size())) < 0;
          next = end;
        }
      },
      restart);
  auto t0 = std::chrono::steady_clock::now();
  constexpr int32_t kCopies = 200;
  for (int32_t r = 0; r < kCopies; ++r) {
    size_t at = 0;
    for (const TrafficDatagram* d : all) {
      std::memcpy(copies.data() + at, d->bytes.data(), d->bytes.size());
      at += d->bytes.size();
    }
    benchmark::ClobberMemory();
  }
  double memcpyUs =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / kCopies;
  EndTrafficSession();
  SetTrafficBudget(NET_DEFAULT_BUNDLE_BUDGET);
  BaselineUdpClose();

  double ticks = TRAFFIC_TICKS_PER_SECOND;
  double bundles = static_cast<double>(f.sentBundles + f.receivedBundles);
  state.counters["sent_bytes_per_tick"] = static_cast<double>(f.sentBytes) / ticks;
  state.counters["received_bytes_per_tick"] = static_cast<double>(f.receivedBytes) / ticks;
  state.counters["client_bytes_per_tick"] = static_cast<double>(f.sentBytes) / ticks / 3.0;
  state.counters["datagrams_sent_per_second"] = static_cast<double>(f.sentDatagrams);
  state.counters["datagrams_received_per_second"] = static_cast<double>(f.receivedDatagrams);
  state.counters["deferred_events"] = deferred;
  state.counters["acks_received_per_second"] = static_cast<double>(f.acks);
  state.counters["bundles_per_second"] = bundles;
  state.counters["packed_bundles_sent"] = static_cast<double>(f.packedBundles);
  state.counters["memcpy_us"] = memcpyUs;
  state.counters["udp_lost"] = static_cast<double>(lost);
  double projectUs = state.counters["project_us"];
  // How many bundles one core could handle in a second at this cost, and the
  // share of a core the game second takes.
  if (projectUs > 0.0) {
    state.counters["bundles_per_cpu_second"] = bundles / (projectUs / 1.0e6);
    state.counters["core_share"] = projectUs / 1.0e6;
  }
}
BENCHMARK(BM_ServerGameSecond4Players500Units)->Arg(1600)->Arg(5120)->ArgName("budget")->Unit(benchmark::kMillisecond);

}  // namespace
