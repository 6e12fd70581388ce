// The mission screen's frame and gauge art (data/tgas): the title at the top
// left (jmenu1c.tga) with its pointer and open pictures (jmenuH2, jmenuH1), the
// tiled top border (bordert.tga), the lower-left panel frame (jmenu2d.tga) and
// the strip above it (jmenu1.tga), the pull-down panel (jpopdwn.tga) with its
// five lit items (popdwn1..5.tga: stand down, save/load, options, help, exit),
// the health and morale bars (statim1/2/5/6.tga), the supply blocks
// (supgage.tga, supgager.tga), the balance gauge and its pulse (airgage.tga,
// airgager.tga) and the four diagonal edge arrows (arrowne/se/sw/nw.tga; the
// straight ones come with the view art). Keyed pictures have magenta in their
// top-left pixel.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t HUD_TITLE_WIDTH = 72, HUD_TITLE_HEIGHT = 28;
constexpr int32_t HUD_PULL_DOWN_WIDTH = 72, HUD_PULL_DOWN_HEIGHT = 112;
constexpr int32_t HUD_BORDER_WIDTH = 32, HUD_BORDER_HEIGHT = 18;
// The frame's width less 156 is the corner that takes clicks off the map;
// the strip, drawn over it, holds the lower panels' plate down to the
// bottom row (its top stays where a 24-row strip over a 124-row frame puts it).
constexpr int32_t HUD_PANEL_FRAME_WIDTH = 300, HUD_PANEL_FRAME_HEIGHT = 1;
constexpr int32_t HUD_STRIP_WIDTH = 656, HUD_STRIP_HEIGHT = 147;
constexpr int32_t HUD_BAR_WIDTH = 20, HUD_BAR_HEIGHT = 5;
constexpr int32_t HUD_SUPPLY_BLOCK_WIDTH = 8, HUD_SUPPLY_BLOCK_HEIGHT = 12;
constexpr int32_t HUD_BALANCE_WIDTH = 120, HUD_BALANCE_HEIGHT = 12;

bool WriteHudArt(const std::string& root, std::string* error);
