// The path search beside two baselines, on three maps of 16 x 16 and of
// 32 x 32 map cells (160 and 320 pass cells a side): open land with a few
// walls, land with a fifth of its tiles blocked at random, and a maze of
// walls with doors. Each iteration runs the same 100 trips through both.
//
// BesidePlainRule: the same search rule written the plain way (bench/
// path_plain_rule.cpp); before timing, every trip's smoothed path cells must
// be identical, or the benchmark fails.
//
// BesideTextbookAStar: a textbook A*, a different rule (an optimal cell path),
// so its paths differ: 8-connected over the same pass grid (a move in
// direction d needs the three direction bits a straight walk needs), costs 10
// and 14, the octile distance as heuristic and a binary heap of open cells.
// The path-length ratio compares the search's smoothed path with A*'s cell
// path, both measured in world units from start to goal.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <queue>
#include <string>
#include <vector>

#include "bench_map.h"
#include "bench_pair.h"
#include "path_plain_rule.h"
#include "tools/formats/map_writer.h"
#include "src/world/objects/resource_record.h"
#include "platform/angles.h"
#include "src/world/map/map_files.h"
#include "src/world/objects/object_grid.h"
#include "src/world/objects/objects.h"
#include "src/world/paths/pass_grid.h"
#include "src/world/paths/path_cache.h"
#include "src/world/paths/path_search.h"

namespace fs = std::filesystem;

