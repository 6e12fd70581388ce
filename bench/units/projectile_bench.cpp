// One world tick of a battle with 200 shots in flight (shells lobbed by tanks,
// guided missiles homing, bullets) beside the same tick with the shots taken
// out: the difference is what the flight of 200 projectiles costs per tick.
// Both ticks start from the same saved tables every round.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_map.h"
#include "bench_pair.h"
#include "tools/formats/map_writer.h"
#include "platform/angles.h"
#include "units/unit_behaviours.h"
#include "units/unit_services.h"
#include "src/units/combat/weapons.h"
#include "world/behaviour_table.h"
#include "src/world/map/map_files.h"
#include "src/world/objects/object_grid.h"
#include "src/world/objects/objects.h"
#include "src/world/orders/order_interface.h"
#include "src/world/orders/order_lists.h"
#include "src/world/orders/queued_commands.h"
#include "src/world/objects/resource_record.h"
#include "world/unit_services.h"
#include "world/world_tick.h"

namespace fs = std::filesystem;

namespace {

// The lineup in BuildBattle spans x 940 to 2560 and y 400 to 4320, so the map has to be large
// enough to hold that area.
constexpr uint32_t MAP_CELLS = 16;
constexpr int32_t SHOTS = 200;

int32_t gTank, gShell, gMissile, gBullet;

int32_t Projectile(const char* name, int32_t type, float speed) {
  int32_t r = AddResourceRecord(name, -1);
  gResources[r].type = type;
  gResources[r].graphicWord = 0x40000000u;
  gResources[r].speed = speed;
  return r;
}

// The static holds three states: -1 not tried, 0 failed, 1 loaded. It is set to 0 before the work
// starts, so an early return leaves a failure on record and later calls answer false without
// trying again.
bool LoadOnce() {
  static int32_t loaded = -1;
  if (loaded >= 0) return loaded == 1;
  loaded = 0;
  InitAngleMath();
  RegisterUnitBehaviours();
  MapDescription map = FlatBenchMap("battle", MAP_CELLS);
  if (!LoadBenchMap(map, "dovrak-projectile-bench")) return false;
  ClearResourceTable();
  // A filler takes the first index after the clear, which keeps the tank and shot types off it.
  AddResourceRecord("Unused", -1);
  gTank = AddResourceRecord("Tank", -1);
  ResourceRecord& r = gResources[gTank];
  r.type = RESOURCE_LAND;
  r.graphicWord = 0x40000000u;
  r.speed = 0.0f;
  for (float& f : r.terrainFactors) f = 1.0f;
  gShell = Projectile("Shell", RESOURCE_PROJECTILE, 4.0f);
  gMissile = Projectile("Missile", RESOURCE_GUIDEDMISSILE, 3.0f);
  gBullet = Projectile("Bullet", RESOURCE_SMALLBULLET, 5.0f);
  loaded = 1;
  return true;
}

// Appends a tank at the end of the used slots and returns its slot, which BuildBattle later uses
// as a target. The caller must have set gObjectCount and left room in the tables.
int32_t AddTank(float x, float y, uint8_t side, int32_t weapon) {
  int32_t slot = gObjectCount++;
  ClearObjectSlot(slot);
  PlacementRecord& p = gPlacements[slot];
  ObjectRecord& o = gObjects[slot];
  p.graphicWord = gResources[gTank].graphicWord;
  p.x = x;
  p.y = y;
  p.side = side;
  o.resourceIndex = gTank;
  o.uniqueId = p.uniqueId = NextDynamicObjectId(0);
  o.length = o.width = 8.0f;
  // Slot numbers start at 0, so -1 has to stand for no object here.
  o.target = o.replacedBy = o.engagedTarget = -1;
  o.gridNext = -1;
  o.primaryCommand = 1;
  o.visibility = 100;
  o.slotWeapon[ATTACK_GROUND_TO_GROUND] = weapon;
  // The range covers both columns of tanks: opposite tanks stand 1500 apart in the first and 1620
  // in the second.
  o.slotRange[ATTACK_GROUND_TO_GROUND] = 3000;
  o.slotFlags[ATTACK_GROUND_TO_GROUND] = 1;
  o.slotDamage[ATTACK_GROUND_TO_GROUND] = 10;
  ComputeObjectBounds(slot);
  return slot;
}

struct Tables {
  std::vector<ObjectRecord> objects;
  std::vector<PlacementRecord> placements;
  int32_t count = 0;
  void Save() {
    objects.assign(gObjects, gObjects + OBJECT_SLOTS);
    placements.assign(gPlacements, gPlacements + OBJECT_SLOTS);
    count = gObjectCount;
  }
  // Needs an earlier Save: memcpy reads the full size of both global arrays, and the vectors are
  // empty until then.
  void Restore() const {
    std::memcpy(gObjects, objects.data(), sizeof gObjects);
    std::memcpy(gPlacements, placements.data(), sizeof gPlacements);
    gObjectCount = count;
  }
};

// 100 tanks a side facing each other 1500 apart; each fires one shot of its
// weapon (shells, missiles, bullets in turn) at the tank opposite.
void BuildBattle(Tables* withShots, Tables* without) {
  ClearObjectTables();
  ResetShellState();
  ResetWorldTick();
  ClearQueuedCommands();
  FillOrderListSteps(0x64);
  // Tanks start at slot 1, so the 100 pairs fill slots 1 to 200 and the count ends at 201.
  gObjectCount = 1;
  gLodgmentCount = 0;
  gWorldRunning = 1;
  std::vector<int32_t> west, east;
  const int32_t weapons[3] = {gShell, gMissile, gBullet};
  // Each side stands in two columns of 50. For i = 73, y is 400 + 23 * 80 = 2240 and dx is 60,
  // which puts the pair at x 940 and 2560.
  for (int32_t i = 0; i < SHOTS / 2; ++i) {
    float y = static_cast<float>(400 + (i % 50) * 80);
    float dx = static_cast<float>((i / 50) * 60);
    west.push_back(AddTank(1000.0f - dx, y, SIDE_LOCAL, weapons[i % 3]));
    // Shifting the weapon by one gives the two tanks of a pair different weapons; over both sides
    // that makes 67 shells, 67 missiles and 66 bullets.
    east.push_back(AddTank(2500.0f + dx, y, SIDE_OTHER, weapons[(i + 1) % 3]));
  }
  RebuildObjectGrid();
  // Saved before the first shot, so this copy holds the tanks alone.
  without->Save();
  for (int32_t i = 0; i < SHOTS / 2; ++i) {
    for (auto [a, t] : {std::pair{west[i], east[i]}, std::pair{east[i], west[i]}}) {
      // The target must be set first, since the weapon is chosen for it and then fired.
      gObjects[a].target = t;
      ChooseWeaponForTarget(a);
      FireWeapon(a);
    }
  }
  RebuildObjectGrid();
  withShots->Save();
}

void BM_TickWith200ProjectilesBesideWithout(benchmark::State& state) {
  if (!LoadOnce()) {
    state.SkipWithError("map not written");
    return;
  }
  Tables withShots, without;
  BuildBattle(&withShots, &without);
  // Counts the slots that firing really added instead of assuming SHOTS.
  int32_t inFlight = withShots.count - without.count;
  RunBesideBaselineAfterSetUp(
      state, [&] { withShots.Restore(); }, [] { RunSimulationTick(); }, [&] { without.Restore(); },
      [] { RunSimulationTick(); }, [] {});
  if (state.iterations() == 0) return;
  state.counters["shots_in_flight"] = inFlight;
  // With 260 us against 60 us and 200 shots this gives 1 us per shot; a count of zero divides by 1
  // instead.
  state.counters["per_shot_us"] =
      (state.counters["project_us"] - state.counters["baseline_us"]) / (inFlight > 0 ? inFlight : 1);
  state.SetLabel("tick with the shots / the same tick without");
}
BENCHMARK(BM_TickWith200ProjectilesBesideWithout)->Unit(benchmark::kMicrosecond);

}  // namespace
