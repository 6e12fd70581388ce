/*
 * Steps animated sector tiles and lodgment overlays to their next frame, at most once per
 * TILE_ANIMATION_MS. The new frame is written into the sector's tile list or the placement itself,
 * so the map data holds the current frame and no counter is needed per tile. A change raises
 * gMapRedrawPending, which this code never clears. ResetTerrainChanges drops the time gate, so the
 * next call steps at once.
 */
#include "os/os_clock.h"
#include "damaged_tiles.h"
#include "world/objects/objects.h"
#include "overlay_store.h"
#include "sector_store.h"
#include "tile_store.h"

int32_t gMapRedrawPending;
uint32_t gTileAnimationFrames;

namespace {

constexpr uint16_t TILE_ENTRY_INDEX = 0x3FFF;
uint32_t gLastAnimationTime;
bool gAnimatedOnce;

bool StepTileEntry(uint16_t* entry) {
  uint32_t t = *entry & TILE_ENTRY_INDEX;
  if (t == 0 || t >= static_cast<uint32_t>(gTileCount)) return false;
  const TileRecord& tile = gTiles[t];
  // A next frame wins over the replacement of an animated kind.
  if (tile.nextFrame) {
    *entry = tile.nextFrame;
    return true;
  }
  if ((tile.kindWord >> 8) == TILE_KIND_ANIMATED && tile.replacement) {
    *entry = static_cast<uint16_t>(tile.replacement & 0x7FFF);
    return true;
  }
  return false;
}

void AnimateSectors() {
  if (!gTiles) return;
  for (int32_t s = 0; s < gSectorCount && s < SECTOR_CAPACITY; ++s) {
    uint16_t* tiles = gSectors[s].tiles;
    if (!tiles || !gAnimatedSectors[s]) continue;
    for (int32_t k = 0; k < SECTOR_TILE_COUNT; ++k)
      if (StepTileEntry(&tiles[k])) gMapRedrawPending = 1;
  }
}

void AnimateLodgments() {
  int32_t end = FirstDynamicSlot();
  for (int32_t i = 0; i < end; ++i) {
    int32_t o = LodgmentOverlayIndex(gPlacements[i].graphicWord);
    if (o < 0 || gOverlays[o].animationKind != OVERLAY_ANIMATED || gOverlays[o].next == 0) continue;
    gPlacements[i].graphicWord = gOverlays[o].next;
    gMapRedrawPending = 1;
  }
}

}  // namespace

void AnimateSectorTiles() {
  uint32_t now = OsGetTickCount();
  // Unsigned subtraction survives a wrap of the tick count: 5 - 0xFFFFFFFB gives 10.
  if (gAnimatedOnce && now - gLastAnimationTime < TILE_ANIMATION_MS) return;
  gAnimatedOnce = true;
  gLastAnimationTime = now;
  AnimateSectors();
  AnimateLodgments();
}

void ResetTerrainChanges() {
  gAnimatedOnce = false;
  gDamageChainId = 0;
  gTileAnimationFrames = 0;
}
