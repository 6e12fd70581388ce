/*
 * Measures a simulation tick in which 256 units each run their own compiled copy of one script.
 * MakeWorld resets the shared global tables and fills them again, and RunBesideBaseline then sets
 * the tick against a plain copy of the same compiled code. The world carries on from one iteration
 * to the next, so the scripts are met at different points of their loop.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_pair.h"
#include "src/mission/scripts/vada_code.h"
#include "src/mission/scripts/vada_compiler.h"
#include "src/mission/scripts/vada_interpreter.h"
#include "src/mission/scripts/vada_slots.h"
#include "platform/angles.h"
#include "units/unit_behaviours.h"
#include "world/behaviour_table.h"
#include "src/world/map/map_store.h"
#include "src/world/objects/objects.h"
#include "src/world/orders/queued_commands.h"
#include "src/world/objects/resource_record.h"
#include "world/world_switches.h"
#include "world/world_tick.h"

namespace {

constexpr int32_t kScripts = 256;

// 256 standing units that run a looping script through RunC2 in their
// behaviour slot: a stream of counter work, an area count and a short wait.
void MakeWorld() {
  InitAngleMath();
  RegisterUnitBehaviours();
  FreeAllVadaScripts();
  ClearVadaTables();
  ClearObjectTables();
  ClearResourceTable();
  ResetWorldSwitches();
  ResetWorldTick();
  ResetVadaRunState();
  ClearQueuedCommands();
  SetMapSize(10, 10);
  // Object 0 takes this first record as a placeholder; the units use the index returned for the
  // second one.
  AddResourceRecord("Unused", -1);
  int32_t r = AddResourceRecord("Tank", -1);
  gResources[r].type = RESOURCE_LAND;
  gResources[r].graphicWord = 0x40000000u;
  gResources[r].fuelBurn = -1;
  gObjectCount = 1;
  gLodgmentCount = 1;
  gPlacements[0].graphicWord = 1;
  gObjects[0].resourceIndex = 0;
  const char* text =
      "! L\n"
      "BEGINSTREAM\n"
      "LOOPCOUNT 1\n"
      "IF LOOPCOUNT_GREATER 5 THEN LOOPCOUNT 0\n"
      "ENDSTREAM\n"
      "IF FORCESINAREA 800 800 400 2 10 THEN NOOP\n"
      "WAITFORTIME 2\n"
      "GOTO L\n";
  // Units start at object 1 but scripts at slot 0, so unit i owns slot i - 1, in the compile call
  // and in vadaSlot alike.
  for (int32_t i = 1; i <= kScripts; ++i) {
    PlacementRecord& p = gPlacements[i];
    ObjectRecord& o = gObjects[i];
    ClearObjectSlot(i);
    p.graphicWord = gResources[r].graphicWord;
    // Spreads the units without random numbers: unit 100 stands at x = 100 + 3700 % 3000 = 800 and
    // y = 100 + 9100 % 3000 = 200.
    p.x = static_cast<float>(100 + (i * 37) % 3000);
    p.y = static_cast<float>(100 + (i * 91) % 3000);
    p.side = static_cast<uint8_t>(1 + i % 2);
    o.resourceIndex = r;
    // The object and its placement must carry the same id.
    o.uniqueId = p.uniqueId = DYNAMIC_ID_BASE + static_cast<uint32_t>(i);
    CompileVadaText(i - 1, text);
    o.vadaSlot = i - 1;
    o.vadaFlags = VADA_FLAG_ACTIVE | VADA_FLAG_COMPILED;
    o.behaviourHandler = HandlerIdOf(RUN_C2);
    gObjectCount = i + 1;
  }
  gWorldRunning = 1;
}

// One world tick of the 256 script runners, beside a copy of their 256
// compiled scripts (the least a tick that touches every script could do).
void BM_TickWith256Scripts(benchmark::State& state) {
  MakeWorld();
  std::vector<int32_t> copy(static_cast<size_t>(kScripts) * VADA_CODE_WORDS);
  RunBesideBaseline(
      state,
      [] {
        RunSimulationTick();
        // The counters move on after each tick, so the next iteration runs at a later time.
        ++gTickCount;
        ++gMissionTicks;
      },
      [&copy] {
        // Copies just the words each script uses, though every slot has room for VADA_CODE_WORDS.
        for (int32_t s = 0; s < kScripts; ++s)
          std::memcpy(copy.data() + static_cast<size_t>(s) * VADA_CODE_WORDS, gVadaSlots.code[s],
                      sizeof(int32_t) * static_cast<size_t>(gVadaSlots.length[s]));
        benchmark::DoNotOptimize(copy.data());
      });
  FreeAllVadaScripts();
}
BENCHMARK(BM_TickWith256Scripts);

}  // namespace
