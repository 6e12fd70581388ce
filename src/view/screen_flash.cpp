// The white flash of a nuclear blast on land: a glow four times the screen's
// size, centred on it, tinted by a shade that falls frame by frame.
#include "platform/graphics/blitters.h"
#include "platform/device3d.h"
#include "platform/display.h"
#include "platform/graphics/render_target.h"
#include "render/triangle_queue.h"
#include "units/combat/effect_objects.h"
#include "units/interface_services.h"
#include "units/statistics.h"
#include "view/view_art.h"

void DrawScreenFlash() {
  SetClipRect(0, 0, gScreenWidth, gScreenHeight);
  const int32_t s = gScreenFlash;
  if (s <= 0) return;
  const int32_t shade = ScreenFlashShade(s);
  gScreenFlash = NextScreenFlash(s);
  const int32_t w = gScreenWidth * 4, h = gScreenHeight * 4;
  const int32_t x = (gScreenWidth - w) / 2, y = (gScreenHeight - h) / 2;
  if (gHardware3D) {
    if (gNightGlowImage.texture <= 0) return;
    gScreenFlashStrength = shade;
    QueueTranslucentGlowQuad(gNightGlowImage.texture, static_cast<float>(x), static_cast<float>(y),
                             static_cast<float>(w), static_cast<float>(h), shade, shade, shade);
    gScreenFlashStrength = 0;
  } else {
    BlitImageScaledSkewed(&gGlowImage, x, y, w, h, shade, shade, shade);
  }
}
