// The one path by which input enters the program: the window's events,
// translated into the game's virtual-key codes.
#pragma once
#include <cstdint>

enum OsEventType : int32_t {
  OS_EVENT_NONE = 0,
  OS_EVENT_KEY_DOWN,
  OS_EVENT_KEY_UP,
  OS_EVENT_MOUSE_MOVE,
  OS_EVENT_BUTTON_DOWN,
  OS_EVENT_BUTTON_UP,
  OS_EVENT_WHEEL,
  OS_EVENT_CHAR,
  OS_EVENT_CLOSE,
  OS_EVENT_ACTIVATE,    // value 1 active, 0 inactive
};

struct OsEvent {
  int32_t type;
  int32_t vk;      // virtual-key code for key events
  int32_t x, y;    // mouse position for move and button events
  int32_t button;  // 0 left, 1 right, 2 middle
  int32_t value;   // wheel delta, character code, activation state
};

// Takes the next pending event; false when none is pending.
bool OsPollEvent(OsEvent* ev);
