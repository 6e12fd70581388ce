// The scrollable game options panel: one row per option with "Enabled" or
// "Disabled", toggled by a click in single player or on the host, and the
// two supply sliders below the list. In the editor modes the panel runs as
// its own modal loop over the screen saved when its images were loaded, until
// Escape.
#include <cstdio>
#include <cstring>

#include "net/net_services.h"
#include "platform/graphics/blitters.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text/messages.h"
#include "platform/graphics/modal_frame.h"
#include "platform/graphics/render_target.h"
#include "platform/graphics/screen_rect.h"
#include "platform/sound/sound_cues.h"
#include "platform/graphics/targa.h"
#include "shell/game_options.h"
#include "shell/pages/page_media.h"
#include "panel_art.h"
#include "shell/screens/screen_rects.h"
#include "world/objects/object_slots.h"

int32_t gOptionsPanelWidth = 0;
int32_t gOptionsPanelHeight = 0;
// In pixels, not rows, and kept between 0 and the part of the list that does not fit.
int32_t gOptionsPanelScroll = 0;
// The row under the mouse in the previous pass, or -1; the hover sound plays only when it changes.
int32_t gOptionsPanelHover = -1;

namespace {

constexpr int32_t ROW_PITCH = 18;
constexpr int32_t SCROLL_STEP = 9;
constexpr int32_t CUE_ROW = 30;
constexpr int32_t SLIDER_WIDTH = 100;

enum { ARROW_UP, ARROW_DOWN, ARROW_UP_LIT, ARROW_DOWN_LIT, KNOB, OPTION_IMAGES };
const char* const kFiles[OPTION_IMAGES] = {"data\\tgas\\arrowup.tga", "data\\tgas\\arrowdn.tga",
                                           "data\\tgas\\arrowups.tga", "data\\tgas\\arrowdns.tga",
                                           "data\\tgas\\splysld.tga"};
ImageRecord gImages[OPTION_IMAGES];
ImageRecord gSavedScreen{};  // the editor modes' screen under the panel

// Null when the file was absent or has not been loaded, so each caller must test the result before
// drawing.
ImageRecord* Image(int32_t k) { return gImages[k].pixels ? &gImages[k] : nullptr; }

int32_t Width(int32_t k) { return Image(k) ? static_cast<int32_t>(gImages[k].width) : 0; }

bool CanChange() { return gNetMode == 0 || gNetMode == 1; }

bool EditorModes() { return gEditorMode != 0 || gLodgmentEditorMode != 0; }

int32_t EscapeHeld() { return IsKeyDown(VK_ESCAPE) != 0 ? 1 : 0; }

// The setting name looked up, with '_' shown as a blank.
void ShownName(const char* key, char* out, size_t size) {
  // The blanks are written into the copy in out, so the string from LookUpMessage stays unchanged.
  // Text longer than size is cut.
  std::snprintf(out, size, "%s", LookUpMessage(key));
  for (char* c = out; *c; ++c)
    if (*c == '_') *c = ' ';
}

// Reports the button as held, not clicked, so scrolling goes on with every pass while it stays
// down. A missing lit image falls back to the normal one, and with no normal image the area is
// still 16 x 16.
void Arrow(int32_t normal, int32_t lit, int32_t x, int32_t y, bool* held) {
  ImageRecord* n = Image(normal);
  const int32_t w = n ? static_cast<int32_t>(n->width) : 16, h = n ? static_cast<int32_t>(n->height) : 16;
  const bool over = IsMouseInRect(x, y, x + w - 1, y + h - 1) != 0;
  ImageRecord* shown = over && Image(lit) ? Image(lit) : n;
  if (shown) BlitImageKeyed(shown, x, y);
  *held = over && (gMouseButtons & MOUSE_LEFT) != 0;
}

}  // namespace

