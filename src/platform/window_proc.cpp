// The main window's procedure: it only records what arrives.
#include "os/os_events.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/window_state.h"

WindowInput gWindowInput;
int32_t gQuitRequested;
KeyRing gKeyRing;

namespace {

// A button change is queued once; moves with the same buttons are not.
void QueueMouseEvent() {
  WindowInput& w = gWindowInput;
  const MouseEvent& last = w.queue[(w.queueWrite + MOUSE_QUEUE_SIZE - 1) % MOUSE_QUEUE_SIZE];
  if (w.rawButtons == last.buttons) return;
  w.queue[w.queueWrite] = {w.rawButtons, w.rawX, w.rawY};
  w.queueWrite = (w.queueWrite + 1) % MOUSE_QUEUE_SIZE;
}

void OnMouseMove(int32_t x, int32_t y, uint32_t keyFlags) {
  if (!IsAppActive()) return;
  gWindowInput.rawX = x;
  gWindowInput.rawY = y;
  gWindowInput.rawButtons = (keyFlags & MK_LBUTTON ? MOUSE_LEFT : 0) | (keyFlags & MK_RBUTTON ? MOUSE_RIGHT : 0);
  QueueMouseEvent();
}

void OnButton(uint32_t button, bool down) {
  if (!IsAppActive()) return;
  if (down)
    gWindowInput.rawButtons |= button;
  else
    gWindowInput.rawButtons &= ~button;
  QueueMouseEvent();
}

// An auto-repeat finds the key already down and adds nothing.
void OnKeyDown(uint32_t vk) {
  if (gWindowInput.keyTable[vk]) return;
  gWindowInput.keyTable[vk] = 1;
  gWindowInput.keyLatch[vk] = 1;
  gKeyRing.keys[gKeyRing.writeIndex] = vk;
  gKeyRing.writeIndex = (gKeyRing.writeIndex + 1) % KEY_RING_SIZE;
}

// The system's default handling of the messages the window leaves alone; of
// it the game relies only on Alt+F4 closing the window.
int32_t DefaultWindowProc(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_SYSKEYDOWN && (wParam & 255) == OS_VK_F4 && (lParam & KEY_PARAM_ALT) &&
      !(lParam & KEY_PARAM_WAS_DOWN))
    return MainWindowProc(WM_CLOSE, 0, 0);
  return 0;
}

}  // namespace

int32_t MainWindowProc(uint32_t message, uint32_t wParam, uint32_t lParam) {
  switch (message) {
    case WM_MOUSEMOVE: OnMouseMove(PointParamX(lParam), PointParamY(lParam), wParam); return 0;
    case WM_LBUTTONDOWN: OnButton(MOUSE_LEFT, true); return 0;
    case WM_LBUTTONUP: OnButton(MOUSE_LEFT, false); return 0;
    case WM_RBUTTONDOWN: OnButton(MOUSE_RIGHT, true); return 0;
    case WM_RBUTTONUP: OnButton(MOUSE_RIGHT, false); return 0;
    case WM_MOUSEWHEEL: gWindowInput.rawWheel = static_cast<int16_t>(wParam >> 16); return 1;
    case WM_KEYDOWN: OnKeyDown(wParam & 255); return DefaultWindowProc(message, wParam, lParam);
    case WM_KEYUP: gWindowInput.keyTable[wParam & 255] = 0; return DefaultWindowProc(message, wParam, lParam);
    case WM_SYSKEYDOWN: gWindowInput.keyLatch[wParam & 255] = 1; return DefaultWindowProc(message, wParam, lParam);
    case WM_PAINT: PaintDibFrame(1); return 0;
    case WM_CLOSE: gQuitRequested = 2; return 1;  // the window is not destroyed here
    case WM_DESTROY: gQuitRequested = 1; return 1;
    case WM_NCDESTROY: gQuitRequested = 3; return 1;
    default: return DefaultWindowProc(message, wParam, lParam);
  }
}
