// The model store: loading a model into a slot of gModelSlots
// (render/model_records.h) and releasing slots. A model is named everywhere by
// its slot (the low bits of a GRAPHIC_3D graphic word). Until the model
// readers exist a slot is handed out for every base name that has a model
// file, and holds no mesh yet; the readers fill the slot they are given.
//
// The slots are emptied by ReleaseAllModels at every mission teardown and
// before the front end.
#pragma once
#include <cstdint>

#include "render/model_records.h"

// The slot of the model named by file (its extension ignored), or -1 when no
// model file of that base name exists or no slot is free. The detail level and
// slot are for the legacy reader.
int32_t LoadModel(const char* file, float scale, int32_t detailLevel, int32_t slot);
// Frees the slot's textures and marks it free; out-of-range slots are ignored.
void ReleaseModelSlot(int32_t slot);
// Frees every slot and texture, and clears the current team pattern.
void ReleaseAllModels();
// The model base name: up to the first "." at position 2 or later, or the
// first byte of 32 or less (bytes of 128 and above count as such), at most
// 256 characters.
void ModelBaseName(const char* file, char* out, int32_t outSize);
