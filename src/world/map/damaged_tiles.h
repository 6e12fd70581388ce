// Terrain changes of play: animated tiles step to their next frame, and
// damageable tiles hit by damage are replaced by their damaged versions in
// whole chains. Both change the sector lists and tile records in place for
// the rest of the mission.
//
// State: the current chain id outlives each call (a hit on a tile outside any
// chain spreads the previous chain again) and, with the tile-animation frame
// count and the time of the last step, starts again at every mission start
// (ResetTerrainChanges, one of the mission loop's per-mission resets: a chain
// id of the last map means nothing on the next); gMapRedrawPending is set by
// every change and cleared by the tile map drawing.
#pragma once
#include <cstdint>

constexpr uint32_t TILE_ANIMATION_MS = 100;
// A chain whose id is above this matches any chain id.
constexpr int32_t ANY_CHAIN_ABOVE = 32767;
// Bounds of one spread: how deep the spread may go from its first tile, and
// how many tiles it may replace (a chain in a file may loop on itself).
constexpr int32_t DAMAGE_SPREAD_DEPTH = 4096;
constexpr int32_t DAMAGE_SPREAD_TILES = 16384;

extern int32_t gMapRedrawPending;
extern int32_t gDamageChainId;
// The mission's unpaused frames, counted by the mission frame for the tile
// animation (the animation itself steps by time, every 100 ms).
extern uint32_t gTileAnimationFrames;

// Once per frame of the mission loop: at most every 100 ms, animated sector
// tiles and animated lodgment overlays step to their next frame.
void AnimateSectorTiles();
// Damage hit the ground at the point: a damageable tile there (or the chain of
// the previous call) spreads its replacement through the chain, then the pass
// grid around the replaced tiles is recomputed.
void ReplaceDamagedTilesAt(int32_t x, int32_t y);
// Forgets the last animation time, the chain id and the frame count.
void ResetTerrainChanges();
