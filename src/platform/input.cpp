#include "platform/input.h"

#include <cstring>

#include "os/os_events.h"
#include "platform/startup.h"

uint8_t gKeyDown[256];
uint8_t gKeyPressed[256];
int32_t gMouseX, gMouseY, gMouseButtons;
int32_t gAppActive;
int32_t gQuitRequested;

void ClearKeyTables() {
  std::memset(gKeyDown, 0, sizeof gKeyDown);
  std::memset(gKeyPressed, 0, sizeof gKeyPressed);
}

void DispatchMessages() {
  OsEvent ev;
  while (OsPollEvent(&ev)) {
    switch (ev.type) {
      case OS_EVENT_CLOSE: gQuitRequested = 1; break;
      case OS_EVENT_KEY_DOWN:
        if (!gKeyDown[ev.vk & 255]) gKeyPressed[ev.vk & 255] = 1;
        gKeyDown[ev.vk & 255] = 1;
        break;
      case OS_EVENT_KEY_UP: gKeyDown[ev.vk & 255] = 0; break;
      case OS_EVENT_MOUSE_MOVE: gMouseX = ev.x; gMouseY = ev.y; break;
      default: break;
    }
  }
}

void PumpMessages() {
  std::memset(gKeyPressed, 0, sizeof gKeyPressed);
  DispatchMessages();
  if (gQuitRequested) QuitProgram();
}

void ResetMouse() {
  gMouseX = 400;
  gMouseY = 300;
  gMouseButtons = 0;
}

int32_t IsKeyDown(int32_t vk) {
  if (!gAppActive) return 0;
  return gKeyDown[vk & 255] ? 1 : 0;
}
