// One world tick with 2,000 particles running their scripts (tumbling
// debris thrown up and falling back, smoke puffs rising and turning) beside
// the same tick with the particles taken out: the difference is what the
// particle interpreter and the particles' motion cost per tick. Both ticks
// start from the same saved tables every round.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_map.h"
#include "bench_pair.h"
#include "tools/formats/map_writer.h"
#include "tools/formats/particle_script_writer.h"
#include "platform/angles.h"
#include "src/units/combat/particle_run.h"
#include "src/units/combat/particle_scripts.h"
#include "units/unit_behaviours.h"
#include "world/behaviour_table.h"
#include "src/world/map/map_files.h"
#include "src/world/objects/object_grid.h"
#include "src/world/objects/objects.h"
#include "src/world/orders/order_interface.h"
#include "src/world/orders/order_lists.h"
#include "src/world/orders/queued_commands.h"
#include "src/world/objects/resource_record.h"
#include "world/world_tick.h"

namespace fs = std::filesystem;

namespace {

// Measures what particles add to a world tick by running the tick from two saved states. LoadOnce
// prepares the map, resources and scripts; Build then saves the tables before and after
// AddParticle has filled them. The benchmark restores one state ahead of each tick and turns the
// gap between the two times into a cost per particle. The scripts must be loaded before Build,
// since AddParticle looks them up by name.
constexpr uint32_t MAP_CELLS = 16;
constexpr int32_t PARTICLES = 2000;

int32_t gDebris, gDummy;

ParticleInstruction I(const std::string& k, std::vector<std::string> v = {}) { return {k, std::move(v)}; }

bool LoadOnce() {
  static int32_t loaded = -1;
  if (loaded >= 0) return loaded == 1;
  // Marked as failed before any work, so an early return below is remembered and a later call
  // reports false without trying again. The states are -1 for not tried, 0 for failed and 1 for
  // ready.
  loaded = 0;
  InitAngleMath();
  RegisterUnitBehaviours();
  MapDescription map = FlatBenchMap("field", MAP_CELLS);
  if (!LoadBenchMap(map, "dovrak-particle-bench")) return false;
  ClearResourceTable();
  AddResourceRecord("Unused", -1);
  gDummy = AddResourceRecord("Dummy", -1);
  gDebris = AddResourceRecord("Debris", -1);
  for (int32_t r : {gDummy, gDebris}) gResources[r].graphicWord = 0x40000000u;
  // Long waits keep every particle in its motion for the whole benchmark.
  const std::vector<ParticleScriptSpec> scripts = {
      {"Unused", {}},
      {"Tumble",
       {I("SPEED", {"2"}), I("YAW_DELTA", {"9"}), I("ROLL_DELTA", {"-14"}), I("ALTITUDE_DELTA", {"6"}),
        I("ALTITUDE_RATE", {"-0.2"}), I("ZOOM_DELTA", {"0.001"}), I("WAIT", {"8000"})}},
      {"Rise",
       {I("SPEED", {"0.4"}), I("ALTITUDE_DELTA", {"1"}), I("YAW_RATE", {"0.05"}), I("ANIMATE_RATE", {"4"}),
        I("ANIMATE_DELTA", {"1"}), I("WAIT", {"8000"})}},
  };
  // The map's folder is the working folder now.
  std::string error;
  if (!WriteParticleScriptFile("data/maps/Particle.sct", scripts, &error)) return false;
  LoadParticleScripts();
  // The empty script listed first keeps index 0 out of use, so only an index above 0 counts as
  // found.
  loaded = FindParticleScript("Tumble") > 0 ? 1 : 0;
  return loaded == 1;
}

// A copy of the object and placement tables with their count. Save takes all OBJECT_SLOTS entries,
// not just those in use, so Restore also clears away whatever a tick left in later slots. Save
// must run before Restore, which copies whole arrays from the vectors.
struct Tables {
  std::vector<ObjectRecord> objects;
  std::vector<PlacementRecord> placements;
  int32_t count = 0;
  void Save() {
    objects.assign(gObjects, gObjects + OBJECT_SLOTS);
    placements.assign(gPlacements, gPlacements + OBJECT_SLOTS);
    count = gObjectCount;
  }
  void Restore() const {
    std::memcpy(gObjects, objects.data(), sizeof gObjects);
    std::memcpy(gPlacements, placements.data(), sizeof gPlacements);
    gObjectCount = count;
  }
};

// Appends one particle at the end of the table and returns its slot. Even i becomes tumbling
// debris, odd i a rising puff, 50 to a row: i = 1999 stands at x = 300 + 49 * 90 = 4710, y = 300 +
// 39 * 110 = 4590.
int32_t AddParticle(int32_t i) {
  int32_t slot = gObjectCount++;
  ClearObjectSlot(slot);
  PlacementRecord& p = gPlacements[slot];
  ObjectRecord& o = gObjects[slot];
  const int32_t resource = i % 2 == 0 ? gDebris : gDummy;
  p.graphicWord = gResources[resource].graphicWord;
  p.x = static_cast<float>(300 + (i % 50) * 90);
  p.y = static_cast<float>(300 + (i / 50) * 110);
  p.heading = static_cast<int16_t>((i * 97) & 4095);
  p.side = SIDE_NEUTRAL;
  p.state = STATE_EFFECT;
  o.resourceIndex = resource;
  o.target = o.replacedBy = o.engagedTarget = -1;
  o.gridNext = -1;
  o.scale = 1.0f;
  StartParticleMotion(slot, FindParticleScript(i % 2 == 0 ? "Tumble" : "Rise"));
  RunParticleScript(slot);  // past the script's start: in their motion from here on
  return slot;
}

// Saves the world without particles first, because they are then added to the same global tables.
// The counts end up as 1 and 2001, slot 0 being included in both.
void Build(Tables* with, Tables* without) {
  ClearObjectTables();
  ResetShellState();
  ResetWorldTick();
  ClearQueuedCommands();
  FillOrderListSteps(0x64);
  gObjectCount = 1;
  gLodgmentCount = 0;
  gWorldRunning = 1;
  RebuildObjectGrid();
  without->Save();
  for (int32_t i = 0; i < PARTICLES; ++i) AddParticle(i);
  RebuildObjectGrid();
  with->Save();
}

void BM_TickWith2000ParticlesBesideWithout(benchmark::State& state) {
  if (!LoadOnce()) {
    state.SkipWithError("map or scripts not written");
    // SkipWithError does not leave the function, so the return is needed to keep Build from
    // running without scripts.
    return;
  }
  Tables with, without;
  Build(&with, &without);
  // A tick changes the tables in place, so either side gets its own restore before it runs.
  RunBesideBaselineAfterSetUp(
      state, [&] { with.Restore(); }, [] { RunSimulationTick(); }, [&] { without.Restore(); },
      [] { RunSimulationTick(); }, [] {});
  if (state.iterations() == 0) return;
  state.counters["particles"] = with.count - without.count;
  // Microseconds times 1000 gives nanoseconds, shared among the added particles: a gap of 100 us
  // over 2000 particles is 50 ns each.
  state.counters["per_particle_ns"] = (state.counters["project_us"] - state.counters["baseline_us"]) * 1000.0 /
                                      (with.count - without.count);
  state.SetLabel("tick with the particles / the same tick without");
}
BENCHMARK(BM_TickWith2000ParticlesBesideWithout)->Unit(benchmark::kMicrosecond);

}  // namespace
