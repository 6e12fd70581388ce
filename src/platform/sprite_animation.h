// Sprite animations: one file of frames kept whole in memory behind an image
// record's pixels.
#pragma once
#include <cstdint>

#include "platform/image.h"

// Loads the animation file into the record (texture 0); a missing or empty
// file is fatal ("Bad Anim Filename\n%s"). asTexture asks for a sprite-sheet
// texture with hardware 3D; mode 2 and 3 ask for alpha frames.
void LoadAnimation(const char* name, ImageRecord* image, int32_t asTexture, int32_t mode);
