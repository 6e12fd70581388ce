/*
 * Times the script interpreter on worlds where many objects run the same text. MakeWorld resets
 * the global tables, places the objects and compiles one copy per scripted object; TickScripts
 * then runs each script once and advances the mission clock. Compilation stays outside the timed
 * loops.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "src/world/objects/resource_record.h"
#include "src/mission/scripts/vada_compiler.h"
#include "src/mission/scripts/vada_interpreter.h"
#include "src/mission/scripts/vada_links.h"
#include "src/mission/scripts/vada_slots.h"
#include "src/world/map/map_store.h"
#include "src/world/objects/objects.h"
#include "world/world_tick.h"

namespace {

// Objects spread over a 3200 x 3200 map on both sides; the first `scripts`
// of them carry a script in the slot of the same number.
void MakeWorld(int32_t objects, int32_t scripts, const std::string& text) {
  // Everything left by an earlier benchmark goes first, since both share these globals.
  FreeAllVadaScripts();
  ClearVadaTables();
  ClearObjectTables();
  ClearResourceTable();
  ResetVadaRunState();
  AddResourceRecord("Unused", -1);
  int32_t tank = AddResourceRecord("Tank", -1);
  gResources[tank].type = RESOURCE_LAND;
  gMapWidth = gMapHeight = 3200 / MAP_CELL_UNITS;
  gLodgmentCount = 1;
  gObjectCount = 1 + objects;
  ClearObjectSlot(0);
  gObjects[0].resourceIndex = 0;
  for (int32_t i = 1; i <= objects; ++i) {
    ClearObjectSlot(i);
    gObjects[i].resourceIndex = tank;
    gObjects[i].uniqueId = gPlacements[i].uniqueId = DYNAMIC_ID_BASE + static_cast<uint32_t>(i);
    gPlacements[i].graphicWord = 0x40000000u;
    gPlacements[i].side = static_cast<uint8_t>(1 + i % 2);
    gPlacements[i].x = static_cast<float>((i * 37) % 3200);
    gPlacements[i].y = static_cast<float>((i * 91) % 3200);
  }
  for (int32_t s = 0; s < scripts; ++s) {
    // Slot 0 belongs to object 1 and slot 63 to object 64, so scripts must not exceed objects.
    int32_t o = 1 + s;
    CompileVadaText(s, text.c_str());
    gObjects[o].vadaSlot = s;
    gObjects[o].vadaFlags = VADA_FLAG_ACTIVE | VADA_FLAG_COMPILED;
  }
}

void TickScripts(int32_t scripts) {
  for (int32_t s = 0; s < scripts; ++s) {
    // The interpreter's current object is set before each run and matches the argument.
    gVadaSelf = 1 + s;
    RunVadaScript(1 + s);
  }
  // Advanced after the whole pass, so all scripts of one tick start from the same time.
  ++gMissionTicks;
}

}  // namespace

// 64 scripts gating on the area and count conditions over 2,500 objects: one tick.
static void BM_VadaAreaGatesOneTick(benchmark::State& state) {
  // Alternating sides put 1250 of the 2500 objects on each, the number in the COUNT_EQUAL line.
  MakeWorld(2500, 64,
            "! L\n"
            "IF IN_AREA 2 3 1600 1600 800\n"
            "IF COUNT_EQUAL -2 1250 THEN NAVMAPON\n"
            "GOTO L\n");
  for (auto _ : state) TickScripts(64);
  FreeAllVadaScripts();
}
BENCHMARK(BM_VadaAreaGatesOneTick);

// 256 scripts running a mixed loop with a stream; the time per tick over 1,000 ticks.
static void BM_VadaMixedLoop1000Ticks(benchmark::State& state) {
  MakeWorld(600, 256,
            "! L\n"
            "BEGINSTREAM\n"
            "LOOPCOUNT 1\n"
            "ARROWMARKER 10 10\n"
            "IF LOOPCOUNT_GREATER 5 THEN LOOPCOUNT 0\n"
            "ENDSTREAM\n"
            "IF FORCESINAREA 800 800 400 2 10 THEN NOOP\n"
            "WAITFORTIME 2\n"
            "GOTO L\n");
  // The world is not rebuilt between iterations, so scripts carry on from where the previous
  // thousand ticks left them.
  for (auto _ : state)
    for (int t = 0; t < 1000; ++t) TickScripts(256);
  // Rate and invert together give seconds per tick: 10 iterations in 5 s are 10,000 ticks, or
  // 0.0005 s each.
  state.counters["time_per_tick"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  FreeAllVadaScripts();
}
BENCHMARK(BM_VadaMixedLoop1000Ticks)->Unit(benchmark::kMillisecond);
