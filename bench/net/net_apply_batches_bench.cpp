// A client of a four-player game applying the server's two batch events on
// a world of 3,000 objects (the traffic world of net_traffic.cpp with 1,000
// more units): a fire-event message of 20 records (shooter and target each
// looked up by unique id) and a unit-state batch of 50 records (each unit
// looked up, and the target of every other one), both written by the
// server's own senders (QueueFireEvent / FlushFireEvents, PackUnitState /
// SendUnitStateBatch) and applied through DispatchGameEvent. The ids are
// spread over the whole slot range. The objects the records touch are put
// back untimed after each round, so every round applies the same records to
// the same world.
//
// Baseline: the same 115 ids, in the same order, looked up in a
// std::unordered_map from unique id to slot built once over the world (the
// textbook index; its upkeep is not timed). A linear scan of a packed array
// of the 3,000 ids, the textbook scan, is given as linear_scan_us: the gap
// between it and project_us is the stride of the object records.
//
// Counters: lookups per round, taken (state records applied, must be 50),
// engaged (fire records applied, 20),
// per_lookup_ns of the project (its whole time over the lookups).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "bench_pair.h"
#include "net/net_events.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_transport.h"
#include "net/net_wire.h"
#include "net/unit_state_batch.h"
#include "net_traffic.h"
#include "world/behaviour_table.h"
#include "src/world/objects/objects.h"

