// Frame presentation: the back buffer to the display, once per frame.
#include <cstring>

#include "os/os_clock.h"
#include "os/os_display.h"
#include "os/os_env.h"
#include "platform/command_line.h"
#include "platform/cursors.h"
#include "platform/device3d.h"
#include "platform/display.h"
#include "platform/frame_capture.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/profile_timers.h"
#include "platform/program_exit.h"

namespace {

constexpr int32_t kCaptureLockAttempts = 50;
constexpr int32_t BLIT_TIMER = 31;

int64_t gPresentCount = 0;
int64_t gMaxFrames = -1;  // -1 not read yet

void CopyRowsAsWords(const OsSurfaceLock& lock) {
  const auto* src = reinterpret_cast<const uint8_t*>(gBackBuffer);
  auto* dst = static_cast<uint8_t*>(lock.pixels);
  int32_t words = gScreenWidth * gScreenBpp / 32;
  size_t rowBytes = static_cast<size_t>(gScreenWidth) * static_cast<size_t>(gScreenBpp / 8);
  for (int32_t y = 0; y < gScreenHeight; ++y)
    CopyDwords(dst + static_cast<size_t>(y) * lock.pitch, src + y * rowBytes, words);
}

void CopyRowsTo565(const OsSurfaceLock& lock) {
  auto* dst = static_cast<uint8_t*>(lock.pixels);
  for (int32_t y = 0; y < gScreenHeight; ++y) {
    const uint16_t* s = gBackBuffer + static_cast<size_t>(y) * gScreenWidth;
    auto* d = reinterpret_cast<uint16_t*>(dst + static_cast<size_t>(y) * lock.pitch);
    for (int32_t x = 0; x < gScreenWidth; ++x) d[x] = gRgb555To565[s[x]];
  }
}

void CopyBackBuffer(const OsSurfaceLock& lock) {
  if (gScreenBpp != 16 || gDisplay555)
    CopyRowsAsWords(lock);
  else
    CopyRowsTo565(lock);
}

void DrawFrameTriangles() {
  if (gHardware3D && gPresentTriangleCount) {
    UploadZMask();
    FlushTriangleQueue(gPresentTriangleCount);
    ClearZMask();
    OsDisplayWaitIdle();
  } else {
    gPresentTriangleCount = 0;
  }
}

// The picture that was shown, for DOVRAK_CAPTURE: the back buffer in
// software rendering, the display's own picture with hardware 3D.
void CaptureShownFrame() {
  if (!FrameCaptureWanted()) return;
  if (!gHardware3D) {
    CaptureFrame(gBackBuffer, gScreenWidth, gScreenHeight);
    return;
  }
  auto* copy = static_cast<uint16_t*>(HeapAllocate(gScreenWidth * gScreenHeight * 2));
  if (CaptureScreen555(copy)) CaptureFrame(copy, gScreenWidth, gScreenHeight);
  HeapFree(copy);
}

void ShowFrame() {
  gDepthBase = 0.00001f;  // the cursor lies in front of everything
  DrawMouseCursor();
  gPresentTriangleCount = gFrameTriangleCount;
  gFrameTriangleCount = 0;
  // Wherever presentation stops early the area under the cursor is still put
  // back, so no cursor picture stays behind in the back buffer.
  if (!gAppActive && !gWindowedDib) {
    RestoreCursorBackground();
    return;
  }
  ResetFrameDepth();
  gDepthBase = 0.95f;
  if (gOptShowTimers) DrawProfileReport();
  StartTimer(BLIT_TIMER, "Windows Blit");
  uint32_t t0;
  if (gWindowedDib) {
    t0 = OsGetTickCount();
    PaintDibFrame(0);
  } else {
    OsSurfaceLock lock;
    gLastLockResult = OsDisplayLock(&lock) ? 1 : 0;
    if (!gLastLockResult) {
      StopTimer(BLIT_TIMER);
      RestoreCursorBackground();
      return;
    }
    t0 = OsGetTickCount();
    CopyBackBuffer(lock);
    OsDisplayUnlock();
    DrawFrameTriangles();
    OsDisplayFlip();
  }
  CaptureShownFrame();
  RestoreCursorBackground();
  gLastCopyTime = OsGetTickCount() - t0;
  StopTimer(BLIT_TIMER);
}

// DOVRAK_MAX_FRAMES ends a headless run through the normal quit path.
void CountPresent() {
  OsNotePresent();
  ++gPresentCount;
  if (gMaxFrames < 0) gMaxFrames = OsGetEnvInt("DOVRAK_MAX_FRAMES", 0);
  if (gMaxFrames > 0 && gPresentCount >= gMaxFrames) QuitProgram();
}

}  // namespace

void PresentFrame() {
  if (gBackBuffer) ShowFrame();
  CountPresent();
}

void PaintDibFrame(int32_t paintRequest) {
  if (paintRequest || !gWindowedDib || !gBackBuffer) return;
  OsDisplayPaintWindow(gBackBuffer, gScreenWidth, gScreenHeight, 400 - gScreenWidth / 2, 300 - gScreenHeight / 2);
}

// The display lock is retried a bounded number of times, then the capture
// reports failure instead of waiting for ever.
int32_t CaptureScreen555(uint16_t* destination) {
  if (!destination || !gBackBuffer) return 0;
  int32_t visible = GetCursorVisible();
  SetCursorVisible(0);
  int32_t ok = 1;
  if (!gHardware3D) {
    std::memcpy(destination, gBackBuffer, static_cast<size_t>(gScreenWidth) * static_cast<size_t>(gScreenHeight) * 2);
  } else {
    OsSurfaceLock lock;
    int32_t attempt = 0;
    while (!OsDisplayLockFront(&lock) && ++attempt < kCaptureLockAttempts) OsSleep(2);
    if (attempt >= kCaptureLockAttempts) {
      ok = 0;
    } else {
      for (int32_t y = 0; y < gScreenHeight; ++y) {
        const auto* s = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(lock.pixels) + static_cast<size_t>(y) * lock.pitch);
        uint16_t* d = destination + static_cast<size_t>(y) * gScreenWidth;
        for (int32_t x = 0; x < gScreenWidth; ++x)
          d[x] = gDisplay555 ? s[x] : static_cast<uint16_t>(((s[x] >> 1) & 0x7FE0) | (s[x] & 0x1F));
      }
      OsDisplayUnlockFront();
    }
  }
  SetCursorVisible(visible);
  return ok;
}
