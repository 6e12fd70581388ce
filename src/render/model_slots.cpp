#include "render/model_slots.h"

#include <cstdio>
#include <cstring>

#include "os/os_clock.h"
#include "platform/cursors.h"
#include "platform/device3d.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/angles.h"
#include "render/cammo.h"

namespace {

constexpr int32_t kBaseNameLimit = 256;
constexpr uint32_t kReleaseSettleMs = 32;

enum ModelFileKind { MODEL_FILE_NONE, MODEL_FILE_MESH, MODEL_FILE_LEGACY };

bool EndsBaseName(const char* file, int32_t i) {
  auto c = static_cast<unsigned char>(file[i]);
  if (c <= 32 || c >= 128) return true;
  // A leading "..\" keeps its dots: only a dot at position 2 or later ends the name.
  return c == '.' && i >= 2;
}

bool DataFileExists(const char* base, const char* extension) {
  char name[kBaseNameLimit + 8];
  std::snprintf(name, sizeof name, "%s%s", base, extension);
  return GetDataFileSize(name) != 0;
}

ModelFileKind FindModelFile(const char* base) {
  if (DataFileExists(base, ".BSE") || DataFileExists(base, ".LWO") || DataFileExists(base, ".ASE")) {
    return MODEL_FILE_MESH;
  }
  return DataFileExists(base, ".KMD") ? MODEL_FILE_LEGACY : MODEL_FILE_NONE;
}

int32_t FirstFreeModelSlot() {
  for (int32_t slot = 0; slot < MODEL_SLOTS; ++slot) {
    if (gModelSlots[slot].inUse == 0) return slot;
  }
  return -1;
}

int32_t TakeModelSlot(const char* base, float scale, ModelFileKind kind) {
  int32_t slot = FirstFreeModelSlot();
  if (slot < 0) return -1;
  ModelSlot& m = gModelSlots[slot];
  std::memset(&m, 0, sizeof m);
  m.inUse = 1;
  m.scale = scale * MODEL_SCALE_FACTOR;
  m.fromBse = DataFileExists(base, ".BSE") ? 1 : 0;
  // The name keeps room for its extension.
  std::snprintf(m.fileName, sizeof m.fileName, "%.251s%s", base, kind == MODEL_FILE_LEGACY ? ".KMD" : ".BSE");
  return slot;
}

void FreeSlotContents(ModelSlot& m) {
  for (ImageRecord& texture : m.textures) FreeMemory(texture.pixels);
  m.inUse = 0;
}

}  // namespace

void ModelBaseName(const char* file, char* out, int32_t outSize) {
  int32_t limit = outSize - 1 < kBaseNameLimit ? outSize - 1 : kBaseNameLimit;
  int32_t i = 0;
  for (; i < limit && !EndsBaseName(file, i); ++i) out[i] = file[i];
  out[i] = '\0';
}

int32_t LoadModel(const char* file, float scale, int32_t /*detailLevel*/, int32_t /*slot*/) {
  if (file == nullptr) return -1;
  char base[kBaseNameLimit + 1];
  ModelBaseName(file, base, sizeof base);
  ModelFileKind kind = FindModelFile(base);
  if (kind == MODEL_FILE_NONE) return -1;
  return TakeModelSlot(base, scale, kind);
}

void ReleaseModelSlot(int32_t slot) {
  if (slot < 0 || slot >= MODEL_SLOTS) return;
  ModelSlot& m = gModelSlots[slot];
  if (m.inUse != 0) FreeSlotContents(m);
  m.inUse = 0;
}

void ReleaseAllModels() {
  // Lets textures still queued for this frame drain before they go.
  uint32_t start = OsGetTickCount();
  while (OsGetTickCount() - start < kReleaseSettleMs) {
  }
  ReleaseAllTextures();
  ResetFpuControlWord();
  BuildScreenHeadingTable();
  gCurrentCammo = -1;
  FreeSoftwareZBuffer();
  for (ModelSlot& m : gModelSlots) {
    if (m.inUse != 0) FreeSlotContents(m);
  }
  LoadAllCursors();
}
