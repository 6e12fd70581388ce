// The modal popup, the yes/no question built on it and the Escape question.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "net/net_services.h"
#include "os/os_clock.h"
#include "platform/graphics/blitters.h"
#include "platform/graphics/cursors.h"
#include "platform/display.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text/messages.h"
#include "platform/profile_timers.h"
#include "platform/program_exit.h"
#include "platform/graphics/render_target.h"
#include "platform/graphics/screen_rect.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "popup_internal.h"
#include "popups.h"
#include "screen_rects.h"
#include "net/net_messages.h"
#include "shell/settings.h"

namespace {

// Shows a modal box of text and blocks until a button, a key or a countdown closes it, leaving the
// answer in gPopupMode. ShowPopupMessage takes its options from globals set beforehand, and
// OpenPopup copies the layout into a Popup and captures the screen behind the box. RunPopupLoop
// draws the box once into a composition image; each pass then puts the captured screen and that
// image back before the handlers add highlights and test clicks. AskYesNo sets the globals for a
// Yes/No box and reduces the answer to 1 or 0, and HandleEscapeExit builds on it.
constexpr int32_t BUTTON_HEIGHT = 24;
constexpr int32_t POPUP_TIMER_SLOT = 20;

// One popup on screen: where it is, what it shows and how it will end.
struct Popup {
  int32_t mode;
  // Starts equal to mode, which is what a countdown that runs out reports; a button or key
  // replaces it.
  int32_t result;
  // Loop passes left before the box closes by itself, or -1 for no limit.
  int32_t countdown;
  int32_t countdownStart;
  bool closed;
  // The whole screen without the box, restored before each redraw so that moving or shrinking the
  // box leaves no trace.
  ImageRecord saved;
  ImageRecord composition;
  char text[POPUP_TEXT_SIZE];
};

const ImageRecord& BoxImage() { return gPopupImages[POPUP_IMAGE_BOX]; }
int32_t BoxWidth() { return static_cast<int32_t>(BoxImage().width); }
int32_t BoxHeight() { return static_cast<int32_t>(BoxImage().height); }

// These two tests lean on the numeric order of the layouts: 1 and up have a left button, 4 and up
// are questions. A new layout has to fit that order.
bool HasLeftButton(int32_t mode) { return mode >= POPUP_PAGE_OK; }
bool IsQuestion(int32_t mode) { return mode >= POPUP_YES_NO; }

bool MouseOver(int32_t x1, int32_t x2) {
  int32_t row = PopupButtonRow();
  return IsMouseInRect(gPopupBoxX + x1, row, gPopupBoxX + x2, row + BUTTON_HEIGHT - 1) != 0;
}

bool ClickOn(int32_t x1, int32_t x2) {
  int32_t row = PopupButtonRow();
  return IsMouseClickInRect(gPopupBoxX + x1, row, gPopupBoxX + x2, row + BUTTON_HEIGHT - 1, MOUSE_LEFT) != 0;
}

// Only marks the box as closed; the loop ends when it next tests the flag, so later handlers in
// the same pass must check it first.
void Close(Popup* p, int32_t result, bool playCue) {
  p->result = result;
  p->closed = true;
  if (playCue) PlaySoundCue(CUE_POPUP_CLOSE, SOUND_FULL_VOLUME, SOUND_FULL_VOLUME);
}

// Enter and Escape close every layout; in mode 4 they answer 1, which is not
// Yes (intended: only the Yes button or Y says Yes).
void HandleKeys(Popup* p) {
  for (int32_t vk : {VK_RETURN, VK_ESCAPE}) {
    if (!WasKeyPressed(vk)) continue;
    const int32_t keys[] = {vk, 0};
    WaitForKeysReleased(keys);
    // Layouts 0 to 3 answer 0, so a key in the tutorial layout gives 0 where its left button gives
    // 3. Layouts 5 and 6 answer -1, the same as No.
    int32_t result = p->mode <= POPUP_TUTORIAL_OK ? 0 : p->mode == POPUP_YES_NO ? 1 : POPUP_NO;
    Close(p, result, true);
    return;
  }
  if (p->mode == POPUP_PAGE_KEYS_OK && IsActionKeyDown(0)) {
    RunPopupPage();
    // Running a page restarts the countdown, so the reader gets the full time again.
    p->countdown = p->countdownStart;
  }
}

void DrawButtons(int32_t mode) {
  int32_t row = PopupButtonRow();
  SetFont(0, 240, 240, 240);
  if (HasLeftButton(mode))
    BlitImageKeyed(&gPopupImages[IsQuestion(mode) ? POPUP_IMAGE_NO : POPUP_IMAGE_PAGE], gPopupBoxX + 10, row);
  if (mode == POPUP_YES_NO_PLAN_PAGE) BlitImageKeyed(&gPopupImages[POPUP_IMAGE_PAGE], gPopupBoxX + 86, row);
  if (mode >= POPUP_YES_NO_PAGE) BlitImageKeyed(&gPopupImages[POPUP_IMAGE_PAGE], gPopupBoxX + 157, row);
  // This image starts at 179 but answers the mouse only from 300 to 348, which keeps it clear of
  // the page zone at 157 to 205.
  BlitImageKeyed(&gPopupImages[IsQuestion(mode) ? POPUP_IMAGE_YES : POPUP_IMAGE_OK], gPopupBoxX + 179, row);
}

void GrowBox(Popup* p, uint32_t* lastPresent) {
  int32_t w = static_cast<int32_t>(p->composition.width), h = static_cast<int32_t>(p->composition.height);
  int32_t cx = gPopupBoxX + w / 2, cy = gPopupBoxY + h / 2;
  // Dividing by k makes the growth speed up: a width of 400 would go 16, 16, 17 and so on to 200
  // at k = 2. DrawFirstPass adds the full size, and the 24 steps sleep 480 ms in all.
  for (int32_t k = 25; k >= 2; --k) {
    RestoreScreenRect(&p->saved);
    BlitImageScaledKeyed(&p->composition, cx - w / k / 2, cy - h / k / 2, w / k, h / k);
    PresentPopupFrame(lastPresent);
    OsSleep(20);
  }
}

void DrawFirstPass(Popup* p, uint32_t* lastPresent) {
  BlitImageKeyed(&gPopupImages[POPUP_IMAGE_BOX], gPopupBoxX, gPopupBoxY);
  SetFont(4, 220, 220, 220);
  DrawTextAt(p->text, gPopupBoxX + 32, gPopupBoxY + 32);
  DrawButtons(p->mode);
  // Reads the box back from the screen, so it must follow the text and buttons and come before
  // anything is lit or moved.
  CopyScreenRect(&p->composition, gPopupBoxX, gPopupBoxY, BoxWidth(), BoxHeight());
  CopyPopupShape(BoxImage(), &p->composition);
  if (!gPopupZoom) return;
  GrowBox(p, lastPresent);
  RestoreScreenRect(&p->saved);
  BlitImageKeyed(&p->composition, gPopupBoxX, gPopupBoxY);
  PresentPopupFrame(lastPresent);
}

// Y and N press the buttons through the pointer, as a click would.
void PressButtonForKey() {
  // 310 lies in the right button's zone (300 to 348), 56 in the left one's (15 to 63), and row + 8
  // is inside the 24-pixel row. The layout is not checked: Y also presses OK, while N runs the
  // page in layout 1 and finds no button in layout 0.
  int32_t x = 0;
  if (IsKeyDown('Y'))
    x = gPopupBoxX + 310;
  else if (IsKeyDown('N'))
    x = gPopupBoxX + 56;
  else
    return;
  int32_t y = PopupButtonRow() + 8;
  SetMousePosition(x, y);
  gMouseX = x;
  gMouseY = y;
  InjectMouseClick(MOUSE_LEFT);
}

void HandleLeftButton(Popup* p) {
  if (!HasLeftButton(p->mode)) return;
  if (MouseOver(15, 63))
    BlitImageKeyed(&gPopupImages[IsQuestion(p->mode) ? POPUP_IMAGE_NO_LIT : POPUP_IMAGE_PAGE_LIT], gPopupBoxX + 10,
                   PopupButtonRow());
  if (!ClickOn(15, 63)) return;
  if (p->mode == POPUP_TUTORIAL_OK) {
    Close(p, POPUP_TUTORIAL_OK, false);
  } else if (IsQuestion(p->mode)) {
    Close(p, POPUP_NO, false);
  } else {
    RunPopupPage();
    p->countdown = p->countdownStart;
  }
}

void HandleMiddleButtons(Popup* p) {
  int32_t row = PopupButtonRow();
  if (p->mode == POPUP_YES_NO_PLAN_PAGE) {
    if (MouseOver(86, 134)) AdjustRectRGB(gPopupBoxX + 90, row + 4, 42, 13, -4, 12, -4);
    if (ClickOn(86, 134)) RunPopupPhasePlan();
  }
  if (p->mode >= POPUP_YES_NO_PAGE) {
    if (MouseOver(157, 205)) AdjustRectRGB(gPopupBoxX + 161, row + 4, 42, 13, -4, 12, -4);
    if (ClickOn(157, 205)) {
      RunPopupPage();
      p->countdown = p->countdownStart;
    }
  }
}

void HandleRightButton(Popup* p) {
  if (MouseOver(300, 348))
    BlitImageKeyed(&gPopupImages[IsQuestion(p->mode) ? POPUP_IMAGE_YES_LIT : POPUP_IMAGE_OK_LIT], gPopupBoxX + 179,
                   PopupButtonRow());
  // Yes returns the layout itself (4, 5 or 6), which sets it apart from No at -1 and from the 1
  // that a key gives in layout 4.
  if (ClickOn(300, 348)) Close(p, IsQuestion(p->mode) ? p->mode : 0, !IsQuestion(p->mode));
}

void Drag(Popup* p, uint32_t* lastPresent) {
  if (!IsMouseDownInRect(gPopupBoxX, gPopupBoxY, gPopupBoxX + BoxWidth() - 1, gPopupBoxY + BoxHeight() - 1,
                         MOUSE_LEFT))
    return;
  int32_t lastX = gMouseX, lastY = gMouseY;
  while (gMouseButtons & MOUSE_LEFT) {
    // Moves the box by the pointer's change since the last pass: from x 300 to 312 it goes 12 to
    // the right. Movement lost against the screen edge is not made up, so the box turns back as
    // soon as the pointer does.
    gPopupBoxX += gMouseX - lastX;
    gPopupBoxY += gMouseY - lastY;
    lastX = gMouseX, lastY = gMouseY;
    ClampPopupBox(BoxWidth(), BoxHeight());
    RestoreScreenRect(&p->saved);
    BlitImageKeyed(&p->composition, gPopupBoxX, gPopupBoxY);
    PresentPopupFrame(lastPresent);
    PumpMessages();
  }
}

void CountDown(Popup* p) {
  // A start of 100 closes the box on the hundredth pass unless a page restarts the count. A drag
  // holds the count, since its loop runs inside one pass.
  if (p->countdown <= 0) return;
  --p->countdown;
  SetTimerName(POPUP_TIMER_SLOT, "PopupTimer");
  SetTimerValue(POPUP_TIMER_SLOT, static_cast<uint32_t>(p->countdown));
  if (p->countdown == 0) Close(p, p->result, true);
}

void RunPopupLoop(Popup* p) {
  uint32_t lastPresent = OsGetTickCount();
  bool first = true;
  while (!p->closed) {
    // Every pass pumps input: without it the box never sees a key or a click.
    PumpMessages();
    // Keys come before the first drawing, so a press already waiting closes the box before it is
    // drawn.
    HandleKeys(p);
    if (p->closed) break;
    if (first) DrawFirstPass(p, &lastPresent);
    first = false;
    PressButtonForKey();
    // Redrawing both images wipes the last pass's highlights, so this has to run before the button
    // handlers.
    RestoreScreenRect(&p->saved);
    BlitImageKeyed(&p->composition, gPopupBoxX, gPopupBoxY);
    HandleLeftButton(p);
    if (!p->closed) HandleMiddleButtons(p);
    if (!p->closed) HandleRightButton(p);
    if (!p->closed) Drag(p, &lastPresent);
    if (!p->closed) CountDown(p);
    PresentPopupFrame(&lastPresent);
  }
}

void ShrinkAndRestore(Popup* p, int32_t voiceSlot, uint32_t* lastPresent) {
  if (gPopupZoom) {
    PlaySoundCue(CUE_POPUP_ZOOM, SOUND_FULL_VOLUME, SOUND_FULL_VOLUME);
    int32_t w = static_cast<int32_t>(p->saved.width), h = static_cast<int32_t>(p->saved.height);
    for (int32_t k = 1; k <= 25; ++k) {
      if (voiceSlot >= 0) SetSampleVolume(gSpeechVolume - gSpeechVolume / 26, gSpeechVolume - gSpeechVolume / 26, voiceSlot);
      RestoreScreenRect(&p->saved);
      int32_t cx = gPopupBoxX + w / 2 + 1, cy = gPopupBoxY + h / 2 + 1;
      BlitImageScaledKeyed(&p->composition, cx - w / k / 2, cy - h / k / 2, w / k, h / k);
      PresentPopupFrame(lastPresent);
      OsSleep(20);
    }
  }
  RestoreScreenRect(&p->saved);
  PresentFrame();
}

void OpenPopup(Popup* p) {
  p->countdown = gPopupCountdown ? gPopupCountdown : -1;
  p->countdownStart = p->countdown;
  // -1 on entry is OK; an unknown layout is shown as the OK box.
  p->mode = gPopupMode < POPUP_OK || gPopupMode > POPUP_YES_NO_PLAN_PAGE ? POPUP_OK : gPopupMode;
  p->result = p->mode;
  p->closed = false;
  ClampPopupBox(BoxWidth(), BoxHeight());
  SetPopupTextStyle();
  PumpMessagesWithCursor(0);
  AllocateScreenImage(&p->saved, gScreenWidth, gScreenHeight);
  CaptureScreenRect(&p->saved, 0, 0, gScreenWidth, gScreenHeight);
  AllocateScreenImage(&p->composition, BoxWidth(), BoxHeight());
  p->composition.keyColour = BoxImage().keyColour;
}

}  // namespace

