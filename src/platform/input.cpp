// The per-frame input state and the queries on it.
#include "platform/input.h"

#include <cstring>

#include "os/os_events.h"
#include "platform/display.h"
#include "platform/window_state.h"

int32_t gMouseX, gMouseY;
uint32_t gMouseButtons;
uint32_t gMouseClicks;
int32_t gMouseWheel;
uint8_t gKeyDown[256];
uint8_t gKeyPressed[256];
int32_t gAppActive;

namespace {

// Keys pressed and already released between the last two full pumps: they read
// as held for the frame that pump starts, so a tap shorter than a frame (or a
// press and release sent together) is seen once rather than lost between two
// polls of the live state. A key still held reads as before.
uint8_t gKeyTapped[256];

bool DisplayIsWindowed() { return gWindowedDib != 0; }

bool InRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return x1 <= gMouseX && gMouseX <= x2 && y1 <= gMouseY && gMouseY <= y2;
}

}  // namespace

void ClearKeyTables() {
  std::memset(gKeyDown, 0, sizeof gKeyDown);
  std::memset(gKeyPressed, 0, sizeof gKeyPressed);
  std::memset(gKeyTapped, 0, sizeof gKeyTapped);
}

int32_t IsAppActive() {
  if (OsIsForegroundAndFocused()) {
    if (!gAppActive) {
      // Coming back: surface memory may have been lost while inactive.
      if (DisplayIsWindowed())
        PaintDibFrame(0);
      else
        RestoreDisplaySurfaces();
    }
    gAppActive = 1;
    return 1;
  }
  // Lets system windows be seen over an exclusive full-screen display.
  if (!gAppActive && !DisplayIsWindowed()) FlipToGdiSurface();
  gAppActive = 0;
  return 0;
}

int32_t IsKeyDown(int32_t vk) {
  if (!gAppActive) return 0;
  const bool tapped = vk > 0 && vk < 256 && gKeyTapped[vk];
  return OsGetKeyState(vk) || tapped ? KEY_DOWN_BIT : 0;
}

void UpdateKeyTables() {
  for (int32_t key = 1; key < 256; ++key) {
    const bool live = OsGetKeyState(key) != 0;
    gKeyTapped[key] = gWindowInput.keyLatch[key] && !live ? 1 : 0;
    gWindowInput.keyLatch[key] = 0;
    const uint8_t now = IsKeyDown(key) ? 1 : 0;
    gKeyPressed[key] = now && !gKeyDown[key] ? 1 : 0;
    gKeyDown[key] = now;
  }
}

int32_t WasKeyPressed(int32_t vk) { return vk >= 0 && vk < 256 ? gKeyPressed[vk] : 0; }

uint32_t GetNextKeyPress() {
  if (gKeyRing.readIndex == gKeyRing.writeIndex) return 0;
  const uint32_t key = gKeyRing.keys[gKeyRing.readIndex];
  gKeyRing.keys[gKeyRing.readIndex] = 0;
  gKeyRing.readIndex = (gKeyRing.readIndex + 1) % KEY_RING_SIZE;
  return key;
}

void FlushKeyPresses() { gKeyRing.readIndex = gKeyRing.writeIndex; }

int32_t IsMouseInRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return IsAppActive() && InRect(x1, y1, x2, y2) ? 1 : 0;
}

int32_t IsMouseDownInRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mask) {
  return IsMouseInRect(x1, y1, x2, y2) && (gMouseButtons & mask) ? 1 : 0;
}

int32_t IsMouseClickInRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mask) {
  return IsMouseInRect(x1, y1, x2, y2) && (gMouseClicks & mask) ? 1 : 0;
}

void InjectMouseClick(uint32_t bits) {
  if (IsAppActive()) gMouseClicks |= bits;
}

void InjectMouseButtons(uint32_t bits) {
  if (IsAppActive()) gMouseButtons |= bits;
}

void SetMousePosition(int32_t x, int32_t y) {
  if (!DisplayIsWindowed()) OsWarpPointer(x, y);
}
