// The four team-pattern ("cammo") slots painted into pictures and model
// textures as they load. Loading the patterns belongs to the model store.
//
// Tables: for the program; gCurrentCammo goes back to -1 with every
// ReleaseAllModels.
#pragma once
#include <cstdint>

#include "platform/image.h"

constexpr int32_t CAMMO_SLOTS = 4;

// The slot painted into what loads now; -1 none.
extern int32_t gCurrentCammo;
extern ImageRecord gCammoImages[CAMMO_SLOTS];
extern ImageRecord gCammoAlphaImages[CAMMO_SLOTS];

// The current slot's pattern when one is selected and loaded, else nullptr.
ImageRecord* CurrentCammoImage();
ImageRecord* CurrentCammoAlphaImage();
