// Copying a rectangle of the render target into an image (the cursor's saved
// background, popups saving the screen under them).
#pragma once
#include <cstdint>

#include "image.h"

// Copies the w x h rectangle at (x, y) of gRenderTarget into the image's
// pixels, which must hold w x h, and sets the image's position to (x, y) and
// its size to w x h. The part of the rectangle off the target is left as it
// was in the image, so blitting the image back at (x, y) - which leaves the
// same part out - puts back exactly what was copied.
void CopyScreenRect(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h);
