// The popup that shows how a mission ended.
#include "platform/graphics/blitters.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/graphics/screen_rect.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "platform/sound/sound_streams.h"
#include "platform/graphics/targa.h"
#include "platform/trace.h"
#include "units/unit_speech.h"
#include "popup_internal.h"
#include "popups.h"
#include "screen_rects.h"
#include "os/os_clock.h"

#include <cstdio>

namespace {

// Shows the picture for a mission's outcome over the current screen and waits for the button or a
// closing key. ShowMissionResultPopup pauses the streams, copies the screen and loads the
// pictures, then restores, draws, presents and pumps in a loop until closed, and undoes the setup
// on the way out. ResultImage indexes both the file table and the loaded images, so enum and table
// must keep the same order.
enum ResultImage : int32_t { WON, LOST, BUTTON, BUTTON_LIT, OK, OK_LIT, WON_OTHER, RESULT_IMAGE_COUNT };
const char* const kResultImageFiles[RESULT_IMAGE_COUNT] = {
    "data\\popups\\popupw.tga", "data\\popups\\popupl.tga",  "data\\popups\\pops.tga",  "data\\popups\\popsh.tga",
    "data\\popups\\tbutok.tga", "data\\popups\\tbutokh.tga", "data\\popups\\popupn.tga",
};

bool ClosingKeyPressed() {
  return WasKeyPressed(VK_ESCAPE) || WasKeyPressed(VK_RETURN) || WasKeyPressed(VK_F1) || WasKeyPressed(VK_SPACE);
}

}  // namespace

int32_t ShowMissionResultPopup(int32_t outcome) {
  if (gPopupHook) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", outcome);
    gPopupHook("result-popup", text);
    return 1;
  }
  ImageRecord images[RESULT_IMAGE_COUNT] = {};
  ImageRecord saved;
  PauseStreams();
  AllocateScreenImage(&saved, gScreenWidth, gScreenHeight);
  CopyScreenRect(&saved, 0, 0, gScreenWidth, gScreenHeight);
  for (int32_t i = 0; i < RESULT_IMAGE_COUNT; ++i) LoadTarga(kResultImageFiles[i], &images[i]);
  // Any outcome other than 1 or 2 keeps this picture, 0 and negative values included.
  ImageRecord* shown = &images[LOST];
  if (outcome == 1) {
    shown = &images[WON];
    PlayRandomTaunt(4);
  } else if (outcome == 2) {
    shown = &images[WON_OTHER];
    PlayRandomTaunt(5);
  } else {
    PlayRandomTaunt(3);
  }
  TraceEvent("result-popup %d", outcome);
  uint32_t lastPresent = OsGetTickCount();
  for (bool closed = false; !closed;) {
    int32_t w = gScreenWidth, h = gScreenHeight;
    RestoreScreenRect(&saved);
    // Picture and button are both placed from the screen centre, so they stay together at any
    // size: at 800 by 600 the picture goes to 228, 58 and the button to 406, 361.
    BlitImageKeyed(shown, w / 2 - 172, h / 2 - 242);
    int32_t bx = w / 2 + 6, by = h / 2 + 61;
    BlitImageKeyed(&images[BUTTON], bx, by);
    if (IsMouseInRect(bx, by, bx + static_cast<int32_t>(images[BUTTON].width) - 1,
                      by + static_cast<int32_t>(images[BUTTON].height) - 1)) {
      BlitImageKeyed(&images[BUTTON_LIT], bx, by);
      if (gMouseClicks & MOUSE_LEFT) {
        PlaySoundCue(CUE_POPUP_ZOOM, gEffectsVolume, gEffectsVolume);
        closed = true;
      }
    }
    PresentPopupFrame(&lastPresent);
    PumpMessages();
    if (ClosingKeyPressed()) closed = true;
  }
  // The same four keys as ClosingKeyPressed; waiting for their release keeps the closing press
  // from reaching the next screen.
  static const int32_t keys[] = {VK_ESCAPE, VK_RETURN, VK_F1, VK_SPACE, 0};
  WaitForKeysReleased(keys);
  for (ImageRecord& image : images) FreeMemory(image.pixels);
  FreeScreenImage(&saved);
  ResumeStreams();
  return 1;
}
