// The non-modal message panel: drawn by the mission frame while the game runs.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "mission/scripts/script_interface.h"
#include "net/net_services.h"
#include "platform/graphics/blitters.h"
#include "platform/device3d.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/graphics/render_target.h"
#include "platform/trace.h"
#include "platform/sound/sound_streams.h"
#include "popup_internal.h"
#include "popups.h"
#include "screen_rects.h"
#include "shell/shell_globals.h"
#include "view/hot_rects.h"
#include "view/hud.h"
#include "world/objects/objects.h"

namespace {

ImageRecord gPanelImage;
uint8_t* gPanelVoice;
bool gPanelLoadedImages;
char gPanelText[POPUP_TEXT_SIZE];
bool gPanelDragging;
int32_t gPanelDragX, gPanelDragY;
bool gPanelHoldsGame;  // opened as inactive: the game stands still behind it

int32_t PanelWidth() { return static_cast<int32_t>(gPanelImage.width); }
int32_t PanelHeight() { return static_cast<int32_t>(gPanelImage.height); }

void Unpause() {
  gGamePaused = 0;
  gPauseShown = 0;
}

// Every way the panel closes frees what it holds, the popup images it loaded
// included.
void FreePanel() {
  FreeMemory(gPanelVoice);
  FreeScreenImage(&gPanelImage);
  gPanelImage = ImageRecord{};
  gPanelDragging = false;
  if (gPanelLoadedImages) FreePopupImages();
  gPanelLoadedImages = false;
}

void ClosePanel() {
  gMessagePanelState = PANEL_NONE;
  Unpause();
  if (gPanelHoldsGame) ResumeStreams();
  gPanelHoldsGame = false;
  FreePanel();
  TraceEvent("panel-closed");
}

bool TriggerMet() {
  int32_t t = gPanelDismissTrigger;
  if (t == PANEL_TRIGGER_AT_ONCE) return true;
  if (t == PANEL_TRIGGER_LEFT_CLICK || t == PANEL_TRIGGER_RIGHT_CLICK) {
    int32_t cy = gPanelTriggerCy + gPanelOffsetY;
    return IsMouseClickInRect(gPanelTriggerCx - gPanelTriggerW / 2, cy - gPanelTriggerH / 2,
                              gPanelTriggerCx + gPanelTriggerW / 2, cy + gPanelTriggerH / 4,
                              t == PANEL_TRIGGER_LEFT_CLICK ? MOUSE_LEFT : MOUSE_RIGHT) != 0;
  }
  if (t >= 3) {
    int32_t slot = FindDynamicObjectById(static_cast<uint32_t>(t)) - 1;
    return slot < 0 || !IsLiveObject(slot) || gObjects[slot].selectionMark > 0;
  }
  return false;
}

bool HasOkButton() { return gPanelDismissTrigger == PANEL_TRIGGER_NONE && !gPanelNoOk; }

void MakePanelImage() {
  const ImageRecord& box = gPopupImages[POPUP_IMAGE_BOX];
  FreeScreenImage(&gPanelImage);
  AllocateScreenImage(&gPanelImage, static_cast<int32_t>(box.width), static_cast<int32_t>(box.height));
  if (box.pixels) std::memcpy(gPanelImage.pixels, box.pixels, static_cast<size_t>(box.width) * box.height * 2);
  gPanelImage.keyColour = box.keyColour;
  SaveRenderTarget();
  SetRenderTargetToImage(&gPanelImage);
  if (gPanelDismissTrigger == PANEL_TRIGGER_NONE)
    BlitImageKeyed(&gPopupImages[POPUP_IMAGE_OK], 179, gFontLookupPresent ? 220 : 156);
  SetPopupTextStyle();
  DrawTextAt(gPanelText, 32, 32);
  RestoreRenderTarget();
}

// A panel a script opened as inactive (its two flags in the script
// interface) holds the game still while it is up: state 3, the game paused
// without the pause screen, the streams paused; its closing lets the game go
// on, and so does F1 (the mission frame then closes the panel). The flags
// are used by this opening and cleared. A network game does not stop for
// one player's panel: there it shows as an ordinary one.
void HoldGameForInactivePanel() {
  ScriptInterfaceState& ui = gScriptInterface;
  const bool inactive = ui.panelInactive[0] != 0 || ui.panelInactive[1] != 0;
  ui.panelInactive[0] = ui.panelInactive[1] = 0;
  if (!inactive || gNetMode != 0 || gNetworkMission != 0) return;
  gMessagePanelState = PANEL_SHOWING_PAUSED;
  gGamePaused = gPauseShown = 1;
  if (!gPanelHoldsGame) PauseStreams();
  gPanelHoldsGame = true;
}

// A text (or a request) opens the panel; false when the text is too short.
bool OpenPanel(const char* text) {
  gMessagePanelState = PANEL_SHOWING;
  HoldGameForInactivePanel();
  int32_t slot = -1;
  FreeMemory(gPanelVoice);
  gPanelVoice = PlayPopupSound(&slot);
  gPopupSoundPending = 0;
  if (text) std::snprintf(gPanelText, sizeof gPanelText, "%s", text);
  if (std::strlen(gPanelText) < 3) return false;
  char formatted[POPUP_TEXT_SIZE];
  FormatPopupText(gPanelText, POPUP_WRAP_COLUMNS, gPopupPreformatted, formatted, sizeof formatted);
  std::memcpy(gPanelText, formatted, sizeof gPanelText);
  gPopupPreformatted = 0;
  MakePanelImage();
  TracePopup("panel", gPanelText, gMessagePanelState);
  return true;
}

void DrawPanel() {
  if (gHardware3D)
    BlitImageKeyedWithZMask(&gPanelImage, gPopupBoxX, gPopupBoxY);
  else
    BlitImageKeyed(&gPanelImage, gPopupBoxX, gPopupBoxY);
}

// The right button held inside the box drags it; the first frame of a press
// only records the pointer.
void DragPanel() {
  bool held = IsMouseDownInRect(gPopupBoxX, gPopupBoxY, gPopupBoxX + PanelWidth() - 1,
                                gPopupBoxY + PanelHeight() - 1, MOUSE_RIGHT) != 0;
  if (!held) {
    gPanelDragging = false;
    return;
  }
  if (gPanelDragging) {
    gPopupBoxX += gMouseX - gPanelDragX;
    gPopupBoxY += gMouseY - gPanelDragY;
    ClampPopupBox(PanelWidth(), PanelHeight());
  }
  gPanelDragging = true;
  gPanelDragX = gMouseX;
  gPanelDragY = gMouseY;
}

}  // namespace

