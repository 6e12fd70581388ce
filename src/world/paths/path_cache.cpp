#include "path_cache.h"

#include <cmath>

#include "net/net_services.h"
#include "platform/files/byte_cursor.h"
#include "platform/memory.h"
#include "line_tests.h"
#include "world/objects/objects.h"
#include "pass_grid.h"
#include "path_search.h"

CachedPath* gPathCache[PATH_CACHE_SLOTS];
int32_t gExcludedCachedPath = -1;

namespace {

constexpr int32_t LAST_SLOT = PATH_CACHE_SLOTS - 1;
constexpr int32_t GOAL_REACH_CELLS = 79;

static_assert(PATH_MESSAGE_MAX_CELLS <= PATH_RESULT_CAPACITY);

int32_t* MutableCells(CachedPath* p) { return reinterpret_cast<int32_t*>(p + 1); }

int32_t CellCentre(int32_t c) { return c * PASS_CELL_UNITS + PASS_CELL_UNITS / 2; }

bool Sees(int32_t x0, int32_t y0, int32_t cx, int32_t cy) {
  return IsDirectLineBlocked(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(CellCentre(cx)),
                             static_cast<float>(CellCentre(cy))) == 0;
}

// One lookup asks "does the start (or the goal) see this cell" of up to
// 800 paths, and cached paths share most of their cells; the answers are
// kept for the length of one lookup, keyed by cell. The line test reads only
// the map and the object grid, which a lookup does not change.
class SeesMemo {
 public:
  void Begin(int32_t x, int32_t y) {
    x_ = x;
    y_ = y;
    if (++stamp_ == 0) {  // a wrapped stamp would see stale entries as fresh
      for (uint32_t& s : stamps_) s = 0;
      stamp_ = 1;
    }
  }
  bool Sees(int32_t cx, int32_t cy) {
    const uint32_t key = (static_cast<uint32_t>(cy) << 16) ^ static_cast<uint32_t>(cx);
    uint32_t h = (key * 2654435761u) >> (32 - kBits);
    for (int32_t probe = 0; probe < kProbes; ++probe, h = (h + 1) & (kSize - 1)) {
      if (stamps_[h] != stamp_) {
        const bool sees = ::Sees(x_, y_, cx, cy);
        stamps_[h] = stamp_;
        keys_[h] = key;
        answers_[h] = sees;
        return sees;
      }
      if (keys_[h] == key) return answers_[h] != 0;
    }
    return ::Sees(x_, y_, cx, cy);  // a crowded neighbourhood: just ask
  }

