// Frame presentation: the back buffer to the display, once per frame.
#include <bit>
#include <cstring>

#include "os/os_clock.h"
#include "os/os_display.h"
#include "os/os_env.h"
#include "platform/command_line.h"
#include "platform/graphics/cursors.h"
#include "platform/device3d.h"
#include "platform/display.h"
#include "platform/graphics/frame_capture.h"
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

// The same mapping as gRgb555To565, as arithmetic the compiler vectorises:
// red and green move up one bit, blue stays, the new low green bit is 0.
inline __attribute__((always_inline)) uint16_t To565(uint16_t v) {
  return static_cast<uint16_t>(((v << 1) & 0xFFC0) | (v & 0x001F));
}

// 5-5-5 to X8R8G8B8 by arithmetic, each channel widened with its top bits
// repeated below (the table's Expand5 for 8-bit masks): the channels move to
// their byte's top, then the top three bits of each are copied under it.
inline __attribute__((always_inline)) uint32_t To888(uint16_t pixel) {
  uint32_t v = pixel;
  uint32_t x = ((v & 0x7C00) << 9) | ((v & 0x03E0) << 6) | ((v & 0x001F) << 3);
  return x | ((x >> 5) & 0x070707);
}

template <typename Out, Out (*Convert)(uint16_t)>
inline __attribute__((always_inline)) void ConvertRow(Out* d, const uint16_t* s, int32_t n) {
  for (int32_t x = 0; x < n; ++x) d[x] = Convert(s[x]);
}

// Each row converter is built twice, once for the base instruction set and
// once for AVX2 (taken when the processor has it): integer arithmetic only,
// so both give the same pixels.
void RowTo565(uint16_t* d, const uint16_t* s, int32_t n) { ConvertRow<uint16_t, To565>(d, s, n); }
__attribute__((target("avx2"))) void RowTo565Avx2(uint16_t* d, const uint16_t* s, int32_t n) {
  ConvertRow<uint16_t, To565>(d, s, n);
}
void RowTo888(uint32_t* d, const uint16_t* s, int32_t n) { ConvertRow<uint32_t, To888>(d, s, n); }
__attribute__((target("avx2"))) void RowTo888Avx2(uint32_t* d, const uint16_t* s, int32_t n) {
  ConvertRow<uint32_t, To888>(d, s, n);
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

void CopyRowsTo565(const OsSurfaceLock& lock) {
  auto* dst = static_cast<uint8_t*>(lock.pixels);
  void (*row)(uint16_t*, const uint16_t*, int32_t) = HasAvx2() ? RowTo565Avx2 : RowTo565;
  for (int32_t y = 0; y < gScreenHeight; ++y)
    row(reinterpret_cast<uint16_t*>(dst + static_cast<size_t>(y) * lock.pitch),
        gBackBuffer + static_cast<size_t>(y) * gScreenWidth, gScreenWidth);
}

// A 32-bit surface: a table of our own from the 15 colour bits to the
// surface's pixel, built again when the surface's masks change.
struct WideTable {
  uint32_t red = 0, green = 0, blue = 0;
  uint32_t pixel[32768];
};
WideTable gWide;

// A 5-bit channel widened to its mask's bits (top bits repeated below).
uint32_t Expand5(uint32_t c, uint32_t mask) {
  if (mask == 0) return 0;
  int32_t shift = std::countr_zero(mask);
  int32_t bits = std::popcount(mask >> shift);
  uint32_t c8 = (c << 3) | (c >> 2);
  uint32_t v = bits >= 8 ? c8 << (bits - 8) : c8 >> (8 - bits);
  return (v << shift) & mask;
}

void PrepareWideTable(const OsSurfaceLock& lock) {
  if (gWide.red == lock.redMask && gWide.green == lock.greenMask && gWide.blue == lock.blueMask && gWide.red) return;
  gWide.red = lock.redMask, gWide.green = lock.greenMask, gWide.blue = lock.blueMask;
  for (uint32_t v = 0; v < 32768; ++v)
    gWide.pixel[v] = Expand5((v >> 10) & 31, lock.redMask) | Expand5((v >> 5) & 31, lock.greenMask) |
                     Expand5(v & 31, lock.blueMask);
}

// X8R8G8B8, the usual 32-bit surface, by arithmetic (bit 15 of a back-buffer
// pixel is dropped there as the table's index drops it); any other masks
// through the table.
void CopyRowsTo32(const OsSurfaceLock& lock) {
  auto* dst = static_cast<uint8_t*>(lock.pixels);
  if (lock.redMask == 0xFF0000 && lock.greenMask == 0x00FF00 && lock.blueMask == 0x0000FF) {
    void (*row)(uint32_t*, const uint16_t*, int32_t) = HasAvx2() ? RowTo888Avx2 : RowTo888;
    for (int32_t y = 0; y < gScreenHeight; ++y)
      row(reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * lock.pitch),
          gBackBuffer + static_cast<size_t>(y) * gScreenWidth, gScreenWidth);
    return;
  }
  PrepareWideTable(lock);
  for (int32_t y = 0; y < gScreenHeight; ++y) {
    const uint16_t* s = gBackBuffer + static_cast<size_t>(y) * gScreenWidth;
    auto* d = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * lock.pitch);
    for (int32_t x = 0; x < gScreenWidth; ++x) d[x] = gWide.pixel[s[x] & 0x7FFF];
  }
}

void CopyBackBuffer(const OsSurfaceLock& lock) {
  if (gScreenBpp == 16 && lock.bytesPerPixel == 4)
    CopyRowsTo32(lock);
  else if (gScreenBpp != 16 || gDisplay555)
    CopyRowsAsWords(lock);
  else
    CopyRowsTo565(lock);
}

// A 5-5-5 frame the device takes straight from the back buffer: one copy.
bool UploadBackBuffer() {
  if (gScreenBpp != 16 || !gDisplay555 || gHardware3D) return false;
  return OsDisplayUpload(gBackBuffer, gScreenWidth * 2);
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
  if (!IsAppActive() && !gWindowedDib) {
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
  } else if (UploadBackBuffer()) {
    // Read once, as on the locking road, so a virtual-clock run keeps its
    // times; the copy itself is not in the measure here.
    t0 = OsGetTickCount();
    gLastLockResult = 1;
    DrawFrameTriangles();
    OsDisplayFlip();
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