namespace {

constexpr int32_t kObjects = 3000;
constexpr int32_t kFireRecords = NET_FIRE_EVENT_MAX;
constexpr int32_t kStateRecords = UNIT_STATE_BATCH_MAX;
// The unit-state batch takes only units of the players' slot range.
constexpr int32_t kFirstPlayerSlot = 256;

using Bytes = std::vector<uint8_t>;

// Slots spread over 1..3000 by a stride prime to the range.
int32_t SpreadSlot(int32_t k, int32_t stride, int32_t first) { return first + (k * stride + 17) % (kObjects + 1 - first); }

// The nearest slot at or after s on the other side from unit's.
int32_t EnemySlotNear(int32_t s, int32_t unit) {
  for (int32_t t = s; t < s + kObjects; ++t) {
    int32_t slot = 1 + (t - 1) % kObjects;
    if (gPlacements[slot].side != gPlacements[unit].side) return slot;
  }
  return 0;
}

struct Batches {
  Bytes fire, state;
  std::vector<uint32_t> ids;  // every id the two appliers look up, in their order
  std::vector<int32_t> touched;
};

void Touch(Batches* b, int32_t slot) {
  b->ids.push_back(gObjects[slot].uniqueId);
  b->touched.push_back(slot);
}

// The server writes both batches at the first tick.
void RecordServerBatches(Batches* b) {
  BecomeTrafficMachine(0);
  StartTrafficTick(0);
  for (int32_t k = 0; k < kFireRecords; ++k) {
    int32_t shooter = SpreadSlot(k, 149, 1), target = EnemySlotNear(SpreadSlot(k, 283, 1), shooter);
    QueueFireEvent(shooter, target, 0);
    Touch(b, shooter);
    Touch(b, target);
  }
  FlushFireEvents();
  b->fire.assign(gNetMessage, gNetMessage + NetGet(gNetMessage, NH_TOTAL_SIZE));
  for (int32_t k = 0; k < kStateRecords; ++k) {
    int32_t u = SpreadSlot(k, 59, kFirstPlayerSlot);
    // Units at work, half of them with a target.
    gObjects[u].behaviourHandler = HANDLER_WAIT_FOR_ORDERS;
    gObjects[u].target = k % 2 == 0 ? EnemySlotNear(SpreadSlot(k, 211, 1), u) : -1;
    PackUnitState(&gUnitStateBatch[k], u);
    Touch(b, u);
    if (gObjects[u].target > 0) Touch(b, gObjects[u].target);
  }
  gUnitStateCount = kStateRecords;
  SendUnitStateBatch();
  b->state.assign(gNetMessage, gNetMessage + NetGet(gNetMessage, NH_TOTAL_SIZE));
  FreeOutgoingQueue();
}

void BM_ClientAppliesFireAndStateBatches3000Objects(benchmark::State& state) {
  std::string error;
  if (!SetUpTrafficWorld(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  AddTrafficUnits(kObjects - TRAFFIC_PLAYERS * TRAFFIC_UNITS_PER_PLAYER);
  if (gObjectCount != kObjects + 1) {
    state.SkipWithError("the world did not reach 3000 objects");
    return;
  }
  Batches b;
  RecordServerBatches(&b);
  BecomeTrafficMachine(1);
  StartTrafficTick(0);
  // Quiet long enough that the batch's records are taken.
  for (int32_t u = 1; u < gObjectCount; ++u) gObjects[u].stateSentTime = static_cast<int32_t>(NetNow() - 1000u);
  std::vector<ObjectRecord> objects;
  std::vector<PlacementRecord> placements;
  for (int32_t slot : b.touched) {
    objects.push_back(gObjects[slot]);
    placements.push_back(gPlacements[slot]);
  }
  auto restore = [&] {
    for (size_t k = 0; k < b.touched.size(); ++k) {
      gObjects[b.touched[k]] = objects[k];
      gPlacements[b.touched[k]] = placements[k];
    }
  };

  std::unordered_map<uint32_t, int32_t> index;
  std::vector<uint32_t> packedIds(static_cast<size_t>(gObjectCount));
  for (int32_t u = 0; u < gObjectCount; ++u) {
    packedIds[static_cast<size_t>(u)] = gObjects[u].uniqueId;
    if (u >= 1) index.emplace(gObjects[u].uniqueId, u);
  }
  Bytes fire = b.fire, batch = b.state;
  int64_t found = 0;
  RunBesideBaseline(
      state,
      [&] {
        // The appliers read a copy of their own, as the receiver hands them.
        DispatchGameEvent(fire.data(), static_cast<int32_t>(fire.size()));
        DispatchGameEvent(batch.data(), static_cast<int32_t>(batch.size()));
      },
      [&] {
        for (uint32_t id : b.ids) {
          auto it = index.find(id);
          found += it != index.end() ? it->second : 0;
        }
        benchmark::DoNotOptimize(found);
      },
      restore);

  // The taken records leave their units' activity time at this tick; an
  // applied fire event sets its shooter engaging.
  // (a state record may take a shooter's handler back, so that is counted first).
  DispatchGameEvent(fire.data(), static_cast<int32_t>(fire.size()));
  int32_t taken = 0, engaged = 0;
  for (int32_t k = 0; k < kFireRecords; ++k) engaged += RunsBehaviour(SpreadSlot(k, 149, 1), ENGAGE_NEARBY_ENEMIES);
  DispatchGameEvent(batch.data(), static_cast<int32_t>(batch.size()));
  for (int32_t k = 0; k < kStateRecords; ++k)
    taken += gObjects[SpreadSlot(k, 59, kFirstPlayerSlot)].stateSentTime == static_cast<int32_t>(NetNow());
  restore();

  auto t0 = std::chrono::steady_clock::now();
  constexpr int32_t kScans = 200;
  for (int32_t r = 0; r < kScans; ++r) {
    for (uint32_t id : b.ids) {
      int32_t slot = 0;
      for (size_t u = 1; u < packedIds.size(); ++u)
        if (packedIds[u] == id) {
          slot = static_cast<int32_t>(u);
          break;
        }
      found += slot;
    }
    benchmark::DoNotOptimize(found);
  }
  double scanUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / kScans;
  EndTrafficSession();

  double lookups = static_cast<double>(b.ids.size());
  state.counters["objects"] = gObjectCount - 1;
  state.counters["lookups"] = lookups;
  state.counters["taken"] = taken;
  state.counters["engaged"] = engaged;
  state.counters["linear_scan_us"] = scanUs;
  state.counters["per_lookup_ns"] = state.counters["project_us"] * 1000.0 / lookups;
}
BENCHMARK(BM_ClientAppliesFireAndStateBatches3000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