 private:
  static constexpr int32_t kBits = 14, kSize = 1 << kBits, kProbes = 16;
  int32_t x_ = 0, y_ = 0;
  uint32_t stamp_ = 0;
  uint32_t stamps_[kSize] = {};
  uint32_t keys_[kSize] = {};
  uint8_t answers_[kSize] = {};
};

SeesMemo gStartSees, gGoalSees;

// The cells of gPathResult in the order they are stored.
struct PathCells {
  int32_t count;
  bool reversed;
  int32_t X(int32_t i) const { return gPathResult.x[reversed ? count - 1 - i : i]; }
  int32_t Y(int32_t i) const { return gPathResult.y[reversed ? count - 1 - i : i]; }
};

PathCells ResultCells(bool reversed) {
  int32_t n = gPathResult.count;
  if (n < 0) n = 0;
  if (n > PATH_RESULT_CAPACITY) n = PATH_RESULT_CAPACITY;
  return PathCells{n, reversed};
}

uint32_t Checksum(const PathCells& c) {
  uint32_t sum = 0;
  for (int32_t i = 0; i < c.count; ++i) sum += static_cast<uint32_t>(c.X(i)) + static_cast<uint32_t>(c.Y(i));
  return ~sum;
}

bool SameCells(const CachedPath* p, const PathCells& c, uint32_t checksum) {
  if (p->count != static_cast<uint32_t>(c.count) || p->checksum != checksum) return false;
  const int32_t* cells = CachedPathCells(p);
  for (int32_t i = 0; i < c.count; ++i)
    if (cells[2 * i] != c.X(i) || cells[2 * i + 1] != c.Y(i)) return false;
  return true;
}

void FreeSlot(int32_t slot) {
  if (gPathCache[slot]) FreeMemory(gPathCache[slot]);
  gPathCache[slot] = nullptr;
}

// The first empty slot below the last, else the first of those no unit
// follows, else the last slot when no unit follows it; -1 when every slot is
// followed. (Replacing a followed path would turn its units onto another
// path without their knowing.)
int32_t ChooseFreeSlot() {
  for (int32_t s = 0; s < LAST_SLOT; ++s)
    if (!gPathCache[s]) return s;
  for (int32_t s = 0; s < LAST_SLOT; ++s)
    if (gPathCache[s]->references < 1) return s;
  if (!gPathCache[LAST_SLOT] || gPathCache[LAST_SLOT]->references < 1) return LAST_SLOT;
  return -1;
}

int32_t Store(bool reversed, bool* stored) {
  *stored = false;
  PathCells c = ResultCells(reversed);
  if (c.count < 1) return -1;
  uint32_t checksum = Checksum(c);
  for (int32_t s = 0; s < PATH_CACHE_SLOTS; ++s) {
    CachedPath* p = gPathCache[s];
    if (p && SameCells(p, c, checksum)) {
      ++p->references;
      return s;
    }
  }
  int32_t slot = ChooseFreeSlot();
  if (slot < 0) return -1;
  FreeSlot(slot);
  uint32_t tag = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  auto* p = static_cast<CachedPath*>(AllocateMemory(static_cast<uint32_t>(sizeof(CachedPath) + 8u * c.count)));
  SetAllocTag(tag);
  *p = CachedPath{static_cast<uint32_t>(c.count), 1, checksum, 0};
  int32_t* cells = MutableCells(p);
  for (int32_t i = 0; i < c.count; ++i) {
    cells[2 * i] = c.X(i);
    cells[2 * i + 1] = c.Y(i);
  }
  gPathCache[slot] = p;
  *stored = true;
  return slot;
}

// Steps 1 to 3 of the lookup: the path ends near the goal, the goal sees its
// end, and the start sees one of its cells other than its own.
bool Qualifies(const CachedPath* p, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int32_t* cells = CachedPathCells(p);
  int32_t n = static_cast<int32_t>(p->count);
  int32_t lx = cells[2 * (n - 1)], ly = cells[2 * (n - 1) + 1];
  int32_t gx = x1 / PASS_CELL_UNITS, gy = y1 / PASS_CELL_UNITS;
  double dx = lx - gx, dy = ly - gy;
  if (static_cast<int64_t>(std::sqrt(dx * dx + dy * dy)) > GOAL_REACH_CELLS) return false;
  if (!gGoalSees.Sees(lx, ly)) return false;
  int32_t sx = x0 / PASS_CELL_UNITS, sy = y0 / PASS_CELL_UNITS;
  for (int32_t i = 0; i < n; ++i) {
    int32_t cx = cells[2 * i], cy = cells[2 * i + 1];
    if (cx == sx && cy == sy) continue;
    if (gStartSees.Sees(cx, cy)) return true;
  }
  return false;
}

// The tail from the last cell the start sees (down to the second cell; the
// first when it sees none of those) becomes the result.
void TakeTail(const CachedPath* p) {
  const int32_t* cells = CachedPathCells(p);
  int32_t n = static_cast<int32_t>(p->count);
  int32_t from = 0;
  for (int32_t i = n - 1; i >= 1; --i)
    if (gStartSees.Sees(cells[2 * i], cells[2 * i + 1])) {
      from = i;
      break;
    }
  gPathResult.count = 0;
  for (int32_t i = from; i < n && gPathResult.count < PATH_RESULT_CAPACITY; ++i) {
    gPathResult.x[gPathResult.count] = cells[2 * i];
    gPathResult.y[gPathResult.count] = cells[2 * i + 1];
    ++gPathResult.count;
  }
}

}  // namespace

