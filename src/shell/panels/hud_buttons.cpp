// The three 16 x 16 toggle buttons on the lower frame: hiding the lower
// panels, the selection list (which becomes a target pick while units are
// selected) and the mini-map window.
#include "platform/graphics/blitters.h"
#include "platform/input.h"
#include "platform/sound/sound_cues.h"
#include "lower_panel.h"
#include "shell/mission/mission_interface.h"
#include "shell/shell_globals.h"
#include "units/unit_classes.h"
#include "view/hot_rects.h"
#include "view/hud.h"
#include "view/mini_map.h"
#include "world/orders/selection.h"

namespace {

constexpr int32_t CUE_OFF = 28, CUE_ON = 29;
constexpr int32_t PENDING_TARGET_PICK = 20;

// The right and lower edges are excluded: at x = 0 the columns 0 to 15 count.
bool Over(int32_t x, int32_t y) {
  return gMouseX >= x && gMouseX < x + HUD_BUTTON_SIZE && gMouseY >= y && gMouseY < y + HUD_BUTTON_SIZE;
}

// Registers and draws one button; 1 when it was clicked this frame.
bool Button(int32_t x, int32_t y, bool pressed, int32_t drawn) {
  // Registered even when nothing is drawn, so the area belongs to the interface in input-only
  // passes too.
  AddUiHotRect(x, y, x + HUD_BUTTON_SIZE, y + HUD_BUTTON_SIZE);
  const bool over = Over(x, y);
  const bool clicked = over && (gMouseClicks & MOUSE_LEFT);
  if (drawn) {
    int32_t look = pressed ? HUD_BUTTON_PRESSED : HUD_BUTTON_NORMAL;
    // On the frame of a click the normal or pressed look is used instead of the hover look.
    if (over && !clicked) look = HUD_BUTTON_HOVER;
    if (gHudButtons[look].pixels) {
      const ImageRecord* mask = gHudButtons[HUD_BUTTON_MASK].pixels ? &gHudButtons[HUD_BUTTON_MASK] : nullptr;
      BlitImageBlended(&gHudButtons[look], mask, x, y);
    }
  }
  return clicked;
}

bool AnythingSelected() { return gSelectedObject >= 0 || gMultiSelection > 0; }

void StartTargetPick() {
  gSelectionListShown = 0;
  gPendingCommand = PENDING_TARGET_PICK;
  gTargetPickMode = 1;
}

// With nothing selected this only shows or hides the list. With a selection, the first click
// starts a target pick, which hides the list again; the next click finds the pick active and the
// list hidden, and clears all three globals to cancel it.
void SelectionListClicked() {
  const bool wasShown = gSelectionListShown != 0;
  gSelectionListShown = wasShown ? 0 : 1;
  PlaySoundCue(!wasShown && !AnythingSelected() ? CUE_ON : CUE_OFF, gEffectsVolume, gEffectsVolume);
  if (AnythingSelected() && !gTargetPickMode) {
    StartTargetPick();
  } else if (gTargetPickMode && !wasShown) {
    gSelectionListShown = gPendingCommand = gTargetPickMode = 0;
  }
}

}  // namespace

void DrawHudToggleButtons(int32_t drawn) {
  if (!gHudButtonsLoaded) LoadHudButtonImages();
  const bool held = LowerPanelHeldForSelection() != 0;
  // While a builder holds the panel the button looks pressed and its click is ignored, so the
  // player's setting stays as it was.
  if (Button(0, gStripTop, held, drawn) && !held) ToggleLowerPanel();
  if (Button(gPanelOffsetX + 766, gPanelOffsetY + 462, gSelectionListShown || gTargetPickMode, drawn))
    SelectionListClicked();
  if (Button(gPanelOffsetX + 435, gPanelOffsetY + 462, gMiniMapShown != 0, drawn)) {
    gMiniMapShown = !gMiniMapShown;
    PlaySoundCue(gMiniMapShown ? CUE_ON : CUE_OFF, gEffectsVolume, gEffectsVolume);
  }
  const bool unitOrGroup =
      (gSelectedObject >= 0 && IsLandSeaOrAirUnit(gSelectedObject)) || gMultiSelection > 0;
  // Covers a unit or group selected after the list was opened: the list then turns into a target
  // pick without another click.
  if (gSelectionListShown && unitOrGroup) StartTargetPick();
}
