// Frame captures of headless runs: with DOVRAK_CAPTURE=DIR every shown frame
// is written as DIR/frame-NNNNNN.tga (NNNNNN counts shown frames from 0);
// DOVRAK_CAPTURE_EVERY=N keeps frames 0, N, 2N ... Does nothing otherwise.
#pragma once
#include <cstdint>

// Counts one shown frame; true when it is to be written.
bool FrameCaptureWanted();
// Writes the counted frame: w x h X1R5G5B5 pixels, rows of w.
void CaptureFrame(const uint16_t* pixels, int32_t w, int32_t h);
// Test hook: forgets the switches and the count (re-read at the next frame).
void ResetFrameCaptureForTest();
