// Window messages, message pumps, keyboard and mouse input.
//
// The window procedure only records what arrives into the window-side tables;
// every screen's frame loop calls a pump, which turns them into the per-frame
// state below that the game polls. Every query answers 0 while the main
// window is not the active, focused window.
//
// Tables: cleared for the program by WinMain (ClearKeyTables) and at start-up;
// the per-frame state is refreshed by every PumpMessages.
#pragma once
#include <cstdint>

// Windows virtual-key codes.
constexpr int32_t VK_LBUTTON = 0x01;
constexpr int32_t VK_RBUTTON = 0x02;
constexpr int32_t VK_MBUTTON = 0x04;
constexpr int32_t VK_BACK = 0x08;
constexpr int32_t VK_TAB = 0x09;
constexpr int32_t VK_CLEAR = 0x0C;
constexpr int32_t VK_RETURN = 0x0D;
constexpr int32_t VK_SHIFT = 0x10;
constexpr int32_t VK_CONTROL = 0x11;
constexpr int32_t VK_MENU = 0x12;  // Alt
constexpr int32_t VK_PAUSE = 0x13;
constexpr int32_t VK_CAPITAL = 0x14;
constexpr int32_t VK_ESCAPE = 0x1B;
constexpr int32_t VK_SPACE = 0x20;
constexpr int32_t VK_PRIOR = 0x21;  // Page Up
constexpr int32_t VK_NEXT = 0x22;   // Page Down
constexpr int32_t VK_END = 0x23;
constexpr int32_t VK_HOME = 0x24;
constexpr int32_t VK_LEFT = 0x25;
constexpr int32_t VK_UP = 0x26;
constexpr int32_t VK_RIGHT = 0x27;
constexpr int32_t VK_DOWN = 0x28;
constexpr int32_t VK_SNAPSHOT = 0x2C;
constexpr int32_t VK_INSERT = 0x2D;
constexpr int32_t VK_DELETE = 0x2E;
// '0'..'9' and 'A'..'Z' are their own codes.
constexpr int32_t VK_LWIN = 0x5B;
constexpr int32_t VK_RWIN = 0x5C;
constexpr int32_t VK_APPS = 0x5D;
constexpr int32_t VK_NUMPAD0 = 0x60;  // to VK_NUMPAD0 + 9
constexpr int32_t VK_MULTIPLY = 0x6A;
constexpr int32_t VK_ADD = 0x6B;
constexpr int32_t VK_SUBTRACT = 0x6D;
constexpr int32_t VK_DECIMAL = 0x6E;
constexpr int32_t VK_DIVIDE = 0x6F;
constexpr int32_t VK_F1 = 0x70;  // to VK_F12
constexpr int32_t VK_F2 = 0x71;
constexpr int32_t VK_F3 = 0x72;
constexpr int32_t VK_F4 = 0x73;
constexpr int32_t VK_F5 = 0x74;
constexpr int32_t VK_F6 = 0x75;
constexpr int32_t VK_F7 = 0x76;
constexpr int32_t VK_F8 = 0x77;
constexpr int32_t VK_F9 = 0x78;
constexpr int32_t VK_F10 = 0x79;
constexpr int32_t VK_F11 = 0x7A;
constexpr int32_t VK_F12 = 0x7B;
constexpr int32_t VK_NUMLOCK = 0x90;
constexpr int32_t VK_SCROLL = 0x91;
constexpr int32_t VK_OEM_1 = 0xBA;  // ;:
constexpr int32_t VK_OEM_PLUS = 0xBB;
constexpr int32_t VK_OEM_COMMA = 0xBC;
constexpr int32_t VK_OEM_MINUS = 0xBD;
constexpr int32_t VK_OEM_PERIOD = 0xBE;
constexpr int32_t VK_OEM_2 = 0xBF;  // /?
constexpr int32_t VK_OEM_3 = 0xC0;  // `~
constexpr int32_t VK_OEM_4 = 0xDB;  // [{
constexpr int32_t VK_OEM_5 = 0xDC;  // backslash |
constexpr int32_t VK_OEM_6 = 0xDD;  // ]}
constexpr int32_t VK_OEM_7 = 0xDE;  // '"
constexpr int32_t VK_OEM_102 = 0xE2;

// Mouse button bits of gMouseButtons and gMouseClicks.
constexpr uint32_t MOUSE_LEFT = 1;
constexpr uint32_t MOUSE_RIGHT = 2;

constexpr int32_t KEY_RING_SIZE = 32;
constexpr int32_t MOUSE_QUEUE_SIZE = 5;
constexpr int32_t KEY_DOWN_BIT = 0x8000;  // what IsKeyDown answers for a key held

// Window-side state, written by the window procedure.
extern int32_t gQuitRequested;  // 0; 1 after WM_DESTROY, 2 after WM_CLOSE, 3 after WM_NCDESTROY
// Key presses for text entry; empty when the indexes are equal. 32 presses not
// read in between make it read as empty again.
struct KeyRing {
  uint32_t keys[KEY_RING_SIZE];
  int32_t readIndex;
  int32_t writeIndex;
};
extern KeyRing gKeyRing;

// Per-frame state, written by the pumps.
extern int32_t gMouseX, gMouseY;  // pointer position of this frame
extern uint32_t gMouseButtons;    // held this frame (MOUSE_LEFT, MOUSE_RIGHT)
extern uint32_t gMouseClicks;     // held this frame and not in the previous one
extern int32_t gMouseWheel;       // the last wheel distance received since the previous frame
extern uint8_t gKeyDown[256];     // 1 while the key is down, keys 1..255
extern uint8_t gKeyPressed[256];  // 1 when down this frame and not in the previous one
extern int32_t gAppActive;        // 1 while the main window is active and focused

// The window procedure: records keys, mouse, wheel and close requests.
int32_t MainWindowProc(uint32_t message, uint32_t wParam, uint32_t lParam);

// Dispatches every pending window message without refreshing the input state.
void DispatchMessages();
// The full per-frame pump: dispatch, mouse state, key tables; a close request
// ends the program.
void PumpMessages();
// Dispatch only; the input state of the frame is left unchanged.
void PumpMessagesNoInput();
// While the window is active: choose the cursor set, dispatch; nothing at all
// while inactive.
void PumpMessagesWithCursor(int32_t cursorSet);
void ClearPumpedFlag();
int32_t WasPumped();

void UpdateMouseState();
// The pointer as the last window message left it (dispatches without an
// input refresh move it; this frame's gMouseX and gMouseY stay).
void GetLivePointer(int32_t* x, int32_t* y);
void UpdateKeyTables();
void ClearKeyTables();
// Forgets every window-side and per-frame state (program start, tests).
void ClearInputState();

int32_t IsAppActive();
// KEY_DOWN_BIT while the key (mouse buttons 1, 2, 4 included) is down, 0 while inactive.
int32_t IsKeyDown(int32_t vk);
int32_t WasKeyPressed(int32_t vk);
// The next key press of the ring (its slot is cleared), 0 when none.
uint32_t GetNextKeyPress();
void FlushKeyPresses();
// Inclusive on all sides.
int32_t IsMouseInRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t IsMouseDownInRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mask);
int32_t IsMouseClickInRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mask);
void InjectMouseClick(uint32_t bits);
void InjectMouseButtons(uint32_t bits);
// Moves the system pointer to (x, y) of the back buffer unless the display is windowed.
void SetMousePosition(int32_t x, int32_t y);
// Empties the mouse queue and state and puts the game's pointer at (320, 240).
void ResetMouse();