// Must run before the panel is drawn, since it sets the width and height that each pass uses.
void LoadOptionsPanelImages(int32_t width, int32_t height) {
  gOptionsPanelWidth = width;
  gOptionsPanelHeight = height;
  gOptionsPanelScroll = 0;
  gOptionsPanelHover = -1;
  if (EditorModes()) {
    // The earlier copy is released first, so loading twice does not leak it. The new one must be
    // taken before the panel is drawn, as the modal loop puts it back under every pass.
    FreeScreenImage(&gSavedScreen);
    gSavedScreen = ImageRecord{};
    AllocateScreenImage(&gSavedScreen, gRenderTarget.pitch, gRenderTarget.height);
    CopyScreenRect(&gSavedScreen, 0, 0, gRenderTarget.pitch, gRenderTarget.height);
  }
  // Images already loaded are kept, and a missing file is skipped and leaves its record empty.
  for (int32_t k = 0; k < OPTION_IMAGES; ++k)
    if (!gImages[k].pixels && TargaFileExists(kFiles[k])) LoadTarga(kFiles[k], &gImages[k]);
}

void FreeOptionsPanelImages() {
  for (ImageRecord& image : gImages) {
    FreeMemory(image.pixels);
    // Clearing the record makes Image return null and lets a later load read the file again.
    image = ImageRecord{};
  }
  FreeScreenImage(&gSavedScreen);
  gSavedScreen = ImageRecord{};
}

