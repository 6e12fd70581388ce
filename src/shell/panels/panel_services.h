// Pictures the lower-right panels borrow from the map icons and the unit
// portraits: the command icons (indexed by order code, the records of
// shell/mission/command_lines.h, loaded with the mission art) and the picture of a
// panel entry (shell/panels/portraits.cpp).
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"

constexpr int32_t COMMAND_ICON_SLOTS = 28;

// The icon of an order code, nullptr when it is not loaded.
ImageRecord* GetCommandIcon(int32_t code);
// The picture of a panel entry, the first case that applies: a lodgment
// (0 <= obj < gLodgmentCount) its overlay image keyed into the box; obj -2
// the package numbered resource scaled into the box, obj -3 the type's
// picture unscaled at (x, y); resource 0 command icon 0 with the group mark
// gMultiSelection printed "%2d" at its lower right; a used object whose
// package index is above 2 that package's image; resource above 0 the
// type's picture (scaled only when the box differs from its size), else
// command icon 0.
void DrawPanelPicture(int32_t resource, int32_t obj, int32_t x, int32_t y, int32_t w, int32_t h);
