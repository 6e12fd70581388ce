// The display device: the surfaces the game's 16-bit back buffer is copied
// into, and the window it is shown in.
//
// Two devices exist: the SDL one (a streaming texture of the mode's size,
// drawn scaled and letterboxed over the desktop in full screen, or unscaled
// into the window) and a null one for headless runs and tests, which keeps its
// surfaces in memory and can be told to fail. A hardware 3D device slots in
// behind the same calls: Flip is then the swap after the frame's triangles.
#pragma once
#include <cstdint>

// A locked surface: rows of pitch bytes, pixels of bytesPerPixel (2 or 4)
// described by the masks.
struct OsSurfaceLock {
  void* pixels;
  int32_t pitch;
  uint32_t redMask, greenMask, blueMask;
  int32_t bytesPerPixel;
};

// Chooses the device: the null one when SDL runs headless (or the null one
// was forced), else SDL's. Called by the first display change.
bool OsDisplayCreateDevice();
// Drops the device itself (after its surfaces).
void OsDisplayReleaseDevice();
bool OsDisplayHasDevice();
// Whether the next device is the hardware 3D one (OpenGL, full screen only)
// or the plain one; a device of the other kind is released at once, so call
// it only while no surfaces are held.
void OsDisplayUseHardware3D(bool on);

// Full screen at w x h x bpp: false when the mode or its surface cannot be made.
bool OsDisplaySetFullscreen(int32_t w, int32_t h, int32_t bpp);
// The captioned window, into which PaintWindow copies a picture.
bool OsDisplaySetWindowed(int32_t w, int32_t h);
// Releases the surfaces of the current mode; the device stays.
void OsDisplayReleaseSurfaces();
// Re-creates surface memory lost while the program was inactive.
void OsDisplayRestoreSurfaces();

// The surface the frame is written into; false when it cannot be locked.
bool OsDisplayLock(OsSurfaceLock* out);
void OsDisplayUnlock();
// Writes a whole frame of the mode's size, 5-5-5 rows of pitch bytes, into
// the surface in one copy; false when the surface is not 5-5-5 (the caller
// then locks it and converts).
bool OsDisplayUpload(const uint16_t* pixels, int32_t pitch);
// Shows what was written into the surface.
void OsDisplayFlip();
// Waits until the device has finished drawing.
void OsDisplayWaitIdle();
// The picture now on the screen, for reading; false when it cannot be locked.
bool OsDisplayLockFront(OsSurfaceLock* out);
void OsDisplayUnlockFront();

// Windowed present: w x h pixels (rows of w) with their top-left at (x, y) of
// the window's client area.
void OsDisplayPaintWindow(const uint16_t* pixels, int32_t w, int32_t h, int32_t x, int32_t y);

// Window pixel -> back-buffer pixel through the full-screen scaling (identity
// in the window); the result may lie outside the buffer.
void OsDisplayWindowToBuffer(int32_t wx, int32_t wy, int32_t* bx, int32_t* by);
// Back-buffer pixel -> window pixel (for placing the system pointer).
void OsDisplayBufferToWindow(int32_t bx, int32_t by, int32_t* wx, int32_t* wy);

// Test hooks of the null device. Forcing it takes effect at the next
// OsDisplayCreateDevice; the faults hold until changed.
struct OsNullDisplayFaults {
  bool failDevice;
  bool failFullscreen;
  bool failLock;
  bool failFrontLock;
  bool format565;
  // A 32-bit surface: X8R8G8B8, or 10-10-10 masks (0x3FF00000, 0xFFC00, 0x3FF).
  bool format888;
  bool format101010;
  // Full-screen modes (width, height) that fail; unused rows are 0 x 0.
  int32_t failModes[8][2];
};
void OsForceNullDisplay(bool on);
void OsSetNullDisplayFaults(const OsNullDisplayFaults& faults);
// What the null device shows: the front picture (rows of pitch bytes) and its
// size, the number of flips and the last window paint.
struct OsNullDisplayState {
  const uint8_t* front;
  int32_t pitch;
  int32_t width, height;
  int32_t flips;
  int32_t fullscreen;
  int32_t paints;
  int32_t paintX, paintY, paintW, paintH;
  uint16_t paintFirstPixel;
};
OsNullDisplayState OsGetNullDisplayState();
