/*
 * Counts down an alert and draws its text in a flashing box at the top right of the screen. The
 * low three bits of gAlertTicks set the flash phase and the moment of the sound cue. The width
 * drawn is kept in gAlertBoxWidth, from which EraseAlertBox rebuilds the rectangle before setting
 * it to 0.
 */
#include "view/alert_ticker.h"

#include "platform/graphics/blitters.h"
#include "platform/device3d.h"
#include "platform/display.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/sound/sound_cues.h"
#include "render/view_transform.h"
#include "view/hot_rects.h"
#include "world/alerts.h"

namespace {

constexpr int32_t ALERT_FONT = 12;
constexpr int32_t ALERT_CUE = 5;
constexpr int32_t BOX_TOP = 24, BOX_BOTTOM = 60, BOX_MARGIN = 20, BOX_PADDING = 22;
constexpr int32_t DARKEN = 12;

}  // namespace

void DrawAlertTicker(int32_t tickRan) {
  if (gAlertTicks == 0) return;
  if (tickRan != 0) --gAlertTicks;
  // Counts 15 to 12 give phases 7 to 4, shown; 11 to 8 give 3 to 0, hidden unless the pointer is
  // over the box.
  int32_t phase = gAlertTicks & 7;
  if (phase == 4) PlaySoundCue(ALERT_CUE, gEffectsVolume, gEffectsVolume);
  SetFont(ALERT_FONT, 255, 255, 255);
  int32_t w = TextWidth(gAlertText) + BOX_PADDING;
  int32_t W = gScreenWidth;
  int32_t left = W - w - BOX_MARGIN, right = W - BOX_MARGIN;
  bool hovered = IsMouseInRect(left, BOX_TOP, right, BOX_BOTTOM) != 0;
  if (hovered) {
    // A jump position of (0, 0) counts as none, so the click leaves the camera alone.
    if (IsMouseClickInRect(left, BOX_TOP, right, BOX_BOTTOM, MOUSE_LEFT) && (gAlertJumpX != 0 || gAlertJumpY != 0)) {
      gCameraX = gAlertJumpX;
      gCameraY = gAlertJumpY;
    }
  } else if (phase < 4) {
    return;  // it flashes: shown in phases 4 to 7
  }
  // The mouse is handled before this return, so a click also works in frames without a world tick.
  if (tickRan == 0) return;
  AdjustRectRGB(W - w - 19, BOX_TOP, w - 2, 34, -DARKEN, -DARKEN, -DARKEN);
  ReserveZMaskRect(W - w - 19, BOX_TOP, w - 2, 34);
  int32_t shading = 0, shadow = 0, dx = 0, dy = 0;
  GetTextEffects(&shading, &shadow, &dx, &dy);
  SetTextEffects(0, 1, 1, 1);
  DrawTextAt(gAlertText, W - w - 16, 36);  // the text is drawn, never used as a format
  SetTextEffects(shading, shadow, dx, dy);
  gAlertBoxWidth = w;
}

void EraseAlertBox() {
  if (gAlertBoxWidth == 0) return;
  int32_t w = gAlertBoxWidth;
  AddUiHotRect(gScreenWidth - w - BOX_MARGIN, BOX_TOP, gScreenWidth - BOX_MARGIN, BOX_BOTTOM);
  gAlertBoxWidth = 0;
}