const CachedPath* CachedPathAt(int32_t slot) {
  if (slot < 0 || slot >= PATH_CACHE_SLOTS) return nullptr;
  return gPathCache[slot];
}

int32_t StoreCachedPath() {
  bool stored;
  int32_t slot = Store(false, &stored);
  if (stored && gNetMode == 1) {
    static int32_t cells[2 * PATH_RESULT_CAPACITY];
    int32_t n = static_cast<int32_t>(gPathCache[slot]->count);
    for (int32_t i = 0; i < 2 * n; ++i) cells[i] = CachedPathCells(gPathCache[slot])[i];
    SendPathMessage(cells, n, slot);
  }
  return slot;
}

int32_t StoreReversedCachedPath() {
  bool stored;
  return Store(true, &stored);
}

void ClearPathCache() {
  for (int32_t s = 0; s < PATH_CACHE_SLOTS; ++s) FreeSlot(s);
  for (int32_t obj = 0; obj < ObjectLoopEnd(); ++obj) gObjects[obj].pathState = 0;
  gExcludedCachedPath = -1;
  ResetPathRequests();
}

void SlideTowardCell(int32_t x0, int32_t y0, int32_t cx, int32_t cy, int32_t nx, int32_t ny, int32_t* ox,
                     int32_t* oy) {
  *ox = cx;
  *oy = cy;
  int32_t x = cx, y = cy, kept = 0, lastDirection = 0;
  // Each step brings the cell one nearer on both axes; the guard only bounds
  // the loop against cells from outside.
  for (int32_t guard = 0; guard < gPassGridWidth + gPassGridHeight + 2; ++guard) {
    if (x == nx && y == ny) break;
    int32_t d = DirectionFromDelta(nx - x, ny - y);
    x += kDirectionDx[d];
    y += kDirectionDy[d];
    if (!Sees(x0, y0, x, y)) break;
    *ox = x;
    *oy = y;
    lastDirection = d;
    ++kept;
  }
  if (kept > 1) {
    *ox -= kDirectionDx[lastDirection];
    *oy -= kDirectionDy[lastDirection];
  }
}

int32_t FindCachedPath(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  gStartSees.Begin(x0, y0);
  gGoalSees.Begin(x1, y1);
  for (int32_t s = 0; s < PATH_CACHE_SLOTS; ++s) {
    CachedPath* p = gPathCache[s];
    if (!p || p->count < 2 || s == gExcludedCachedPath) continue;
    if (!Qualifies(p, x0, y0, x1, y1)) continue;
    TakeTail(p);
    int32_t fx = gPathResult.x[0], fy = gPathResult.y[0];
    int32_t wx = fx, wy = fy;
    if (gPathResult.count > 1) SlideTowardCell(x0, y0, fx, fy, gPathResult.x[1], gPathResult.y[1], &wx, &wy);
    gFirstWaypointX = CellCentre(wx);
    gFirstWaypointY = CellCentre(wy);
    gFirstWaypointCell = fy * gPassGridWidth + fx;
    ++p->references;
    gLastStoredPath = s;
    return s;
  }
  return -1;
}

bool ReceivePathMessage(const uint8_t* payload, uint32_t size) {
  ByteCursor in(payload, size);
  int32_t count = in.I32();
  in.I32();  // the sender's slot: slots differ between machines
  if (in.Failed() || count < 0 || count > PATH_MESSAGE_MAX_CELLS) return false;
  if (in.Remaining() < static_cast<size_t>(count) * 8u) return false;
  static int32_t xs[PATH_MESSAGE_MAX_CELLS], ys[PATH_MESSAGE_MAX_CELLS];
  for (int32_t i = 0; i < count; ++i) {
    xs[i] = in.I32();
    ys[i] = in.I32();
    if (!IsPassCellInGrid(xs[i], ys[i])) return false;
  }
  if (in.Failed()) return false;
  gPathResult.count = count;
  for (int32_t i = 0; i < count; ++i) {
    gPathResult.x[i] = xs[i];
    gPathResult.y[i] = ys[i];
  }
  StoreReversedCachedPath();
  StoreCachedPath();
  gPathResult.count = 0;
  return true;
}