namespace {

// One pass of the panel: the sliders, the arrows and the rows.
int32_t OptionsPanelPass(int32_t x, int32_t y, int32_t darken) {
  // Half the knob's width is the distance from the panel's edge to the start of both slider
  // tracks, so the knob's middle follows the mouse.
  const int32_t W = gOptionsPanelWidth, H = gOptionsPanelHeight, k = Width(KNOB);
  int32_t changed = 0;
  AdjustRectRGB(x, y, W + 16, H, -darken, -darken, -darken);
  const bool editable = CanChange();
  SetFont(4, 230, editable ? 30 : 230, editable ? 30 : 230);
  char text[160];
  // Payload multiplier: 0..4, shown 1..5.
  if (editable && (gMouseButtons & MOUSE_LEFT) &&
      IsMouseInRect(x + k / 2, y + H + 7, x + k / 2 + SLIDER_WIDTH, y + H + 27))
    gSupplyAmountOption = ClampSupplyAmount((gMouseX - k / 2 - x + 11) / 25), changed = 1;
  // Each value takes 25 pixels: a mouse 60 pixels along the track gives (60 + 11) / 25 = 2, so the
  // knob stands at x + 50 and the text shows 3. The held button is read, not the click, so the
  // knob can be dragged.
  if (Image(KNOB)) BlitImageKeyed(Image(KNOB), x + 25 * gSupplyAmountOption, y + H + 7);
  std::snprintf(text, sizeof text, "%s = %d", LookUpMessage("Supply Payload Multiplier"), gSupplyAmountOption + 1);
  DrawTextAt(text, x + k / 2 + 108, y + H + 21);
  // Supply unit armor: 0..100 per cent.
  if (editable && (gMouseButtons & MOUSE_LEFT) &&
      IsMouseInRect(x + k / 2, y + H + 31, x + k / 2 + SLIDER_WIDTH, y + H + 51))
    gSupplyDamageOption = ClampSupplyDamage(gMouseX - k / 2 - x), changed = 1;
  // Here one pixel is one per cent: 40 pixels along the track gives 40.
  if (Image(KNOB)) BlitImageKeyed(Image(KNOB), x + gSupplyDamageOption, y + H + 31);
  std::snprintf(text, sizeof text, "%s = %d percent.", LookUpMessage("Supply Unit Armor"), gSupplyDamageOption);
  DrawTextAt(text, x + k / 2 + 108, y + H + 45);
  // Scrolling by the arrows and the wheel.
  bool up = false, down = false;
  Arrow(ARROW_UP, ARROW_UP_LIT, x + W, y + 2, &up);
  Arrow(ARROW_DOWN, ARROW_DOWN_LIT, x + W, y + H - 32, &down);
  const int32_t listHeight = ROW_PITCH * gGameOptionCount;
  if (up && gOptionsPanelScroll > 0) gOptionsPanelScroll -= SCROLL_STEP;
  if (down && gOptionsPanelScroll < listHeight) gOptionsPanelScroll += SCROLL_STEP;
  if (gMouseWheel != 0 && IsMouseInRect(x, y + 2, x + W + 12, y + H - 2))
    gOptionsPanelScroll += gMouseWheel < 0 ? SCROLL_STEP : -SCROLL_STEP;
  // The arrows and the wheel may overshoot, so the offset is limited here: 20 options make 360
  // pixels, and a 200 pixel panel stops at 160. A list shorter than the panel gives a negative
  // limit, which is why the test for below 0 must come second.
  if (H + gOptionsPanelScroll > listHeight) gOptionsPanelScroll = listHeight - H;
  if (gOptionsPanelScroll < 0) gOptionsPanelScroll = 0;
  SetClipRect(x, y, W, H);
  SetTextShading(1);
  SetTextShadow(1, 2, 2);
  int32_t hovered = -1;
  // Rows react only 10 pixels or more inside the frame, so one that is mostly scrolled out at the
  // edge cannot be toggled there.
  const bool inside = IsMouseInRect(x + 10, y + 10, x + W - 10, y + H - 10) != 0;
  for (int32_t i = 0; i < gGameOptionCount && i < GAME_OPTION_ROWS; ++i) {
    // The click area begins 12 pixels above the text position: row 2 at scroll 9 has its top at y
    // + 31 and its text at y + 43.
    const int32_t top = y - gOptionsPanelScroll + 4 + ROW_PITCH * i;
    const int32_t line = y - gOptionsPanelScroll + 16 + ROW_PITCH * i;
    if (line < y - ROW_PITCH || top > y + H) continue;
    GameOptionRow& row = gGameOptions[i];
    SetFont(4, 230, 230, 230);
    if (editable && inside && IsMouseInRect(x, top, x + W - 1, top + 15)) {
      hovered = i;
      SetFont(4, 240, 50, 50);
      if (i != gOptionsPanelHover) PlaySoundCue(CUE_ROW, gEffectsVolume, gEffectsVolume);
      if (gMouseClicks & MOUSE_LEFT) {
        row.value = row.value != 0 ? 0 : 1;
        PlaySelectionSound();
        changed = 1;
      }
    }
    char name[GAME_OPTION_NAME_SIZE + 64];
    ShownName(row.settingName, name, sizeof name);
    DrawTextPlain(name, x + 10, line);
    // Changed after the name is drawn, so only the word "Disabled" gets the dimmer colour.
    if (row.value == 0) SetFont(4, 150, 140, 30);
    DrawTextPlain(LookUpMessage(row.value != 0 ? "Enabled" : "Disabled"), x + W - 80, line);
  }
  gOptionsPanelHover = hovered;
  // Shading and clipping are shared by all drawing, so they are put back before other parts of the
  // screen are drawn.
  SetTextShading(0);
  SetClipRect(0, 0, gRenderTarget.pitch, gRenderTarget.height);
  return changed;
}

}  // namespace

int32_t DrawGameOptionsPanel(int32_t x, int32_t y) {
  // Outside the editors the caller's own frame loop repeats the call, and each call makes one
  // pass.
  if (!EditorModes()) return OptionsPanelPass(x, y, 10);
  // The editors have no screen loop of their own around the panel.
  int32_t changed = 0;
  uint32_t lastPresent = 0;
  PumpMessages();
  for (;;) {
    // Each pass darkens what is already on the screen, so without this the background would grow
    // darker by 38 every time round.
    if (gSavedScreen.pixels) RestoreScreenRect(&gSavedScreen);
    // Stays 1 once anything was changed, even if a later pass changes it back.
    changed |= OptionsPanelPass(x, y, 38);
    PresentModalFrame(&lastPresent);
    if (WasKeyPressed(VK_ESCAPE)) break;
  }
  // Returns only once Escape is released, so the same key press does not carry on into the screen
  // behind.
  WaitWhileHeld(EscapeHeld);
  return changed;
}
