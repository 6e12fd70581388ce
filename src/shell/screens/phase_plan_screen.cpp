// The phase plan screen: every phase of the mission with its text and its
// state, over a fixed background, until the exit button or the key pair of
// action 17 ends it.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "mission/triggers/trigger_records.h"
#include "net/net_services.h"
#include "os/os_clock.h"
#include "platform/graphics/blitters.h"
#include "platform/display.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/graphics/modal_frame.h"
#include "platform/graphics/screen_rect.h"
#include "platform/graphics/targa.h"
#include "platform/text/text_wrap.h"
#include "platform/trace.h"
#include "screen_rects.h"
#include "screens.h"
#include "shell/settings.h"

namespace {

constexpr int32_t ACTION_PHASE_PLAN = 17;
constexpr int32_t EXIT_X = 370, EXIT_Y = 530;
constexpr int32_t ROW_TOP = 150, ROW_GAP = 16;
constexpr int32_t TEXT_COLUMNS = 60;  // the phase text wraps before the status column

// The alpha picture is the blend mask for both exit pictures, so one mask has to fit the normal
// and the lit button.
struct PlanImages {
  ImageRecord background;
  ImageRecord exit;
  ImageRecord exitLit;
  ImageRecord alpha;
};

void LoadImages(PlanImages* im) {
  LoadTarga("data\\idc\\idd\\tgas\\backidd.tga", &im->background);
  // The exit button's name ends in a blank, as the game has always named it.
  LoadTarga("data\\idc\\gamesel\\tgas\\EXbUtt.tga ", &im->exit);
  LoadTarga("data\\idc\\gamesel\\tgas\\EXbutth.tga", &im->exitLit);
  LoadTarga("data\\idc\\gamesel\\tgas\\buttah.tga", &im->alpha);
}

void FreeImages(PlanImages* im) {
  for (ImageRecord* r : {&im->background, &im->exit, &im->exitLit, &im->alpha}) FreeMemory(r->pixels);
}

// The height of a text as wrapped for its row: its lines times the font's
// line height.
int32_t WrappedHeight(const char* text, char** wrapped) {
  // Wrapping changes its input, so it works on this copy and the phase text stays intact for the
  // next frame. The wrapped block belongs to the caller, which must free it.
  char copy[PHASE_TEXT_SIZE + 1];
  std::snprintf(copy, sizeof copy, "%s", text);
  *wrapped = WrapTextInPlace(copy, static_cast<int32_t>(std::strlen(copy)), TEXT_COLUMNS, 0);
  // Starts at 1 because the last line has no line feed after it: two line feeds mean three lines.
  int32_t lines = 1;
  for (const char* p = *wrapped; *p; ++p)
    if (*p == '\n') ++lines;
  // The height comes from the font selected at this moment, so the row's font must be set before
  // this function is called.
  int32_t slot = 0, r = 0, g = 0, b = 0, lineHeight = 0;
  GetFontState(&slot, &r, &g, &b, &lineHeight);
  return lines * lineHeight;
}

void DrawRows() {
  int32_t y = ROW_TOP;
  // Phases count from 1, so entry 0 is not shown. The second test keeps the index inside the
  // tables even if the last phase number is too large.
  for (int32_t n = 1; n <= gLastPhase && n < PHASE_LIMIT; ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "%d.", n);
    SetFont(1, 127, 127, 127);
    DrawTextAt(number, 50, y);
    char* wrapped = nullptr;
    const int32_t height = WrappedHeight(gPhaseTexts[n], &wrapped);
    DrawTextAt(wrapped, 75, y);
    FreeMemory(wrapped);
    // The state follows from the number alone: with phase 3 of 5 current, 1 and 2 are complete, 3
    // is in progress, 4 and 5 are incomplete.
    if (n < gCurrentPhase) {
      SetFont(1, 30, 115, 180);
      DrawTextAt("Complete", 650, y);
    } else if (n == gCurrentPhase) {
      SetFont(1, 63, 131, 121);
      DrawTextAt("In Progress", 650, y);
    } else {
      SetFont(1, 245, 50, 50);
      DrawTextAt("Incomplete", 650, y);
    }
    // A row moves the next one down by its own wrapped height: three lines of 12 pixels from y 150
    // put the next row at 150 + 36 + 16 = 202.
    y += height + ROW_GAP;
  }
}

void DrawTitles() {
  SetFont(11, 30, 115, 180);
  DrawTextAt("Phase Plan", 650, 64);
  SetFont(1, 205, 205, 205);
  DrawTextAt("Phase", 75, 100);
  DrawTextAt("Status", 650, 100);
}

// Draws one frame; true when button 1 was pressed on the exit button.
bool DrawFrame(PlanImages* im) {
  BlitImage(&im->background, 0, 0);
  SetTextShading(1);
  SetTextShadow(1, 2, 2);
  DrawTitles();
  DrawRows();
  // The corners name the last pixel inside the button, hence the - 1: a picture 60 wide spans x
  // 370 to 429.
  const int32_t x2 = EXIT_X + static_cast<int32_t>(im->exit.width) - 1;
  const int32_t y2 = EXIT_Y + static_cast<int32_t>(im->exit.height) - 1;
  const bool over = IsMouseInRect(EXIT_X, EXIT_Y, x2, y2) != 0;
  BlitImageBlended(over ? &im->exitLit : &im->exit, &im->alpha, EXIT_X, EXIT_Y);
  return IsMouseClickInRect(EXIT_X, EXIT_Y, x2, y2, MOUSE_LEFT) != 0;
}

int32_t PhasePlanKeysHeld() { return IsActionKeyDown(ACTION_PHASE_PLAN); }

// The screen runs its own loop, so network traffic has to be serviced here once a frame; without a
// network game it returns at once.
void KeepNetworkAlive() {
  if (gNetMode == 0) return;
  RetryDeferredGameMessages();
  PollNetworkMessages();
  ResendUnackedMessages();
  CheckPlayerTimeouts();
}

}  // namespace

// With saveScreen set, the picture underneath is copied first and put back at the end; with 0 the
// last frame of the plan stays on screen and the caller must redraw.
void RunPhasePlanScreen(int32_t saveScreen) {
  TraceEvent("screen phase-plan %d of %d", gCurrentPhase, gLastPhase);
  ImageRecord saved{};
  if (saveScreen) {
    AllocateScreenImage(&saved, gScreenWidth, gScreenHeight);
    CopyScreenRect(&saved, 0, 0, gScreenWidth, gScreenHeight);
  }
  PlanImages images{};
  LoadImages(&images);
  uint32_t lastPresent = OsGetTickCount();
  bool byKeys = false;
  for (;;) {
    const bool pressed = DrawFrame(&images);
    byKeys = PhasePlanKeysHeld() != 0;
    PresentModalFrame(&lastPresent);
    KeepNetworkAlive();
    // Tested after the present and the network work, so even the closing frame is shown and
    // serviced in full.
    if (pressed || byKeys) break;
  }
  // Waits for the key pair to be let go, so the same press is not seen again by the code that runs
  // next. A click needs no such wait.
  if (byKeys) WaitWhileHeld(PhasePlanKeysHeld);
  FreeImages(&images);
  if (saveScreen) {
    RestoreScreenRect(&saved);
    PresentFrame();
    FreeScreenImage(&saved);
  }
  // DrawFrame turns shading and shadow on each frame; they are global text state and would
  // otherwise carry over to later text.
  SetTextShading(0);
  SetTextShadow(0, 0, 0);
  TraceEvent("screen phase-plan closed");
}
