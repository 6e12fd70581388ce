// Damaged-tile chains. A damageable tile (kind 3) hit by damage is replaced by
// its damaged version, and the damage runs on through the neighbouring tiles
// of the same chain. The spread goes depth first, as a recursion would, but
// over an explicit list of bounded depth: a chain in a map file that loops
// (A -> B -> A) would otherwise spread without end.
#include <algorithm>

#include "damaged_tiles.h"
#include "world/effects.h"
#include "world/paths/pass_grid.h"
#include "world/paths/path_cache.h"
#include "world/paths/path_search.h"
#include "terrain_types.h"

int32_t gDamageChainId;

namespace {

constexpr int32_t TILE = 32;
constexpr int32_t DAMAGE_RADIUS = 24;
constexpr int32_t DAMAGE_POINTS = 200;

struct ChangedRect {
  bool empty;
  int32_t left, top, right, bottom;
};
ChangedRect gChanged;

struct SpreadFrame {
  int32_t x, y;
  int32_t next;  // the neighbour (0..8, in rows) to try next
};
SpreadFrame gFrames[DAMAGE_SPREAD_DEPTH];

bool ChainMatches(uint16_t chain) { return gDamageChainId > ANY_CHAIN_ABOVE || chain == gDamageChainId; }

bool IsDamageable(const TileRecord& t) { return (t.kindWord >> 8) == TILE_KIND_DAMAGEABLE && t.replacement != 0; }

void Enlarge(int32_t x, int32_t y) {
  if (gChanged.empty) {
    gChanged = ChangedRect{false, x, y, x, y};
    return;
  }
  gChanged.left = std::min(gChanged.left, x);
  gChanged.top = std::min(gChanged.top, y);
  gChanged.right = std::max(gChanged.right, x);
  gChanged.bottom = std::max(gChanged.bottom, y);
}

void VisitPoint(int32_t x, int32_t y) {
  DisableWaypointAt(x / PASS_CELL_UNITS, y / PASS_CELL_UNITS);
  Enlarge(x, y);
}

// Replaces the tile at the point when it belongs to the current chain.
bool ReplaceTileAt(int32_t x, int32_t y) {
  if (!IsPointOnMap(x, y)) return false;
  uint16_t* entry = TileEntryAt(x, y);
  if (!entry || !gTiles || *entry >= gTileCount) return false;
  const TileRecord& tile = gTiles[*entry];
  if (!IsDamageable(tile) || tile.replacement >= gTileCount || !ChainMatches(tile.chainId)) return false;
  uint16_t replacement = tile.replacement;
  *entry = replacement;
  ApplyAreaDamageAtPoint(x, y, DAMAGE_RADIUS, DAMAGE_POINTS);
  // The tile table is shared by every sector: the damaged version leaves the
  // chain everywhere.
  if (ChainMatches(gTiles[replacement].chainId)) gTiles[replacement].chainId = 0;
  gMapRedrawPending = 1;
  return true;
}

void SpreadTileDamage(int32_t x, int32_t y) {
  int32_t depth = 1, replaced = 0;
  gFrames[0] = SpreadFrame{x, y, 0};
  VisitPoint(x, y);
  while (depth > 0 && replaced < DAMAGE_SPREAD_TILES) {
    SpreadFrame& f = gFrames[depth - 1];
    if (f.next >= 9) {
      --depth;
      continue;
    }
    int32_t k = f.next++;
    int32_t px = f.x + (k % 3 - 1) * TILE, py = f.y + (k / 3 - 1) * TILE;
    if (!ReplaceTileAt(px, py)) continue;
    ++replaced;
    if (depth >= DAMAGE_SPREAD_DEPTH) continue;
    gFrames[depth++] = SpreadFrame{px, py, 0};
    VisitPoint(px, py);
  }
}

}  // namespace

void ReplaceDamagedTilesAt(int32_t x, int32_t y) {
  gChanged.empty = true;
  if (IsPointOnMap(x, y)) {
    const TileRecord* tile = TileAt(x, y);
    if (tile && IsDamageable(*tile)) gDamageChainId = tile->chainId;
  }
  if (gDamageChainId <= 0) return;
  SpreadTileDamage(x / TILE * TILE + TILE / 2, y / TILE * TILE + TILE / 2);
  ClearPathCache();
  UpdatePassGridRect(gChanged.left - TILE, gChanged.top - TILE, gChanged.right + TILE, gChanged.bottom + TILE);
}
