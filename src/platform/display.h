// Display modes and frame presentation of the 16-bit X1R5G5B5 back buffer.
//
// All 2D drawing goes into gBackBuffer, which PresentFrame copies to the
// display once per frame: exclusive full screen (SetScreenMode) or the
// windowed picture (SetWindowedMode). A 5-6-5 display gets every pixel
// through gRgb555To565 on the way out.
//
// Tables: the mode, the back buffer and the conversion table are rebuilt by
// every mode change and cleared by ReleaseDisplay (shutdown, and the start of
// every mode change).
#pragma once
#include <cstdint>

// The current mode; all 0 while no display exists.
extern int32_t gScreenWidth, gScreenHeight, gScreenBpp;
// The back buffer: rows of exactly gScreenWidth pixels; gBackBufferBytes long.
extern uint16_t* gBackBuffer;
extern uint32_t gBackBufferBytes;
// X1R5G5B5 -> R5G6B5; green's lowest bit is always 0. Built by full-screen
// 16-bit mode changes.
extern uint16_t gRgb555To565[65536];
// 1 when the display surface needs no conversion (its masks are not 5-6-5).
extern int32_t gDisplay555;
// 1 while the display is the windowed picture.
extern int32_t gWindowedDib;
// Set while a mode change releases the old display, so the device survives it.
extern int32_t gDisplayChangeFlag;
// The options screen sets 1 to force the next mode change even for the same
// mode; every completed full-screen change decrements it.
extern int32_t gModeForceCounter;
// Presentation figures: the frame's triangle count taken from the queue, the
// milliseconds the last copy took (the -T report), the last lock's result.
extern int32_t gPresentTriangleCount;
extern uint32_t gLastCopyTime;
extern int32_t gLastLockResult;

// Full screen at width x height x bpp: 1 on success, 0 at the first step that
// fails (the caller then falls back to SetWindowedMode).
int32_t SetScreenMode(int32_t width, int32_t height, int32_t bpp);
// The windowed display (a full release first): always 1.
int32_t SetWindowedMode(int32_t width, int32_t height, int32_t bpp);
void ReleaseDisplay();
// Shows the back buffer; called once at the end of every frame by every loop.
void PresentFrame();
// Windowed present; paintRequest nonzero (a paint message) only validates.
void PaintDibFrame(int32_t paintRequest);
// Copies the displayed picture into a gScreenWidth x gScreenHeight 5-5-5
// buffer; 0 when the display could not be read.
int32_t CaptureScreen555(uint16_t* destination);
void ClearBackBuffer();
// The back buffer; writes the mode's width and height where asked.
uint16_t* GetBackBuffer(int32_t* width, int32_t* height);
// Re-creates surface memory lost while the window was inactive.
void RestoreDisplaySurfaces();
// Leaves exclusive full screen so a system message box is visible.
void FlipToGdiSurface();

// Builds gRgb555To565.
void BuildRgb555To565();
