#include "os/os_events.h"

#include <SDL.h>

#include <cstring>
#include <deque>

#include "os/os_display.h"
#include "os/os_env.h"
#include "os/os_input_file.h"
#include "os/os_keys.h"
#include "os/os_signals.h"
#include "os/os_window.h"

namespace {

std::deque<OsEvent> gPosted;
std::deque<OsEvent> gOrders;  // the input file's orders, taken by OsTakeOrderEvent
std::deque<OsEvent> gSaveGameEvents;  // the input file's saves and loads, taken by OsTakeSaveGameEvent
OsEventSource gSource = nullptr;
uint8_t gKeyState[256];
int32_t gPointerX = 0, gPointerY = 0;  // back-buffer pixels, as the window last heard
int32_t gFocusOverride = -1;
uint32_t gFullPumps = 0;
int32_t gSpaceWidth = 800, gSpaceHeight = 600;
uint32_t gModifierSides = 0;
bool gSignalClosed = false;  // the quit signal's close event was given  // SDL_KMOD_* bits of the left and right Shift, Ctrl and Alt keys held

SDL_Window* MainWindow() { return static_cast<SDL_Window*>(OsGetMainWindowHandle()); }

bool KeyHeld(int32_t vk) { return gKeyState[vk & 255] != 0; }

uint32_t MouseKeyFlags() {
  uint32_t f = 0;
  if (KeyHeld(OS_VK_LBUTTON)) f |= MK_LBUTTON;
  if (KeyHeld(OS_VK_RBUTTON)) f |= MK_RBUTTON;
  if (KeyHeld(OS_VK_MBUTTON)) f |= MK_MBUTTON;
  if (KeyHeld(OS_VK_SHIFT)) f |= MK_SHIFT;
  if (KeyHeld(OS_VK_CONTROL)) f |= MK_CONTROL;
  return f;
}

// Alt combinations and F10 arrive as system-key messages, which the window
// procedure leaves to the default processing; with Ctrl held too (AltGr) they
// are ordinary key messages.
bool IsSystemKey(int32_t vk) {
  if (KeyHeld(OS_VK_CONTROL)) return false;
  return vk == OS_VK_MENU || vk == OS_VK_F10 || KeyHeld(OS_VK_MENU);
}

OsMessage KeyMessage(const OsEvent& e) {
  const int32_t vk = e.vk & 255;
  const bool down = e.type == OS_EVENT_KEY_DOWN;
  const bool wasDown = KeyHeld(vk);
  if (down) gKeyState[vk] = 1;
  const bool system = IsSystemKey(vk);
  if (!down) gKeyState[vk] = 0;
  uint32_t lParam = 1;  // repeat count
  if (KeyHeld(OS_VK_MENU) || (!down && vk == OS_VK_MENU)) lParam |= KEY_PARAM_ALT;
  if (wasDown) lParam |= KEY_PARAM_WAS_DOWN;
  if (!down) lParam |= KEY_PARAM_RELEASE;
  uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  return {message, static_cast<uint32_t>(vk), lParam};
}

OsMessage ButtonMessage(const OsEvent& e) {
  static const uint32_t kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static const uint32_t kUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  static const int32_t kVk[] = {OS_VK_LBUTTON, OS_VK_RBUTTON, OS_VK_MBUTTON};
  const int32_t b = e.button >= OS_BUTTON_LEFT && e.button <= OS_BUTTON_MIDDLE ? e.button : OS_BUTTON_MIDDLE;
  const bool down = e.type == OS_EVENT_BUTTON_DOWN;
  gKeyState[kVk[b]] = down ? 1 : 0;
  return {down ? kDown[b] : kUp[b], MouseKeyFlags(), MakePointParam(gPointerX, gPointerY)};
}

// The message the window receives for an event, updating the system's key
// state and pointer on the way; false for an event that makes no message.
bool MessageOf(const OsEvent& e, OsMessage* m) {
  switch (e.type) {
    case OS_EVENT_KEY_DOWN:
    case OS_EVENT_KEY_UP:
      if (e.vk < 1 || e.vk > 255) return false;
      *m = KeyMessage(e);
      return true;
    case OS_EVENT_MOUSE_MOVE:
      gPointerX = e.x;
      gPointerY = e.y;
      *m = {WM_MOUSEMOVE, MouseKeyFlags(), MakePointParam(e.x, e.y)};
      return true;
    case OS_EVENT_BUTTON_DOWN:
    case OS_EVENT_BUTTON_UP:
      *m = ButtonMessage(e);
      return true;
    case OS_EVENT_WHEEL:
      *m = {WM_MOUSEWHEEL, (static_cast<uint32_t>(e.value) & 0xFFFF) << 16 | MouseKeyFlags(),
            MakePointParam(gPointerX, gPointerY)};
      return true;
    case OS_EVENT_CHAR: *m = {WM_CHAR, static_cast<uint32_t>(e.value) & 0xFFFF, 1}; return true;
    case OS_EVENT_CLOSE: *m = {WM_CLOSE, 0, 0}; return true;
    case OS_EVENT_PAINT: *m = {WM_PAINT, 0, 0}; return true;
    case OS_EVENT_ORDER:
    case OS_EVENT_ATTACK:
    case OS_EVENT_BUILD: gOrders.push_back(e); return false;  // no window message: taken by the loop
    case OS_EVENT_SAVE_GAME:
    case OS_EVENT_LOAD_GAME: gSaveGameEvents.push_back(e); return false;
    default: return false;
  }
}

int32_t Clamp(int64_t v, int32_t low, int32_t high) {
  return static_cast<int32_t>(v < low ? low : v > high ? high : v);
}

// A window position in back-buffer pixels through the display's scaling;
// positions beside the picture are held at its edge, as the pointer of a
// full-screen display is.
void WindowToBuffer(int32_t wx, int32_t wy, int32_t* bx, int32_t* by) {
  int32_t x = 0, y = 0;
  OsDisplayWindowToBuffer(wx, wy, &x, &y);
  *bx = Clamp(x, 0, gSpaceWidth - 1);
  *by = Clamp(y, 0, gSpaceHeight - 1);
}

// Shift, Ctrl and Alt have one code for both sides: down when the first side
// goes down, up when the last side comes up.
bool TranslateModifier(const SDL_KeyboardEvent& k, int32_t vk, OsEvent* out) {
  uint32_t side = 0;
  switch (k.keysym.sym) {
    case SDLK_LSHIFT: side = KMOD_LSHIFT; break;
    case SDLK_RSHIFT: side = KMOD_RSHIFT; break;
    case SDLK_LCTRL: side = KMOD_LCTRL; break;
    case SDLK_RCTRL: side = KMOD_RCTRL; break;
    case SDLK_LALT: side = KMOD_LALT; break;
    case SDLK_RALT: side = KMOD_RALT; break;
    default: return false;
  }
  const uint32_t both = vk == OS_VK_SHIFT ? KMOD_SHIFT : vk == OS_VK_CONTROL ? KMOD_CTRL : KMOD_ALT;
  if (k.type == SDL_KEYDOWN) {
    gModifierSides |= side;
    out->type = OS_EVENT_KEY_DOWN;
  } else {
    gModifierSides &= ~side;
    out->type = (gModifierSides & both) ? OS_EVENT_NONE : OS_EVENT_KEY_UP;
  }
  out->vk = vk;
  return true;
}

void PostText(const char* utf8) {
  // Latin-1 characters only: the game's text is 8-bit.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
    uint32_t c = *p++;
    if (c >= 0xC0 && c < 0xC4 && (*p & 0xC0) == 0x80) c = ((c & 0x1F) << 6) | (*p++ & 0x3F);
    else if (c >= 0x80) continue;
    OsEvent e{};
    e.type = OS_EVENT_CHAR;
    e.value = static_cast<int32_t>(c);
    gPosted.push_back(e);
  }
}

