// Combat costs: a large blast's area damage over a full object table, and a
// tick of 500 live effects, each beside a plain loop doing the least the same
// job needs (every object tested against the square; every effect's frame
// advanced), so the figures read as a multiple of that floor.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench_pair.h"
#include "platform/angles.h"
#include "src/units/combat/damage.h"
#include "src/units/combat/effect_objects.h"
#include "units/unit_behaviours.h"
#include "world/behaviour_table.h"
#include "src/world/map/map_store.h"
#include "src/world/objects/object_grid.h"
#include "src/world/objects/objects.h"
#include "src/world/objects/resource_record.h"

namespace {

std::vector<uint32_t> gAnimationBlock(64, 24);

int32_t MakeTable(int32_t objects) {
  InitAngleMath();
  RegisterUnitBehaviours();
  ResetDamageState();
  FreeMapGrids();
  ClearObjectTables();
  ClearResourceTable();
  SetMapSize(40, 40);
  InitMapGrids();
  AddResourceRecord("Unused", -1);
  int32_t tank = AddResourceRecord("Tank", -1);
  gResources[tank].graphicWord = 0x40000000u;
  gResources[tank].type = RESOURCE_LAND;
  int32_t blast = AddResourceRecord("Blast", -1);
  gResources[blast].graphicWord = 0x20000000u;
  gResources[blast].image.pixels = reinterpret_cast<uint16_t*>(gAnimationBlock.data());
  gObjectCount = 1;
  gLodgmentCount = 1;
  gObjects[0].resourceIndex = 0;
  for (int32_t i = 1; i < objects; ++i) {
    ClearObjectSlot(i);
    PlacementRecord& p = gPlacements[i];
    ObjectRecord& o = gObjects[i];
    p.graphicWord = gResources[tank].graphicWord;
    p.x = static_cast<float>(100 + (i * 37) % 12000);
    p.y = static_cast<float>(100 + (i * 91) % 12000);
    p.side = static_cast<uint8_t>(1 + i % 2);
    o.resourceIndex = tank;
    o.pointsPerStage = 1 << 30;  // nobody dies, so every round does the same work
    o.behaviourHandler = HANDLER_WAIT_FOR_ORDERS;
    gObjectCount = i + 1;
  }
  RebuildObjectGrid();
  return blast;
}

// A nuclear-sized blast (radius 1600, 22 x 22 cells) at the middle of a full
// table, with the height rule off as the nuclear blast has it.
void BM_LargeBlastAreaDamage(benchmark::State& state) {
  int32_t objects = static_cast<int32_t>(state.range(0));
  MakeTable(objects);
  int32_t source = 1;
  gPlacements[source].x = gPlacements[source].y = 6000.0f;
  gPlacements[source].side = SIDE_NEUTRAL;
  int64_t sink = 0;
  RunBesideBaseline(
      state,
      [&] {
        gDamageIgnoresHeight = 1;
        ApplyAreaDamage(source, 1600, 32);
        gDamageIgnoresHeight = 0;
      },
      [&] {
        for (int32_t i = 1; i < gObjectCount; ++i) {
          int32_t dx = static_cast<int32_t>(6000.0f - gPlacements[i].x);
          int32_t dy = static_cast<int32_t>(6000.0f - gPlacements[i].y);
          if (std::abs(dx) <= 1600 && std::abs(dy) <= 1600) sink += gObjects[i].damagePoints += 1;
        }
      },
      [&] {
        for (int32_t i = 1; i < gObjectCount; ++i) gObjects[i].damagePoints = gObjects[i].damageThisTick = 0;
      });
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_LargeBlastAreaDamage)->Arg(500)->Arg(3000)->Unit(benchmark::kMicrosecond);

// One tick of 500 effects (explosions playing once, fires, looping smoke):
// every handler called once, the played-out ones replaced for the next round.
void BM_EffectsTick(benchmark::State& state) {
  int32_t blast = MakeTable(1);
  const int32_t slots[] = {PLAY_EFFECT_ONCE, PLAY_LONG_EFFECT, LOOP_ANIMATION, PLAY_ANIMATION_EVERY_2_TICKS};
  std::vector<int32_t> effects;
  for (int32_t i = 0; i < 500; ++i)
    effects.push_back(CreateEffect(blast, 100 + i * 20, 100 + (i * 7) % 9000, 0, slots[i % 4], 0, STATE_EFFECT));
  int64_t sink = 0;
  RunBesideBaseline(
      state,
      [&] {
        for (int32_t e : effects) RunBehaviourHandler(gObjects[e].behaviourHandler, e);
      },
      [&] {
        for (int32_t e : effects) {
          ObjectRecord& o = gObjects[e];
          if (++o.frameTicks >= 24) o.frameTicks = 0;
          sink += o.frameTicks;
        }
      },
      [&] {
        for (size_t k = 0; k < effects.size(); ++k) {
          int32_t e = effects[k];
          if (gObjects[e].behaviourHandler == HANDLER_END) {
            gObjects[e].behaviourHandler = HandlerIdOf(slots[k % 4]);
            gObjects[e].frame = 0;
            gObjects[e].animDone = 0;
            gObjects[e].phaseCounter = 0;
            gPlacements[e].side = SIDE_NEUTRAL;
          }
        }
      });
  benchmark::DoNotOptimize(sink);
  gResources[blast].image.pixels = nullptr;
}
BENCHMARK(BM_EffectsTick)->Unit(benchmark::kMicrosecond);

}  // namespace
