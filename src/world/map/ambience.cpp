/*
 * On each 30th call of PlayAmbientSounds, makes separate random rolls for a river cue, an ocean
 * cue and a tileset cue, so one call may start several sounds or none.
 */
#include "ambience.h"

#include "platform/random.h"
#include "platform/sound/sound_cues.h"
#include "render/view_transform.h"
#include "tile_drawing.h"
#include "tile_store.h"

namespace {

constexpr int32_t AMBIENT_CALL_PERIOD = 30;
constexpr int32_t RIVER_CUE = 55;   // 55 or 56
constexpr int32_t OCEAN_CUE = 57;   // 57 or 58
constexpr int32_t FIRST_TILESET_CUE = 59;  // three per tileset from 1
int32_t gAmbientCalls;

void PlayWaterCue(const RecordedTile& tile, int32_t firstCue) {
  if (!tile.recorded) return;
  if (Random() % 100 <= 80) return;  // 19 in 100
  PlaySoundCueAt(firstCue + (Random() & 1), tile.x, tile.y);
}

void PlayTilesetCue() {
  if (gTileSet < 1 || gTileSet > 3) return;
  if (Random() % 100 <= 90) return;  // 9 in 100
  // Tileset 2 gives 59 + 3 + 0..2, so cues 62 to 64; the range check above keeps the result within
  // 59 to 67.
  int32_t cue = FIRST_TILESET_CUE + (gTileSet - 1) * 3 + Random() % 3;
  PlaySoundCueAt(cue, gCameraX, gCameraY);
}

}  // namespace

void PlayAmbientSounds() {
  if (++gAmbientCalls < AMBIENT_CALL_PERIOD) return;
  gAmbientCalls = 0;
  PlayWaterCue(gVisibleRiverTile, RIVER_CUE);
  PlayWaterCue(gVisibleOceanTile, OCEAN_CUE);
  PlayTilesetCue();
}

void ResetAmbientSounds() { gAmbientCalls = 0; }
