#include "platform/display.h"

#include "os/os_clock.h"
#include "os/os_display.h"
#include "os/os_env.h"
#include "platform/memory.h"
#include "platform/startup.h"

uint16_t* gBackBuffer;
int32_t gScreenWidth, gScreenHeight;
int32_t gDisplayChangeFlag;

namespace {
int64_t gPresentCount = 0;
}

int32_t SetScreenMode(int32_t w, int32_t h) {
  uint32_t tag = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  FreeMemory(gBackBuffer);
  gBackBuffer = static_cast<uint16_t*>(AllocateMemory(static_cast<uint32_t>(w * h * 2)));
  FillWords(gBackBuffer, 0, w * h);
  SetAllocTag(tag);
  gScreenWidth = w;
  gScreenHeight = h;
  return 1;
}

void PresentFrame() {
  OsPresentFrame555(gBackBuffer, gScreenWidth, gScreenHeight, gScreenWidth);
  OsNotePresent();
  ++gPresentCount;
  int64_t maxFrames = OsGetEnvInt("DOVRAK_MAX_FRAMES", 0);
  if (maxFrames > 0 && gPresentCount >= maxFrames) QuitProgram();
}

void ReleaseDisplay() {
  OsReleaseDisplay();
  FreeMemory(gBackBuffer);
}

void FlipToGdiSurface() {}
