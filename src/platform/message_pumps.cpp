// The message pumps: every screen's frame loop calls one of them.
#include <cstdint>
#include <cstring>

#include "os/os_events.h"
#include "os/os_signals.h"
#include "platform/graphics/cursors.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/program_exit.h"
#include "platform/trace.h"
#include "platform/window_state.h"

namespace {

uint32_t gPreviousButtons;
int32_t gPumped;
bool gInputFileStarted = false;

void StartInputFileOnce() {
  if (gInputFileStarted) return;
  // Set before the attempt, so later pumps do not start the file again; ClearInputState clears it,
  // and the next dispatch starts it once more.
  gInputFileStarted = true;
  char error[256];
  if (!OsStartInputFile(error, sizeof error)) FatalError("%s", error);
}

// A close request ends the program at the next pump.
void QuitIfRequested() {
  if (!gQuitRequested) return;
  if (OsQuitSignal() != 0) TraceEvent("signal %d", OsQuitSignal());
  TraceEvent("close-request %d pump %u", gQuitRequested, OsGetFullPumpCount());
  QuitProgram();
}

}  // namespace

void DispatchMessages() {
  StartInputFileOnce();
  OsSetPointerSpace(gScreenWidth, gScreenHeight);
  OsMessage m;
  while (OsGetMessage(&m)) MainWindowProc(m.message, m.wParam, m.lParam);
}

// Takes at most one queued event per call, so button changes that piled up are seen one after
// another; with the queue empty the raw state is used. The wheel movement is consumed by the read.
void UpdateMouseState() {
  WindowInput& w = gWindowInput;
  gMouseWheel = w.rawWheel;
  w.rawWheel = 0;
  gPreviousButtons = gMouseButtons;
  if (w.queueRead != w.queueWrite) {
    const MouseEvent& e = w.queue[w.queueRead];
    gMouseX = e.x;
    gMouseY = e.y;
    gMouseButtons = e.buttons;
    w.queueRead = (w.queueRead + 1) % MOUSE_QUEUE_SIZE;
  } else {
    gMouseX = w.rawX;
    gMouseY = w.rawY;
    gMouseButtons = w.rawButtons;
  }
  // Only buttons that were up before and are down now count: previous 1 and current 3 give 2, and
  // a held button gives 0.
  gMouseClicks = gMouseButtons & ~gPreviousButtons;
}

void GetLivePointer(int32_t* x, int32_t* y) {
  *x = gWindowInput.rawX;
  *y = gWindowInput.rawY;
}

// Messages are dispatched first so that the mouse and key state is built from this pump's input.
// The quit check comes last.
void PumpMessages() {
  OsNoteFullPump();
  DispatchMessages();
  UpdateMouseState();
  if (IsAppActive()) SetMousePosition(gWindowInput.rawX, gWindowInput.rawY);
  UpdateKeyTables();
  QuitIfRequested();
}

// Queued mouse events stay in the queue for a later UpdateMouseState, and the key tables are not
// updated.
void PumpMessagesNoInput() {
  DispatchMessages();
  if (IsAppActive()) SetMousePosition(gWindowInput.rawX, gWindowInput.rawY);
  QuitIfRequested();
}

void PumpMessagesWithCursor(int32_t cursorSet) {
  if (!IsAppActive()) {
    // A quit signal still ends a screen that waits for the window to come back.
    if (OsQuitSignal() != 0) {
      DispatchMessages();
      QuitIfRequested();
    }
    return;
  }
  // Set only when the window is active, so WasPumped stays unchanged by a call that returned
  // early.
  gPumped = 1;
  SelectCursorSet(cursorSet);
  DispatchMessages();
  SetMousePosition(gWindowInput.rawX, gWindowInput.rawY);
  QuitIfRequested();
}

void ClearPumpedFlag() { gPumped = 0; }
int32_t WasPumped() { return gPumped; }

void ResetMouse() {
  SetMousePosition(gMouseX, gMouseY);
  PumpMessagesWithCursor(0);
  // The call above returns without dispatching while the window is inactive, so pending messages
  // are drained here, before the queue is emptied below.
  DispatchMessages();
  gWindowInput.queueRead = gWindowInput.queueWrite;
  gWindowInput.rawButtons = 0;
  gPreviousButtons = 0;
  gMouseClicks = 0;
  gMouseX = 320;
  gMouseY = 240;
}

void ClearInputState() {
  // Zeroing sets both queue indices to 0, and equal indices mean an empty queue.
  std::memset(&gWindowInput, 0, sizeof gWindowInput);
  std::memset(&gKeyRing, 0, sizeof gKeyRing);
  gQuitRequested = 0;
  gMouseX = gMouseY = 0;
  gMouseButtons = gMouseClicks = 0;
  gMouseWheel = 0;
  ClearKeyTables();
  gPreviousButtons = 0;
  gPumped = 0;
  gInputFileStarted = false;
}
