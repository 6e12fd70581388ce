// Stand-in until the world-object drawing lands: no objects are drawn; the
// tile map's foreground rows are laid over the frame and cleared, as the
// object drawing does after the objects behind them.
#include <cstring>

#include "platform/render_target.h"
#include "view/mission_view.h"
#include "view/tile_map.h"

void DrawMissionViewObjects(const MissionViewFrame&) {
  const RenderTarget& t = SyncRenderTarget();
  if (!gForegroundLayer || !t.pixels || t.pitch != gForegroundPitch || t.height > gForegroundHeight) return;
  for (int32_t y = 0; y < t.height; ++y) {
    if (!gForegroundRowDirty[y]) continue;
    uint16_t* f = gForegroundLayer + static_cast<int64_t>(y) * t.pitch;
    uint16_t* d = t.pixels + static_cast<int64_t>(y) * t.pitch;
    for (int32_t x = 0; x < t.pitch; ++x)
      if (f[x]) d[x] = f[x] & 0x7FFF;
    std::memset(f, 0, static_cast<size_t>(t.pitch) * sizeof(uint16_t));
    gForegroundRowDirty[y] = 0;
  }
}