namespace {

int32_t SIDE = 160;  // pass cells a side of the map being measured
constexpr int32_t TRIPS = 100;

uint32_t Mix(uint32_t x, uint32_t y) {
  uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

char OpenTile(int32_t x, int32_t y) {
  // A few long walls, so most trips need a search.
  if (x % 40 == 20 && y % 80 > 10 && y % 80 < 70) return 'X';
  if (y % 50 == 25 && x % 60 > 30) return 'X';
  return '.';
}
char RandomTile(int32_t x, int32_t y) { return Mix(x, y) % 100 < 20 ? 'X' : '.'; }
char MazeTile(int32_t x, int32_t y) {
  bool wallX = x % 8 == 0, wallY = y % 8 == 0;
  if (!wallX && !wallY) return '.';
  if (wallX && wallY) return 'X';
  int32_t along = wallX ? y : x, across = wallX ? x : y;
  int32_t door = static_cast<int32_t>(Mix(static_cast<uint32_t>(across), static_cast<uint32_t>(along / 8)) % 6) + 1;
  return along % 8 == door || along % 8 == door + 1 ? '.' : 'X';
}

bool LoadGrid(char (*tile)(int32_t, int32_t), const char* name, int32_t side) {
  InitAngleMath();
  SIDE = side;
  MapDescription map;
  map.name = name;
  map.width = map.height = static_cast<uint32_t>(side / 10);
  map.kinds = {{.key = '.', .terrainA = 6, .colourA = 0x2A46}, {.key = 'X', .terrainA = 1, .colourA = 0x0842}};
  map.paint.assign(SIDE, std::string(SIDE, '.'));
  for (int32_t y = 0; y < SIDE; ++y)
    for (int32_t x = 0; x < SIDE; ++x) map.paint[y][x] = tile(x, y);
  if (!LoadBenchMap(map, std::string("dovrak-path-baseline-") + name + "-" + std::to_string(side))) return false;
  ClearObjectTables();
  gObjectCount = 1;
  RebuildObjectGrid();
  CreatePassGrid();
  return gPassGrid != nullptr;
}

bool CanStep(int32_t x, int32_t y, int32_t d) {
  uint8_t need = static_cast<uint8_t>((1 << d) | (1 << ((d + 1) & 7)) | (1 << ((d + 7) & 7)));
  int32_t nx = x + kDirectionDx[d], ny = y + kDirectionDy[d];
  if (nx < 1 || ny < 1 || nx >= gPassGridWidth - 1 || ny >= gPassGridHeight - 1) return false;
  return (PassCellAt(x, y) & need) == need;
}

int32_t Octile(int32_t dx, int32_t dy) {
  dx = std::abs(dx), dy = std::abs(dy);
  return 10 * (dx + dy) - 6 * std::min(dx, dy);
}

// Textbook A*: the length of the path found in world units, -1 when none.
struct AStar {
  std::vector<int32_t> g, parent;
  std::vector<uint8_t> closed;
  struct Open {
    int32_t f, cell;
    bool operator<(const Open& o) const { return f > o.f; }
  };
  std::priority_queue<Open> open;

  double Run(int32_t sx, int32_t sy, int32_t gx, int32_t gy) {
    size_t cells = static_cast<size_t>(gPassGridWidth) * gPassGridHeight;
    g.assign(cells, INT32_MAX);
    parent.assign(cells, -1);
    closed.assign(cells, 0);
    open = {};
    int32_t start = sy * gPassGridWidth + sx, goal = gy * gPassGridWidth + gx;
    g[start] = 0;
    open.push({Octile(gx - sx, gy - sy), start});
    while (!open.empty()) {
      int32_t c = open.top().cell;
      open.pop();
      if (closed[c]) continue;
      closed[c] = 1;
      if (c == goal) break;
      int32_t x = c % gPassGridWidth, y = c / gPassGridWidth;
      for (int32_t d = 0; d < 8; ++d) {
        if (!CanStep(x, y, d)) continue;
        int32_t nx = x + kDirectionDx[d], ny = y + kDirectionDy[d], n = ny * gPassGridWidth + nx;
        int32_t cost = g[c] + ((d & 1) ? 14 : 10);
        if (closed[n] || cost >= g[n]) continue;
        g[n] = cost;
        parent[n] = c;
        open.push({cost + Octile(gx - nx, gy - ny), n});
      }
    }
    if (!closed[goal]) return -1.0;
    double length = 0.0;
    for (int32_t c = goal; c != start; c = parent[c]) {
      int32_t p = parent[c];
      bool diagonal = (c % gPassGridWidth != p % gPassGridWidth) && (c / gPassGridWidth != p / gPassGridWidth);
      length += diagonal ? 32.0 * std::sqrt(2.0) : 32.0;
    }
    return length;
  }
};

int32_t Centre(int32_t c) { return c * PASS_CELL_UNITS + PASS_CELL_UNITS / 2; }

// The length of the search's answer: start, the path cells' centres, goal.
double SearchLength(int32_t sx, int32_t sy, int32_t gx, int32_t gy) {
  double length = 0.0, px = Centre(sx), py = Centre(sy);
  for (int32_t i = 0; i < gPathResult.count; ++i) {
    double x = Centre(gPathResult.x[i]), y = Centre(gPathResult.y[i]);
    length += std::hypot(x - px, y - py);
    px = x, py = y;
  }
  return length + std::hypot(Centre(gx) - px, Centre(gy) - py);
}

uint32_t SteadyClock() { return 1000; }

struct TripSet {
  std::vector<int32_t> sx, sy, gx, gy;
};

// Trips whose straight walk is blocked and which A* can make.
TripSet PickTrips(AStar* astar) {
  TripSet t;
  for (uint32_t k = 0; t.sx.size() < TRIPS && k < 20000; ++k) {
    int32_t sx = 2 + Mix(k, 1) % (SIDE - 4), sy = 2 + Mix(k, 2) % (SIDE - 4);
    int32_t gx = 2 + Mix(k, 3) % (SIDE - 4), gy = 2 + Mix(k, 4) % (SIDE - 4);
    if (PassCellAt(sx, sy) == 0 || PassCellAt(gx, gy) == 0) continue;
    if (WalkPassGridLine(sx, sy, gx, gy) == 0) continue;
    if (astar->Run(sx, sy, gx, gy) < 0) continue;
    t.sx.push_back(sx), t.sy.push_back(sy), t.gx.push_back(gx), t.gy.push_back(gy);
  }
  return t;
}

void BesideTextbookAStar(benchmark::State& state, char (*tile)(int32_t, int32_t), const char* name) {
  fs::path previous = fs::current_path();
  if (!LoadGrid(tile, name, static_cast<int32_t>(state.range(0)))) {
    state.SkipWithError("the map did not load");
    return;
  }
  SetPathSearchClock(SteadyClock);
  AStar astar;
  TripSet t = PickTrips(&astar);
  double ours = 0.0, theirs = 0.0;
  int32_t complete = 0;
  for (size_t i = 0; i < t.sx.size(); ++i) {
    gPathNodeLimit = PATH_NODE_LIMIT_MAX;
    gPathNodeBudget = PATH_NODE_LIMIT_MAX - 20;
    ClearPathCache();
    FindBestPath(Centre(t.sx[i]), Centre(t.sy[i]), Centre(t.gx[i]), Centre(t.gy[i]));
    if (gLastPathRequest != 0) continue;  // a partial answer has no length to compare
    ours += SearchLength(t.sx[i], t.sy[i], t.gx[i], t.gy[i]);
    theirs += astar.Run(t.sx[i], t.sy[i], t.gx[i], t.gy[i]);
    ++complete;
  }
  RunBesideBaseline(
      state,
      [&] {
        for (size_t i = 0; i < t.sx.size(); ++i) {
          gPathNodeLimit = PATH_NODE_LIMIT_MAX;
          gPathNodeBudget = PATH_NODE_LIMIT_MAX - 20;
          ClearPathCache();  // each trip is searched: a cached answer would not be a search
          benchmark::DoNotOptimize(FindBestPath(Centre(t.sx[i]), Centre(t.sy[i]), Centre(t.gx[i]), Centre(t.gy[i])));
        }
      },
      [&] {
        for (size_t i = 0; i < t.sx.size(); ++i) benchmark::DoNotOptimize(astar.Run(t.sx[i], t.sy[i], t.gx[i], t.gy[i]));
      });
  SetPathSearchClock(nullptr);
  state.counters["trips"] = static_cast<double>(t.sx.size());
  state.counters["complete"] = complete;
  state.counters["length_ratio"] = theirs > 0.0 ? ours / theirs : 0.0;
  fs::current_path(previous);
}

void SearchTrip(const TripSet& t, size_t i) {
  gPathNodeLimit = PATH_NODE_LIMIT_MAX;
  gPathNodeBudget = PATH_NODE_LIMIT_MAX - 20;
  ClearPathCache();  // each trip is searched: a cached answer would not be a search
  FindBestPath(Centre(t.sx[i]), Centre(t.sy[i]), Centre(t.gx[i]), Centre(t.gy[i]));
}

PlainPathAnswer PlainTrip(const TripSet& t, size_t i) {
  return RunPlainPathRule(Centre(t.sx[i]), Centre(t.sy[i]), Centre(t.gx[i]), Centre(t.gy[i]), PATH_NODE_LIMIT_MAX,
                          PATH_NODE_LIMIT_MAX - 20);
}

bool SamePath(const PlainPathAnswer& a) {
  if (static_cast<int32_t>(a.x.size()) != gPathResult.count) return false;
  for (int32_t k = 0; k < gPathResult.count; ++k)
    if (a.x[static_cast<size_t>(k)] != gPathResult.x[k] || a.y[static_cast<size_t>(k)] != gPathResult.y[k]) return false;
  return true;
}

void BesidePlainRule(benchmark::State& state, char (*tile)(int32_t, int32_t), const char* name) {
  fs::path previous = fs::current_path();
  if (!LoadGrid(tile, name, static_cast<int32_t>(state.range(0)))) {
    state.SkipWithError("the map did not load");
    return;
  }
  SetPathSearchClock(SteadyClock);
  PreparePlainPathRule();
  AStar astar;
  TripSet t = PickTrips(&astar);
  int32_t complete = 0, differ = 0;
  for (size_t i = 0; i < t.sx.size(); ++i) {
    SearchTrip(t, i);
    bool seen = gLastPathRequest == 0;
    PlainPathAnswer a = PlainTrip(t, i);
    if (!a.searched || !SamePath(a) || a.goalSeen != seen) ++differ;
    if (seen) ++complete;
  }
  if (differ > 0) {
    SetPathSearchClock(nullptr);
    fs::current_path(previous);
    state.SkipWithError((std::to_string(differ) + " trips found different paths").c_str());
    return;
  }
  RunBesideBaseline(
      state, [&] { for (size_t i = 0; i < t.sx.size(); ++i) SearchTrip(t, i); },
      [&] {
        for (size_t i = 0; i < t.sx.size(); ++i) benchmark::DoNotOptimize(PlainTrip(t, i));
      });
  SetPathSearchClock(nullptr);
  state.counters["trips"] = static_cast<double>(t.sx.size());
  state.counters["complete"] = complete;
  state.counters["identical"] = static_cast<double>(t.sx.size());
  fs::current_path(previous);
}

void BM_PathSearchOpenBesidePlainRule(benchmark::State& st) { BesidePlainRule(st, OpenTile, "open"); }
void BM_PathSearchRandomBesidePlainRule(benchmark::State& st) { BesidePlainRule(st, RandomTile, "random"); }
void BM_PathSearchMazeBesidePlainRule(benchmark::State& st) { BesidePlainRule(st, MazeTile, "maze"); }
void BM_PathSearchOpenBesideTextbookAStar(benchmark::State& st) { BesideTextbookAStar(st, OpenTile, "open"); }
void BM_PathSearchRandomBesideTextbookAStar(benchmark::State& st) { BesideTextbookAStar(st, RandomTile, "random"); }
void BM_PathSearchMazeBesideTextbookAStar(benchmark::State& st) { BesideTextbookAStar(st, MazeTile, "maze"); }

}  // namespace

BENCHMARK(BM_PathSearchOpenBesidePlainRule)->Arg(160)->Arg(320)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathSearchRandomBesidePlainRule)->Arg(160)->Arg(320)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathSearchMazeBesidePlainRule)->Arg(160)->Arg(320)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathSearchOpenBesideTextbookAStar)->Arg(160)->Arg(320)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathSearchRandomBesideTextbookAStar)->Arg(160)->Arg(320)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathSearchMazeBesideTextbookAStar)->Arg(160)->Arg(320)->Unit(benchmark::kMillisecond);
