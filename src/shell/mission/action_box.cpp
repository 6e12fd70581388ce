// The scripted two-answer question: only the expected answer is accepted.
#include <cstring>

#include "os/os_clock.h"
#include "platform/graphics/blitters.h"
#include "platform/display.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/text/messages.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "platform/sound/sound_streams.h"
#include "shell/screens/popup_internal.h"
#include "shell/screens/popups.h"
#include "shell/screens/screen_rects.h"

namespace {

// The captured and clickable area runs from x 200 to 700 and y 110 to 410; the shaded panel drawn
// while asking is 8 pixels smaller each way.
constexpr int32_t BOX_X = 200, BOX_Y = 110, BOX_W = 500, BOX_H = 300;
constexpr int32_t REFUSAL_FRAMES = 160;
constexpr const char* REFUSAL_TEXT =
    "According to the C.A.P. module designed for this mission, the selected action would be not be appropriate at "
    "this time.";

struct ActionBox {
  char a[POPUP_TEXT_SIZE], b[POPUP_TEXT_SIZE], refusal[POPUP_TEXT_SIZE], title[POPUP_TEXT_SIZE];
  // 1 or 2 is the one option accepted; 0 accepts either.
  int32_t answer;
  int32_t refusing;  // frames of the refusal still to show
  ImageRecord saved;
};

// The option under the pointer's y. The box's bottom row is inside the box
// but past the second option: it is option 2, never 3.
int32_t OptionAt(int32_t mouseY) {
  // Each option owns 150 rows: y 110 to 259 gives 1, 260 to 409 gives 2, and 410 would give 3.
  int32_t option = (mouseY - BOX_Y) / 150 + 1;
  return option > 2 ? 2 : option;
}

int32_t HoveredOption() {
  if (gMouseX < BOX_X || gMouseX > BOX_X + BOX_W) return 0;
  // Rows 245 to 259, between the two options, highlight neither.
  bool first = gMouseY >= BOX_Y && gMouseY <= BOX_Y + 134;
  bool second = gMouseY >= BOX_Y + 150 && gMouseY <= BOX_Y + BOX_H;
  return first || second ? OptionAt(gMouseY) : 0;
}

void DrawOption(const char* label, const char* text, int32_t y, bool hovered) {
  if (hovered)
    SetFont(4, 220, 50, 50);
  else
    SetFont(4, 220, 220, 220);
  DrawTextAt(label, BOX_X + 20, y);
  DrawTextAt(text, BOX_X + 56, y);
}

void DrawAsking(const ActionBox& box) {
  AdjustRectRGB(BOX_X, BOX_Y, 492, 292, -12, -4, -12);
  AdjustRectRGB(BOX_X + 2, BOX_Y + 2, 488, 288, -16, -16, -16);
  SetFont(4, 220, 220, 220);
  DrawTextAt(box.answer ? LookUpMessage("Select An Action:", 0) : box.title, BOX_X + 20, BOX_Y + 20);
  int32_t hovered = HoveredOption();
  DrawOption("A.", box.a, BOX_Y + 60, hovered == 1);
  DrawOption("B.", box.b, BOX_Y + 160, hovered == 2);
}

void DrawRefusal(ActionBox* box) {
  --box->refusing;
  AdjustRectRGB(BOX_X, BOX_Y, 492, 192, -12, -4, -12);
  AdjustRectRGB(BOX_X + 2, BOX_Y + 2, 488, 188, -16, -16, -16);
  SetFont(4, 220, 220, 220);
  DrawTextAt(box->refusal, BOX_X + 20, BOX_Y + 40);
  if (IsKeyDown(VK_ESCAPE) || IsKeyDown(VK_SPACE) ||
      IsMouseClickInRect(BOX_X, BOX_Y, BOX_X + BOX_W, BOX_Y + BOX_H, MOUSE_RIGHT))
    box->refusing = 0;
  // Sounds once as the question returns, whether the count ran out or a key or right click cut it
  // short.
  if (box->refusing == 0) PlaySoundCue(CUE_POPUP_OPEN, SOUND_FULL_VOLUME, SOUND_FULL_VOLUME);
}

// 0 while no acceptable option was clicked.
int32_t TakeClick(ActionBox* box) {
  if (!IsMouseClickInRect(BOX_X, BOX_Y, BOX_X + BOX_W, BOX_Y + BOX_H, MOUSE_LEFT)) return 0;
  int32_t option = OptionAt(gMouseY);
  if (box->answer == 0 || box->answer == option) return option;
  PlaySoundCue(CUE_ACTION_REFUSED, SOUND_FULL_VOLUME, SOUND_FULL_VOLUME);
  // The wrong option starts the refusal and still returns 0, so the caller's loop goes on and asks
  // again afterwards.
  box->refusing = REFUSAL_FRAMES;
  return 0;
}

}  // namespace

// Holds the caller in its own loop until TakeClick accepts an option, then puts the screen back
// and returns 1 or 2. Escape ends a refusal but does not answer the question.
int32_t ChooseActionBox(const char* textA, const char* textB, int32_t answer) {
  // A hook replaces the whole box: nothing is drawn, and an expected answer of 0 or 1 gives 1.
  if (gPopupHook) {
    gPopupHook("action-box", textA ? textA : "");
    return answer == 2 ? 2 : 1;
  }
  static ActionBox box;
  PauseStreams();
  FormatPopupText(textA, 30, 0, box.a, sizeof box.a);
  FormatPopupText(textB, 30, 0, box.b, sizeof box.b);
  FormatPopupText(LookUpMessage(REFUSAL_TEXT, 0), 32, 0, box.refusal, sizeof box.refusal);
  box.title[0] = 0;
  box.answer = answer;
  box.refusing = 0;
  PlaySoundCue(CUE_POPUP_OPEN, SOUND_FULL_VOLUME, SOUND_FULL_VOLUME);
  AllocateScreenImage(&box.saved, BOX_W, BOX_H);
  // Taken before the first drawing and restored on each pass: the panel is made by darkening the
  // pixels already there, so without the restore it would grow darker every frame.
  CaptureScreenRect(&box.saved, BOX_X, BOX_Y, BOX_W, BOX_H);
  SetPopupTextStyle();
  PumpMessagesWithCursor(0);
  uint32_t lastPresent = OsGetTickCount();
  int32_t chosen = 0;
  while (!chosen) {
    // Every pass pumps input: without it the box never sees a click.
    PumpMessages();
    RestoreScreenRect(&box.saved);
    if (box.refusing > 0) {
      DrawRefusal(&box);
    } else {
      DrawAsking(box);
      chosen = TakeClick(&box);
    }
    if (chosen) break;
    PresentPopupFrame(&lastPresent);
    OsSleep(20);
  }
  PlaySoundCue(CUE_POPUP_OPEN, SOUND_FULL_VOLUME, SOUND_FULL_VOLUME);
  RestoreScreenRect(&box.saved);
  PresentFrame();
  FreeScreenImage(&box.saved);
  ResetPopupBoxPosition();
  ClearPopupTextStyle();
  ResumeStreams();
  TracePopup("action-box", box.a, chosen);
  return chosen;
}
