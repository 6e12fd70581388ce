// Saving and restoring rectangles of the screen, so that a box can be drawn
// over a picture and the picture put back.
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"

// CopyScreenRect from the frame now displayed (captured into the render target first).
void CaptureScreenRect(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h);
// Puts a saved rectangle back where it was taken.
void RestoreScreenRect(ImageRecord* image);
// An image of w x h pixels (AllocateMemory), key colour 0; FreeScreenImage frees the pixels.
void AllocateScreenImage(ImageRecord* image, int32_t w, int32_t h);
void FreeScreenImage(ImageRecord* image);
