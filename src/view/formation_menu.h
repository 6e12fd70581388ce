// The formation menu of the deploy panel: the four formation icons of the
// selection's category (units/groups/formations.h), the chosen one unshaded and the
// one under the pointer lit; a click chooses a kind and closes the menu.
#pragma once
#include <cstdint>

constexpr int32_t FORMATION_MENU_PANEL_X = 169;  // from the deploy panel's corner
constexpr int32_t FORMATION_MENU_PANEL_Y = 491;
constexpr int32_t FORMATION_ICON_MARGIN = 3;
constexpr int32_t FORMATION_ICON_SHADE = -4;
constexpr int32_t FORMATION_CHOSEN_CUE = 11;
constexpr int32_t FORMATION_MENU_NONE_CHOSEN = -1;

// Once per frame while the deploy panel shows: 0 nothing chosen, -1 "None",
// else the kind chosen. draw 0 only takes the clicks. Nothing in a network
// game, and the menu closes when the selection has no category or is not
// a group.
int32_t DrawFormationMenu(int32_t x, int32_t y, int32_t draw);