void ShowMessagePanel(const char* text, int32_t draw) {
  if (gPopupHook) return gPopupHook("panel", text ? text : "");
  if (!gPopupImagesLoaded || gPopupImagesOnDemand) {
    if (!gPopupImagesLoaded) LoadPopupImages();
    gPopupImagesOnDemand = 0;
    gPanelLoadedImages = true;
  }
  if (gPanelDismissTrigger != PANEL_TRIGGER_NONE) {
    gPanelNoOk = gPanelDismissTrigger != PANEL_TRIGGER_NORMAL;
    if (TriggerMet()) {
      if (gMessagePanelState == PANEL_SHOWING_PAUSED && !gPanelHoldsGame) ResumeStreams();
      gPanelDismissTrigger = PANEL_TRIGGER_NONE;
      ClosePanel();
      return;
    }
  }
  if (gMessagePanelState == PANEL_CLOSING) {
    static const int32_t keys[] = {VK_RETURN, 0};
    gMessagePanelState = PANEL_NONE;
    Unpause();
    WaitForKeysReleased(keys);
    ClosePanel();
    return;
  }
  if (gMessagePanelState == PANEL_REQUESTED || text) {
    if (!OpenPanel(text)) {
      ClosePanel();
      return;
    }
  }
  if (gMessagePanelState < PANEL_SHOWING || !gPanelImage.pixels) return;
  ClampPopupBox(PanelWidth(), PanelHeight());
  if (draw) DrawPanel();
  int32_t row = PopupButtonRow();
  if (HasOkButton()) {
    bool over = IsMouseInRect(gPopupBoxX + 300, row, gPopupBoxX + 348, row + 23) != 0;
    if (over && draw) BlitImageKeyed(&gPopupImages[POPUP_IMAGE_OK_LIT], gPopupBoxX + 179, row);
    if (IsMouseClickInRect(gPopupBoxX + 300, row, gPopupBoxX + 348, row + 23, MOUSE_LEFT)) {
      gDragActive = 0;
      PlaySelectionSound();
      ClosePanel();
      return;
    }
  }
  for (int32_t vk : {VK_RETURN, VK_ESCAPE}) {
    if (!WasKeyPressed(vk)) continue;
    const int32_t keys[] = {vk, 0};
    gMessagePanelState = PANEL_NONE;
    Unpause();
    WaitForKeysReleased(keys);
    ClosePanel();
    return;
  }
  DragPanel();
  AddUiHotRect(gPopupBoxX, gPopupBoxY, gPopupBoxX + PanelWidth(), gPopupBoxY + PanelHeight());
}
