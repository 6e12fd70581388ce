// The mission screen's frame (the title at the top left, the tiled top border,
// the lower-left panel frame and the strip above it) and the pull-down menu
// under the title. The frame's image sizes fix the panel origin the other
// panels draw from (gPanelOffsetX/Y, gStripTop in shell/shell_globals.h).
//
// State: for one mission. The images load on the first DrawTopMenuBar and are
// freed with the mission's art (FreeTopMenuImages); a missing image leaves its
// record empty, draws nothing and counts as 0 x 0 in the layout.
// gTopMenuOffset is the pull-down panel's vertical offset: 0 shut, negative
// while opening and open (-1 fully open), positive while shutting.
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"

enum TopMenuImage : int32_t {
  TOP_MENU_TITLE,        // jmenu1c.tga
  TOP_MENU_BORDER,       // bordert.tga, tiled along the top
  TOP_MENU_PANEL_FRAME,  // jmenu2d.tga, the lower-left panel frame
  TOP_MENU_STRIP,        // jmenu1.tga, the strip above it
  TOP_MENU_PULL_DOWN,    // jpopdwn.tga, the pull-down panel
  TOP_MENU_TITLE_HOVER,  // jmenuH2.tga
  TOP_MENU_TITLE_OPEN,   // jmenuH1.tga
  TOP_MENU_ITEM_FIRST,   // popdwn1.tga .. popdwn5.tga, the items under the pointer
  TOP_MENU_IMAGES = TOP_MENU_ITEM_FIRST + 5,
};

// The pull-down panel opens and shuts by this many rows a frame.
constexpr int32_t TOP_MENU_STEP = 32;
// The title bar's height: the pull-down panel hangs below it.
constexpr int32_t TOP_MENU_BAR = 28;

extern ImageRecord gTopMenuImages[TOP_MENU_IMAGES];
extern int32_t gTopMenuLoaded;
extern int32_t gTopMenuOffset;

void LoadTopMenuImages();
void FreeTopMenuImages();
// (DrawTopMenuBar, AddTopMenuHotRects and HandleTopMenu are declared with the
// other mission-frame steps in shell/mission/mission_interface.h.)
