// The one path by which input enters the program. Events of the window (from
// SDL, from the DOVRAK_INPUT file, or posted by tests) are turned here into the
// window messages the game's window procedure expects, with Windows
// virtual-key codes, and the system's key state follows the messages as they
// are taken, as GetKeyState did.
#pragma once
#include <cstdint>

// Window message codes.
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_NCDESTROY = 0x0082;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;

// Key flags in the first parameter of the mouse messages.
constexpr uint32_t MK_LBUTTON = 0x01;
constexpr uint32_t MK_RBUTTON = 0x02;
constexpr uint32_t MK_SHIFT = 0x04;
constexpr uint32_t MK_CONTROL = 0x08;
constexpr uint32_t MK_MBUTTON = 0x10;

// Bits of the second parameter of the key messages.
constexpr uint32_t KEY_PARAM_ALT = 1u << 29;       // Alt was down
constexpr uint32_t KEY_PARAM_WAS_DOWN = 1u << 30;  // the key was already down: an auto-repeat
constexpr uint32_t KEY_PARAM_RELEASE = 1u << 31;   // set in key-up messages

// Wheel distance of one notch.
constexpr int32_t WHEEL_DELTA = 120;

// Virtual-key codes the platform layer itself needs (the full set lives in
// platform/input.h).
constexpr int32_t OS_VK_LBUTTON = 0x01;
constexpr int32_t OS_VK_RBUTTON = 0x02;
constexpr int32_t OS_VK_MBUTTON = 0x04;
constexpr int32_t OS_VK_SHIFT = 0x10;
constexpr int32_t OS_VK_CONTROL = 0x11;
constexpr int32_t OS_VK_MENU = 0x12;
constexpr int32_t OS_VK_F4 = 0x73;
constexpr int32_t OS_VK_F10 = 0x79;

struct OsMessage {
  uint32_t message;
  uint32_t wParam;
  uint32_t lParam;
};

// A point packed as the mouse messages carry it: x in the low, y in the high
// signed 16-bit half.
inline uint32_t MakePointParam(int32_t x, int32_t y) {
  return (static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) & 0xFFFF) << 16;
}
inline int32_t PointParamX(uint32_t p) { return static_cast<int16_t>(p & 0xFFFF); }
inline int32_t PointParamY(uint32_t p) { return static_cast<int16_t>(p >> 16); }

enum OsEventType : int32_t {
  OS_EVENT_NONE = 0,
  OS_EVENT_KEY_DOWN,     // vk; a key already down is an auto-repeat
  OS_EVENT_KEY_UP,       // vk
  OS_EVENT_MOUSE_MOVE,   // x, y in back-buffer pixels
  OS_EVENT_BUTTON_DOWN,  // button
  OS_EVENT_BUTTON_UP,    // button
  OS_EVENT_WHEEL,        // value: distance, WHEEL_DELTA per notch, positive away from the user
  OS_EVENT_CHAR,         // value: character code
  OS_EVENT_CLOSE,        // the window is to be closed
  OS_EVENT_PAINT,        // the window needs painting
  OS_EVENT_ORDER,        // test input: value the object slot, x, y the point of a move order
  OS_EVENT_ATTACK,       // test input: value the object slot, x the slot of the target of an attack order
  OS_EVENT_BUILD,        // test input: value the builder's slot, x, y the site, vk the item of its build list
  OS_EVENT_SAVE_GAME,    // test input: value the save slot (0..98, -1 tempsave) to save the mission into
  OS_EVENT_LOAD_GAME,    // test input: value the save slot to load, as the save and load screen chooses it
  OS_EVENT_ANSWER,       // test input: value 1 (yes) or 0 (no), the answer of the next headless yes/no box
};

constexpr int32_t OS_BUTTON_LEFT = 0;
constexpr int32_t OS_BUTTON_RIGHT = 1;
constexpr int32_t OS_BUTTON_MIDDLE = 2;

struct OsEvent {
  int32_t type;
  int32_t vk;
  int32_t x, y;
  int32_t button;
  int32_t value;
};

// Takes the next pending window message: posted events first, then the
// input file's events of the current full-pump count, then SDL's. False when
// none is pending.
bool OsGetMessage(OsMessage* out);
// Queues an event as if the window had received it.
void OsPostEvent(const OsEvent& event);
// The next order of the input file (its "order" and "attack" events, taken
// in order by the pumps of their frame), for the loop that turns clicks into
// orders: a move to (x, y) with *target -1, or an attack on the object in
// slot *target, or (*buildItem 0 or more) a build order of that item of the
// builder's build list at (x, y); *buildItem is -1 for the other orders.
bool OsTakeOrderEvent(int32_t* slot, int32_t* x, int32_t* y, int32_t* target, int32_t* buildItem);
// The input file's save and load events, in file order: *load false for a
// save, true for a load, *slot the save slot.
bool OsTakeSaveGameEvent(bool* load, int32_t* slot);

// Counts full message pumps; the input file's frame numbers refer to it.
void OsNoteFullPump();
uint32_t OsGetFullPumpCount();

// Opens the DOVRAK_INPUT file when the switch is set. False, with the reason
// in error, when it cannot be read or a line is malformed.
bool OsStartInputFile(char* error, int32_t errorSize);
// True while input comes from the input file (the window then counts as active
// and SDL's own input events are ignored).
bool OsInputFileActive();

// 0x8000 while the virtual key (mouse buttons 1, 2, 4 included) is down by the
// messages taken so far, else 0.
int32_t OsGetKeyState(int32_t vk);
// The main window is the foreground window and has the input focus.
bool OsIsForegroundAndFocused();

// Size of the back buffer that pointer positions are given in.
void OsSetPointerSpace(int32_t width, int32_t height);
// Puts the system pointer on (x, y) of the back buffer; the window then hears
// of the move like any other.
void OsWarpPointer(int32_t x, int32_t y);

// Test hooks: focus -1 follows the system, 0 or 1 fixes it; an event source
// is asked for an event each time the posted events are used up (it answers
// false when it has none now); the reset forgets every pending event, the
// source, the key state, the pointer, the pump count and the input file.
void OsSetFocusForTest(int32_t focus);
using OsEventSource = bool (*)(OsEvent* event);
void OsSetEventSourceForTest(OsEventSource source);
void OsResetEventsForTest();