void ShowPopupMessage(const char* text) {
  ++gPopupsShown;
  if (gPopupHook) return gPopupHook("popup", text ? text : "");
  // Images another screen loaded on demand are freed by this popup.
  bool loadedHere = !gPopupImagesLoaded || gPopupImagesOnDemand;
  if (!gPopupImagesLoaded) LoadPopupImages();
  gPopupImagesOnDemand = 0;
  RestoreCursorBackground();
  // The images are freed on every way out, the early one included.
  if (!text || std::strlen(text) < 3) {
    if (loadedHere) FreePopupImages();
    return;
  }
  // A popup page run from the box may show a popup of its own.
  Popup popup{};
  Popup* p = &popup;
  FormatPopupText(text, POPUP_WRAP_COLUMNS, gPopupPreformatted, p->text, sizeof p->text);
  gPopupPreformatted = 0;
  PumpMessages();
  OpenPopup(p);
  int32_t voiceSlot = -1;
  uint8_t* voice = PlayPopupSound(&voiceSlot);
  if (gPopupZoom) PlaySoundCue(CUE_POPUP_ZOOM, SOUND_FULL_VOLUME, SOUND_FULL_VOLUME);
  RunPopupLoop(p);
  uint32_t lastPresent = OsGetTickCount();
  ShrinkAndRestore(p, voiceSlot, &lastPresent);
  FreeMemory(voice);
  FreeScreenImage(&p->composition);
  FreeScreenImage(&p->saved);
  gPopupSoundPending = 0;
  // Cleared only after ShrinkAndRestore, which still reads it.
  gPopupZoom = 0;
  StopAllSamples();
  static const int32_t keys[] = {VK_ESCAPE, VK_RETURN, VK_SPACE, 0};
  // Waits until the keys are up, so that the press which closed the box does not act on the screen
  // underneath.
  WaitForKeysReleased(keys);
  ResetPopupBoxPosition();
  RegisterPopupHotRect();
  if (loadedHere) FreePopupImages();
  ClearPopupTextStyle();
  gPopupCountdown = 0;
  // Written after the loop, because a box opened from this one leaves its own answer in the same
  // global.
  gPopupMode = p->result;
  TracePopup("popup", p->text, p->result);
}

int32_t AskYesNo(const char* text) {
  // The lookup's buffer is shared: a text that came from it is copied first.
  char key[POPUP_TEXT_SIZE];
  std::snprintf(key, sizeof key, "%s", text ? text : "");
  char shown[POPUP_TEXT_SIZE];
  std::snprintf(shown, sizeof shown, "\n\n %s", LookUpMessage(key, 0));
  ResetPopupBoxPosition();
  gPopupSoundPending = 0;
  gPopupMode = POPUP_YES_NO;
  gPopupPreformatted = 1;
  bool loadedHere = !gPopupImagesLoaded;
  if (loadedHere) LoadPopupImages();
  ShowPopupMessage(shown);
  if (loadedHere) FreePopupImages();
  // Yes leaves 4, No -1, and Enter or Escape 1. With gPopupHook set the mode stays at 4, so the
  // answer is Yes.
  return gPopupMode == POPUP_YES_NO;
}

void HandleEscapeExit() {
  if (!IsKeyDown(VK_ESCAPE)) return;
  // Sent before the question, since AskYesNo does not return until it is answered.
  if (gNetMode) SendAnnouncement(LookUpMessage("has paused.", 0));
  if (AskYesNo(LookUpMessage("Exit Program?", 0))) QuitProgram();
}
