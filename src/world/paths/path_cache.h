// The path cache: the paths found by the searches, shared between the units
// that go the same way. A path lives in one of 800 slots with a reference
// count (the units following it, rebuilt each tick) and a checksum (the
// bitwise complement of the sum of every cell x and cell y), so most
// comparisons are one integer test. An object following a cached path holds
// slot + 1 in pathState.
//
// Tables: the blocks carry owner tag 0 (the game-data sweep leaves them);
// ClearPathCache frees them when a map loads, when the pass grid changes and
// at teardown. The deferred requests (world/paths/path_requests.h) are cleared with
// the cache.
#pragma once
#include <cstdint>

constexpr int32_t PATH_CACHE_SLOTS = 800;
// The longest path a peer may send (the receiver's result holds it).
constexpr int32_t PATH_MESSAGE_MAX_CELLS = 2052;

// One cached path; count cell pairs (x, y) follow the record in its block.
struct CachedPath {
  uint32_t count;
  int32_t references;
  uint32_t checksum;
  int32_t reserved;
};
static_assert(sizeof(CachedPath) == 16);

extern CachedPath* gPathCache[PATH_CACHE_SLOTS];
// The slot FindCachedPath passes over (the path of a unit that re-plans); -1
// none. Whoever sets it puts -1 back after the lookup.
extern int32_t gExcludedCachedPath;

inline const int32_t* CachedPathCells(const CachedPath* p) { return reinterpret_cast<const int32_t*>(p + 1); }
// The path in the slot, null for an empty slot or a slot outside 0..799.
const CachedPath* CachedPathAt(int32_t slot);

// A cached path usable from the start to the goal: its slot, with gPathResult
// (the usable tail), gLastStoredPath, gFirstWaypoint and gFirstWaypointCell
// filled and its reference count raised; -1 none.
int32_t FindCachedPath(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Stores gPathResult (forward, or reversed) and returns its slot. An identical
// path only has its count raised. -1 when the result is empty or every slot
// holds a path that units follow (no followed path is ever replaced).
int32_t StoreCachedPath();
int32_t StoreReversedCachedPath();
// Frees cached paths, clears every object's path state and the requests.
void ClearPathCache();
// From cell (cx, cy) one cell at a time toward (nx, ny), the last cell whose
// centre the point sees, backed off one step when more than one was kept.
void SlideTowardCell(int32_t x0, int32_t y0, int32_t cx, int32_t cy, int32_t nx, int32_t ny, int32_t* ox,
                     int32_t* oy);
// A path a peer stored (the payload of its path message: count, the sender's
// slot, count pairs of cell x, y): stored reversed and forward as if searched
// here. The count must be 0..2052 and every cell inside the pass grid;
// anything else is refused whole (false).
bool ReceivePathMessage(const uint8_t* payload, uint32_t size);

// A deferred search from the start to the goal: request number 1..127, 0 none
// (world/paths/path_requests.cpp).
int32_t AddPathRequest(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Clears every request, the deferred search and its visited marks.
void ResetPathRequests();
