#include "top_menu.h"

#include "net/net_services.h"
#include "platform/graphics/blitters.h"
#include "platform/device3d.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/graphics/render_target.h"
#include "platform/sound/sound_cues.h"
#include "platform/graphics/targa.h"
#include "render/z_mask.h"
#include "lower_panel.h"
#include "shell/mission/mission_interface.h"
#include "shell/shell_globals.h"
#include "view/hot_rects.h"

ImageRecord gTopMenuImages[TOP_MENU_IMAGES];
int32_t gTopMenuLoaded = 0;
int32_t gTopMenuOffset = 0;

namespace {

constexpr const char* kImageFiles[TOP_MENU_IMAGES] = {
    "data\\tgas\\jmenu1c.tga", "data\\tgas\\bordert.tga", "data\\tgas\\jmenu2d.tga", "data\\tgas\\jmenu1.tga",
    "data\\tgas\\jpopdwn.tga", "data\\tgas\\jmenuH2.tga", "data\\tgas\\jmenuH1.tga", "data\\tgas\\popdwn1.tga",
    "data\\tgas\\popdwn2.tga", "data\\tgas\\popdwn3.tga", "data\\tgas\\popdwn4.tga", "data\\tgas\\popdwn5.tga",
};

constexpr int32_t PANEL_OFFSET_X = -156;
constexpr int32_t PANEL_DESIGN_HEIGHT = 600;  // the panels are laid out for a 600-row screen
constexpr int32_t PANEL_FRAME_HOT_HEIGHT = 143;
constexpr int32_t MENU_OPEN_CUE = 49;

ImageRecord& Image(int32_t which) { return gTopMenuImages[which]; }
int32_t Width(int32_t which) { return static_cast<int32_t>(Image(which).width); }
int32_t Height(int32_t which) { return static_cast<int32_t>(Image(which).height); }

// With hardware 3D the frame stamps the z-mask, so the 3D world drawn at
// present time stays behind it.
void DrawKeyed(int32_t which, int32_t x, int32_t y) {
  if (gHardware3D)
    BlitImageKeyedWithZMask(&Image(which), x, y);
  else
    BlitImageKeyed(&Image(which), x, y);
}

void DrawOpaque(int32_t which, int32_t x, int32_t y) {
  if (gHardware3D)
    BlitImageWithZMask(&Image(which), x, y);
  else
    BlitImage(&Image(which), x, y);
}

void DrawFrame() {
  const RenderTarget& t = SyncRenderTarget();
  SetClipRect(0, 0, t.pitch, t.height);
  DrawKeyed(TOP_MENU_TITLE, 0, 0);
  if (Width(TOP_MENU_BORDER) > 0)
    for (int32_t x = Width(TOP_MENU_TITLE); x < t.pitch; x += Width(TOP_MENU_BORDER)) DrawOpaque(TOP_MENU_BORDER, x, 0);
  const int32_t bottom = gLowerPanelSlide + gViewHeight;
  DrawKeyed(TOP_MENU_PANEL_FRAME, 0, bottom - Height(TOP_MENU_PANEL_FRAME));
  DrawKeyed(TOP_MENU_STRIP, 0, bottom - Height(TOP_MENU_STRIP) - Height(TOP_MENU_PANEL_FRAME) + 1);
}

// The pull-down panel is drawn only below the title bar.
void DrawPanelAt(int32_t y, int32_t drawn) {
  if (!drawn) return;
  BlitImageKeyedClipped(&Image(TOP_MENU_PULL_DOWN), 0, y);
}

struct MenuItem {
  int32_t x0, y0, x1, y1;
  int32_t image;  // TOP_MENU_ITEM_FIRST + n
  int32_t result;
  bool singlePlayerOnly;
};

// In the order they are tested; help answers at once.
constexpr MenuItem kItems[] = {
    {8, 35, 60, 49, TOP_MENU_ITEM_FIRST + 0, TOP_MENU_STAND_DOWN, false},
    {8, 119, 60, 133, TOP_MENU_ITEM_FIRST + 4, TOP_MENU_EXIT, false},
    {8, 53, 60, 79, TOP_MENU_ITEM_FIRST + 1, TOP_MENU_SAVE_LOAD, true},
    {8, 83, 60, 97, TOP_MENU_ITEM_FIRST + 2, TOP_MENU_OPTIONS, true},
    {8, 101, 60, 115, TOP_MENU_ITEM_FIRST + 3, TOP_MENU_HELP, true},
};

int32_t RunOpenItems(int32_t drawn) {
  int32_t chosen = 0;
  for (const MenuItem& item : kItems) {
    if (item.singlePlayerOnly && gNetMode != 0) continue;
    if (drawn && IsMouseInRect(item.x0, item.y0, item.x1, item.y1)) DrawKeyed(item.image, item.x0, item.y0);
    if (IsMouseClickInRect(item.x0, item.y0, item.x1, item.y1, MOUSE_LEFT)) {
      chosen = item.result;
      if (chosen == TOP_MENU_HELP) return chosen;
    }
  }
  return chosen;
}

// Opening or open: returns the item chosen; a pointer that has left the panel
// starts it shutting.
int32_t RunOpeningPanel(int32_t drawn) {
  if (gTopMenuOffset < -1) {
    gTopMenuOffset += TOP_MENU_STEP;
    if (gTopMenuOffset > -1) gTopMenuOffset = -1;
  }
  const int32_t w = Width(TOP_MENU_PULL_DOWN), h = Height(TOP_MENU_PULL_DOWN);
  const int32_t top = gTopMenuOffset + TOP_MENU_BAR;
  DrawPanelAt(top, drawn);
  AddUiHotRect(0, top, w, h + top);
  if (!IsMouseInRect(0, 0, w, h + top)) {
    gTopMenuOffset += h;
    return 0;
  }
  return gTopMenuOffset == -1 ? RunOpenItems(drawn) : 0;
}

void RunShuttingPanel(int32_t drawn) {
  gTopMenuOffset -= TOP_MENU_STEP;
  if (gTopMenuOffset < 0) gTopMenuOffset = 0;
  DrawPanelAt(gTopMenuOffset - Height(TOP_MENU_PULL_DOWN) + TOP_MENU_BAR, drawn);
}

}  // namespace