bool IsInputEvent(uint32_t type) {
  return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN ||
         type == SDL_MOUSEBUTTONUP || type == SDL_MOUSEWHEEL || type == SDL_TEXTINPUT;
}

bool TranslateSdlEvent(const SDL_Event& e, OsEvent* out) {
  *out = OsEvent{};
  // An input file stands in for the person: only the window's own events pass.
  if (InputFileLoaded() && IsInputEvent(e.type)) return false;
  switch (e.type) {
    case SDL_QUIT: out->type = OS_EVENT_CLOSE; return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) out->type = OS_EVENT_CLOSE;
      else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) out->type = OS_EVENT_PAINT;
      return out->type != OS_EVENT_NONE;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int32_t vk = VirtualKeyOfSdlKey(e.key.keysym.sym);
      if (vk == 0) return false;
      if (TranslateModifier(e.key, vk, out)) return out->type != OS_EVENT_NONE;
      out->type = e.type == SDL_KEYDOWN ? OS_EVENT_KEY_DOWN : OS_EVENT_KEY_UP;
      out->vk = vk;
      return true;
    }
    case SDL_MOUSEMOTION:
      out->type = OS_EVENT_MOUSE_MOVE;
      WindowToBuffer(e.motion.x, e.motion.y, &out->x, &out->y);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out->type = e.type == SDL_MOUSEBUTTONDOWN ? OS_EVENT_BUTTON_DOWN : OS_EVENT_BUTTON_UP;
      out->button = e.button.button == SDL_BUTTON_LEFT    ? OS_BUTTON_LEFT
                    : e.button.button == SDL_BUTTON_RIGHT ? OS_BUTTON_RIGHT
                    : e.button.button == SDL_BUTTON_MIDDLE ? OS_BUTTON_MIDDLE
                                                          : -1;
      return out->button >= 0;
    case SDL_MOUSEWHEEL: {
      int32_t y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      out->type = OS_EVENT_WHEEL;
      out->value = Clamp(static_cast<int64_t>(y) * WHEEL_DELTA, -32768, 32767);
      return y != 0;
    }
    case SDL_TEXTINPUT: PostText(e.text.text); return false;
    default: return false;
  }
}

