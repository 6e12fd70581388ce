// The window-side input tables of the platform layer, shared by the window
// procedure and the pumps only.
//
// Cleared for the program by ClearInputState.
#pragma once
#include <cstdint>

#include "platform/input.h"

struct MouseEvent {
  uint32_t buttons;
  int32_t x, y;
};

struct WindowInput {
  uint8_t keyTable[256];  // 1 while a key is down by the key messages
  uint8_t keyLatch[256];  // 1 when a key went down since the last full pump
  int32_t rawX, rawY;     // from the last mouse-move message
  uint32_t rawButtons;    // MOUSE_LEFT, MOUSE_RIGHT
  // Button changes, so a press and release within one frame are both seen,
  // one per frame; empty when the indexes are equal.
  MouseEvent queue[MOUSE_QUEUE_SIZE];
  int32_t queueWrite, queueRead;
  int32_t rawWheel;
};
extern WindowInput gWindowInput;