void LoadTopMenuImages() {
  for (int32_t i = 0; i < TOP_MENU_IMAGES; ++i) {
    ImageRecord* image = &gTopMenuImages[i];
    if (image->pixels) FreeMemory(image->pixels);
    *image = ImageRecord{};
    // A missing picture leaves the record empty: the frame is drawn without it.
    if (TargaFileExists(kImageFiles[i])) LoadTarga(kImageFiles[i], image);
  }
  gTopMenuLoaded = 1;
  gTopMenuOffset = 0;
}

void FreeTopMenuImages() {
  for (ImageRecord& image : gTopMenuImages) {
    if (image.pixels) FreeMemory(image.pixels);
    image = ImageRecord{};
  }
  gTopMenuLoaded = 0;
}

void DrawTopMenuBar(int32_t drawn) {
  if (!gTopMenuLoaded) LoadTopMenuImages();
  gPanelOffsetY = gLowerPanelSlide + gViewHeight - PANEL_DESIGN_HEIGHT;
  gPanelOffsetX = PANEL_OFFSET_X;
  gStripTop = gLowerPanelSlide - Height(TOP_MENU_STRIP) - Height(TOP_MENU_PANEL_FRAME) + 8 + gViewHeight;
  if (drawn) DrawFrame();
  AddUiHotRect(0, 0, 4, gViewHeight);
  AddUiHotRect(0, gViewHeight + gLowerPanelSlide - PANEL_FRAME_HOT_HEIGHT, Width(TOP_MENU_PANEL_FRAME) + gPanelOffsetX,
               gViewHeight + gLowerPanelSlide);
}

// Added to what the previous frame's drawing left in the list, as the input
// handlers see it. While the panel is open the third rectangle is upside down
// and never holds the pointer; the open panel registers its own. Intended.
void AddTopMenuHotRects() {
  const int32_t w = Width(TOP_MENU_PULL_DOWN);
  AddUiHotRect(0, gStripTop, 16, gStripTop + 16);
  AddUiHotRect(0, 0, w, TOP_MENU_BAR);
  AddUiHotRect(0, TOP_MENU_BAR, w, gTopMenuOffset + TOP_MENU_BAR);
}

int32_t HandleTopMenu(int32_t drawn) {
  if (drawn && IsMouseInRect(0, 2, 56, 26)) DrawKeyed(TOP_MENU_TITLE_HOVER, 8, 8);
  if (IsMouseClickInRect(8, 2, 64, 26, MOUSE_LEFT)) {
    gTopMenuOffset = -Height(TOP_MENU_PULL_DOWN);
    PlaySoundCue(MENU_OPEN_CUE, gEffectsVolume, gEffectsVolume);
  }
  if (gTopMenuOffset == 0) return 0;
  if (drawn) DrawKeyed(TOP_MENU_TITLE_OPEN, 8, 8);
  const RenderTarget& t = SyncRenderTarget();
  SetClipRect(0, TOP_MENU_BAR, t.pitch, t.height - TOP_MENU_BAR);
  int32_t chosen = 0;
  if (gTopMenuOffset < 1)
    chosen = RunOpeningPanel(drawn);
  else
    RunShuttingPanel(drawn);
  SetClipRect(0, 0, t.pitch, t.height);
  return chosen;
}