bool NextEvent(OsEvent* e) {
  // A quit signal arrives as one close of the window.
  if (OsQuitSignal() != 0 && !gSignalClosed) {
    gSignalClosed = true;
    *e = OsEvent{};
    e->type = OS_EVENT_CLOSE;
    return true;
  }
  if (!gPosted.empty()) {
    *e = gPosted.front();
    gPosted.pop_front();
    return true;
  }
  if (gSource && gSource(e)) return true;
  if (TakeInputFileEvent(gFullPumps, e)) return true;
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
  SDL_Event s;
  while (SDL_PollEvent(&s)) {
    if (TranslateSdlEvent(s, e)) return true;
    if (!gPosted.empty()) return NextEvent(e);  // text input became character events
  }
  return false;
}

}  // namespace

bool OsGetMessage(OsMessage* out) {
  OsEvent e;
  while (NextEvent(&e))
    if (MessageOf(e, out)) return true;
  return false;
}

void OsPostEvent(const OsEvent& event) { gPosted.push_back(event); }

bool OsTakeOrderEvent(int32_t* slot, int32_t* x, int32_t* y, int32_t* target, int32_t* buildItem) {
  if (gOrders.empty()) return false;
  const OsEvent e = gOrders.front();
  gOrders.pop_front();
  *slot = e.value;
  bool attack = e.type == OS_EVENT_ATTACK;
  *x = attack ? 0 : e.x;
  *y = attack ? 0 : e.y;
  *target = attack ? e.x : -1;
  *buildItem = e.type == OS_EVENT_BUILD ? e.vk : -1;
  return true;
}

bool OsTakeSaveGameEvent(bool* load, int32_t* slot) {
  if (gSaveGameEvents.empty()) return false;
  const OsEvent e = gSaveGameEvents.front();
  gSaveGameEvents.pop_front();
  *load = e.type == OS_EVENT_LOAD_GAME;
  *slot = e.value;
  return true;
}

void OsNoteFullPump() { ++gFullPumps; }
uint32_t OsGetFullPumpCount() { return gFullPumps; }

bool OsStartInputFile(char* error, int32_t errorSize) {
  const char* path = OsGetEnv("DOVRAK_INPUT");
  if (!path) return true;
  return LoadInputFile(path, error, errorSize);
}

bool OsInputFileActive() { return InputFileLoaded(); }

int32_t OsGetKeyState(int32_t vk) { return vk >= 0 && vk <= 255 && gKeyState[vk] ? 0x8000 : 0; }

bool OsIsForegroundAndFocused() {
  if (gFocusOverride >= 0) return gFocusOverride != 0;
  if (InputFileLoaded() || OsIsHeadless()) return true;
  SDL_Window* window = MainWindow();
  if (!window) return false;
  if (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) return true;
  // Only the event pump updates the focus flag; a screen that waits for the
  // window to come back does not dispatch, so look again here.
  SDL_PumpEvents();
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void OsSetPointerSpace(int32_t width, int32_t height) {
  gSpaceWidth = width > 0 ? width : 800;
  gSpaceHeight = height > 0 ? height : 600;
}

void OsWarpPointer(int32_t x, int32_t y) {
  if (x == gPointerX && y == gPointerY) return;
  SDL_Window* window = MainWindow();
  if (window && !InputFileLoaded() && !OsIsHeadless()) {
    int32_t wx = 0, wy = 0;
    OsDisplayBufferToWindow(x, y, &wx, &wy);
    SDL_WarpMouseInWindow(window, wx, wy);
  }
  // The system reports the new position at once, as a move.
  OsEvent e{};
  e.type = OS_EVENT_MOUSE_MOVE;
  e.x = x;
  e.y = y;
  gPointerX = x;
  gPointerY = y;
  gPosted.push_back(e);
}

void OsSetFocusForTest(int32_t focus) { gFocusOverride = focus < 0 ? -1 : focus != 0; }
void OsSetEventSourceForTest(OsEventSource source) { gSource = source; }

void OsResetEventsForTest() {
  gPosted.clear();
  gOrders.clear();
  gSaveGameEvents.clear();
  gSource = nullptr;
  std::memset(gKeyState, 0, sizeof gKeyState);
  gPointerX = gPointerY = 0;
  gFocusOverride = -1;
  gFullPumps = 0;
  gModifierSides = 0;
  gSpaceWidth = 800;
  gSpaceHeight = 600;
  gSignalClosed = false;
  OsClearQuitSignalForTest();
  UnloadInputFile();
}
