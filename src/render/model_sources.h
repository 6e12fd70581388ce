// The readers of the source model formats the model store hands a slot to:
// LightWave objects with their .uv companion, ASE scenes, and the legacy KMD
// loader. Each fills the slot it is given (already cleared, its scale set and
// its texture loaded) and returns 1, or 0 with the reason in error.
// Stand-ins until those readers exist (render/model_sources_standin.cpp).
#pragma once
#include <cstdint>

#include "platform/angles.h"

int32_t ReadLightwaveMesh(const char* name, int32_t slot, float scale, const Matrix3& orientation, char* error,
                          int32_t errorSize);
int32_t ReadAseMesh(const char* name, int32_t slot, float scale, const Matrix3& orientation, char* error,
                    int32_t errorSize);
// A KMD model: the slot it took, or -1.
int32_t LoadLegacyModel(const char* name, float scale, int32_t detailLevel, int32_t slot);
