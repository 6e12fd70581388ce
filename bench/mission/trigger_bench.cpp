/*
 * Times CheckMissionTriggers over a synthetic world held in global tables. Each benchmark builds
 * that world once before its timed loop, then either reports a move for one object after another
 * or makes a single call with no object or event.
 */
#include <benchmark/benchmark.h>

#include "src/mission/triggers/mission_outcome.h"
#include "src/world/objects/resource_record.h"
#include "src/mission/triggers/trigger_check.h"
#include "src/mission/triggers/trigger_links.h"
#include "src/mission/triggers/trigger_records.h"
#include "src/world/map/map_store.h"
#include "src/world/objects/objects.h"

namespace {

// 2,000 moving units on both sides and 30 records: ten win, ten lose and
// ten objectives mixing event and area conditions.
void MakeTriggerWorld(int32_t objects) {
  ClearObjectTables();
  ClearResourceTable();
  ClearMissionTriggerTables();
  AddResourceRecord("Unused", -1);
  int32_t tank = AddResourceRecord("Tank", -1);
  gResources[tank].type = RESOURCE_LAND;
  gMapWidth = gMapHeight = 10;
  gLodgmentCount = 1;
  // Slot 0 is counted but holds no unit, so 2000 objects give a count of 2001.
  gObjectCount = 1 + objects;
  ClearObjectSlot(0);
  for (int32_t i = 1; i <= objects; ++i) {
    ClearObjectSlot(i);
    gObjects[i].resourceIndex = tank;
    gObjects[i].uniqueId = gPlacements[i].uniqueId = DYNAMIC_ID_BASE + static_cast<uint32_t>(i);
    gPlacements[i].graphicWord = 0x40000000u;
    gPlacements[i].side = static_cast<uint8_t>(1 + i % 2);
    // 37 and 91 share no factor with 3200, so neither coordinate repeats within 3200 objects;
    // object 100 lands at (500, 2700).
    gPlacements[i].x = static_cast<float>((i * 37) % 3200);
    gPlacements[i].y = static_cast<float>((i * 91) % 3200);
  }
  const int32_t kinds[] = {TRIG_LOCATION, TRIG_DESTROYED_IN_LOCATION, TRIG_ENEMYFORCES, TRIG_UNITS_IN_AREA,
                           TRIG_ATTACKED};
  for (int32_t i = 0; i < TRIGGER_TABLE_SIZE; ++i) {
    TriggerRecord r = {};
    // The five kinds repeat in turn, so records 0 and 5 are both TRIG_LOCATION.
    r.condition = kinds[i % 5];
    r.args[0] = 100 + i;
    r.args[2] = 3000;
    r.args[3] = 3000;
    gWinTriggers[i] = gLoseTriggers[i] = gPhaseObjectives[i] = r;
  }
  gWinTriggerCount = gLoseTriggerCount = gPhaseObjectiveCount = TRIGGER_TABLE_SIZE;
  gWinGroupCounts[0] = gLoseGroupCounts[0] = TRIGGER_TABLE_SIZE;
}

void BM_MoveEventsOneTick(benchmark::State& state) {
  MakeTriggerWorld(2000);
  for (auto _ : state)
    for (int32_t i = 1; i <= 2000; ++i) benchmark::DoNotOptimize(CheckMissionTriggers(i, TRIGGER_EVENT_MOVED));
}
BENCHMARK(BM_MoveEventsOneTick);

void BM_PollFrame(benchmark::State& state) {
  MakeTriggerWorld(2840);
  for (auto _ : state) {
    // Set again before each call, so every iteration starts one step short of the interval
    // whatever the last call left there.
    gTriggerPollCounter = TRIGGER_POLL_INTERVAL - 1;
    benchmark::DoNotOptimize(CheckMissionTriggers(0, 0));
  }
}
BENCHMARK(BM_PollFrame);

}  // namespace
