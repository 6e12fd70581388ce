// Stand-in until the LightWave, ASE and KMD readers exist: a source mesh is
// refused, so such a model loads only from its .BSE file; a KMD base name
// keeps a slot of its own (named base.KMD, with no mesh) so that the mission
// code that names it keeps working until the legacy loader lands.
#include <cstdio>
#include <cstring>

#include "render/model_records.h"
#include "render/model_slots.h"
#include "render/model_sources.h"

int32_t ReadLightwaveMesh(const char* name, int32_t, float, const Matrix3&, char* error, int32_t errorSize) {
  std::snprintf(error, static_cast<size_t>(errorSize), "%s: LightWave models are not read yet", name);
  return 0;
}

int32_t ReadAseMesh(const char* name, int32_t, float, const Matrix3&, char* error, int32_t errorSize) {
  std::snprintf(error, static_cast<size_t>(errorSize), "%s: ASE models are not read yet", name);
  return 0;
}

int32_t LoadLegacyModel(const char* name, float scale, int32_t, int32_t) {
  char base[MODEL_NAME_SIZE + 1];
  ModelBaseName(name, base, sizeof base);
  for (int32_t slot = 0; slot < MODEL_SLOTS; ++slot) {
    ModelSlot& m = gModelSlots[slot];
    if (m.inUse != 0) continue;
    std::memset(&m, 0, sizeof m);
    m.inUse = 1;
    m.scale = scale * MODEL_SCALE_FACTOR;
    m.cachedTilt1 = m.cachedHeading = m.cachedTilt2 = -1;
    m.cachedScale = -1.0f;
    m.dirty = 1;
    m.appliedFrame = -1;
    std::snprintf(m.fileName, sizeof m.fileName, "%.251s.KMD", base);
    return slot;
  }
  return -1;
}
