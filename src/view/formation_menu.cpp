/*
 * Draws one row of formation icons, takes the click on them and reports the choice. The category
 * is worked out anew on each call and selects the row of kinds; losing the category or the group
 * closes the menu through gFormationMenuOpen.
 */
#include "view/formation_menu.h"

#include "net/net_services.h"
#include "platform/graphics/blitters.h"
#include "platform/input.h"
#include "platform/sound/sound_cues.h"
#include "units/groups/formations.h"
#include "view/hot_rects.h"
#include "world/orders/selection.h"

int32_t DrawFormationMenu(int32_t x, int32_t y, int32_t draw) {
  if (gNetMode != 0) return 0;
  gFormationCategory = GetFormationCategory();
  if (gFormationCategory == 0 || gFormationMenuOpen == 0 || gMultiSelection == 0) {
    gFormationMenuOpen = 0;
    return 0;
  }
  int32_t chosen = 0;
  const int32_t* row = gFormationMenuRows[gFormationCategory];
  int32_t ix = x;
  for (int32_t c = 0; c < FORMATION_MENU_COLUMNS; ++c) {
    int32_t kind = row[c];
    ImageRecord& icon = gFormationIcons[kind];
    int32_t w = static_cast<int32_t>(icon.width), h = static_cast<int32_t>(icon.height);
    if (draw != 0 && icon.pixels != nullptr) BlitImageKeyed(&icon, ix, y);
    const int32_t m = FORMATION_ICON_MARGIN;
    // The margin shrinks the area that reacts: an icon 40 wide at 100 answers from 103 to 137. The
    // click test below can therefore span the whole screen, since the pointer is already known to
    // be inside.
    if (IsMouseInRect(ix + m, y + m, ix + w - m, y + h - m) == 0) {
      if (kind != gCurrentFormation && draw != 0 && icon.pixels != nullptr)
        AdjustRectRGB(ix + m, y + m, w - m, h - m, FORMATION_ICON_SHADE, FORMATION_ICON_SHADE, FORMATION_ICON_SHADE);
    } else if (IsMouseClickInRect(0, 0, 0x7FFF, 0x7FFF, 1) != 0) {
      gFormationMenuOpen = 0;
      chosen = kind == FORMATION_NONE ? FORMATION_MENU_NONE_CHOSEN : kind;
      PlaySoundCue(FORMATION_CHOSEN_CUE, gEffectsVolume, gEffectsVolume);
    }
    ix += w;
  }
  const ImageRecord& none = gFormationIcons[FORMATION_NONE];
  // Registered with draw 0 as well, and in the call whose click closes the menu.
  AddUiHotRect(x, y, x + 4 * static_cast<int32_t>(none.width), y + 4 * static_cast<int32_t>(none.height));
  return chosen;
}
