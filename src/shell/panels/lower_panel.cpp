/*
 * Turns the player's wish and the current selection into a slide direction. ToggleLowerPanel
 * changes the wish in gLowerPanelOpen, while AutoSlideLowerPanel only reads it and sets
 * gLowerPanelStep according to whether a builder is selected. To open a fully shut panel both also
 * set gLowerPanelSlide to 32, because a slide of 0 is not moved by the step.
 */
#include "lower_panel.h"

#include "platform/sound/sound_cues.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/objects/resource_record.h"
#include "world/orders/selection.h"

int32_t gLowerPanelSlide = 0;
int32_t gLowerPanelStep = 1;
int32_t gLowerPanelOpen = 0;

namespace {

constexpr int32_t CUE_PANEL_IN = 53;
constexpr int32_t CUE_PANEL_OUT = 54;
constexpr int32_t NEARLY_OUT = 227;

void PanelCue(int32_t cue) { PlaySoundCue(cue, gEffectsVolume, gEffectsVolume); }

bool BuilderSelected() {
  const int32_t s = gSelectedObject;
  // The slot is checked before gObjects is read and the resource index before gResources, so an
  // empty selection (-1) or a bad index simply means no builder.
  if (s < 0 || s >= OBJECT_SLOTS || !IsLiveObject(s)) return false;
  const int32_t r = gObjects[s].resourceIndex;
  if (r < 0 || r >= RESOURCE_SLOTS) return false;
  return gResources[r].primaryCommand == ROLE_BUILD || gResources[r].buildingList != -1;
}

}  // namespace

void ToggleLowerPanel() {
  if (gLowerPanelSlide > 0) {
    if (gLowerPanelStep > 0) {
      PanelCue(CUE_PANEL_IN);
      gLowerPanelStep = -LOWER_PANEL_SPEED;
      gLowerPanelOpen = 0;
    } else {
      gLowerPanelOpen = 1;
      gLowerPanelStep = LOWER_PANEL_SPEED;
    }
    return;
  }
  PanelCue(CUE_PANEL_OUT);
  gLowerPanelOpen = 1;
  gLowerPanelStep = LOWER_PANEL_SPEED;
  gLowerPanelSlide = LOWER_PANEL_SPEED;
}

int32_t LowerPanelHeldForSelection() { return gLowerPanelOpen == 1 && BuilderSelected() ? 1 : 0; }

int32_t AutoSlideLowerPanel() {
  if (gLowerPanelOpen != 1) return 0;
  if (BuilderSelected()) {
    gLowerPanelStep = -LOWER_PANEL_SPEED;
    if (gLowerPanelSlide > NEARLY_OUT) PanelCue(CUE_PANEL_IN);
    return 1;
  }
  gLowerPanelStep = LOWER_PANEL_SPEED;
  if (gLowerPanelSlide <= 0) {
    PanelCue(CUE_PANEL_OUT);
    gLowerPanelSlide = LOWER_PANEL_SPEED;
  }
  return 0;
}
