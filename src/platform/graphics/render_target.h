// The 2D drawing state: the 16-bit render target, the clip rectangle and the
// switches of the blended blits.
//
// Lifetime: for the program. The target follows the back buffer of the display
// (gBackBuffer, gScreenWidth x gScreenHeight) except while redirected: after
// SaveRenderTarget (the caller then points it at an image: pixels, width as the
// pitch, height) or SetRenderTargetToImage, until RestoreRenderTarget or
// FollowBackBuffer. The clip rectangle starts empty and is set by SetClipRect.
#pragma once
#include <cstdint>

#include "image.h"

struct RenderTarget {
  uint16_t* pixels;
  int32_t pitch;   // pixels per row
  int32_t height;  // rows
};

// right and bottom exclusive.
struct ClipRect {
  int32_t left, top, right, bottom;
};

extern RenderTarget gRenderTarget;
extern ClipRect gClipRect;
// The light buffer read by BlitImageScaledPaletteBlend: 16-bit pixels laid out
// like the target, or null.
extern const uint16_t* gBlendMask;
// The keyed-mask switch: while nonzero, the blended blits given a mask also
// leave out the source key colour (set around the world-object drawing).
extern int32_t gBlendAlternate;

// Brings gRenderTarget up to date with the back buffer unless it is redirected,
// and returns it. Code that reads gRenderTarget outside a blit calls this first.
const RenderTarget& SyncRenderTarget();

// One level, no stack: a second save overwrites the first. The target a caller
// sets by hand after SaveRenderTarget is kept until RestoreRenderTarget.
void SaveRenderTarget();
void RestoreRenderTarget();
// Points the target at an image's pixels (row length = its width).
void SetRenderTargetToImage(const ImageRecord* image);
// Drops any redirection: the target is the back buffer again.
void FollowBackBuffer();

// left = x, top = y, right = x + w, bottom = y + h; right and bottom limited to
// the target's pitch and height, negative left and top raised to 0.
void SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h);
