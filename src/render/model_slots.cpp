/*
 * Finds a model's file, loads it into a free entry of the slot table and gives entries back.
 * LoadModel cuts the name to a base and tests which extensions exist; mesh formats go to
 * LoadModelMesh, which claims and clears a slot, fills it and computes the normals, while .KMD
 * goes to LoadLegacyModel. A failed mesh load and both release functions share FreeSlotContents,
 * so textures, keys and buffers go together. gModelLoadError is emptied as a load starts and holds
 * the reason when a mesh is refused.
 */
#include "render/model_slots.h"

#include <cstdio>
#include <cstring>

#include "os/os_clock.h"
#include "platform/angles.h"
#include "platform/command_line.h"
#include "platform/graphics/cursors.h"
#include "platform/device3d.h"
#include "platform/files/files.h"
#include "platform/memory.h"
#include "platform/program_exit.h"
#include "platform/graphics/targa.h"
#include "render/bse_model.h"
#include "platform/graphics/cammo.h"
#include "render/model_frames.h"
#include "render/model_lines.h"
#include "render/model_sources.h"
#include "render/rasterizer.h"
#include "render/texture_keys.h"

int32_t gDepthBucketsDirty = 1;
char gModelLoadError[256];

namespace {

constexpr int32_t kBaseNameLimit = 256;
constexpr uint32_t kReleaseSettleMs = 32;

bool EndsBaseName(const char* file, int32_t i) {
  // Unsigned, so bytes from 128 up are not seen as negative. The terminating zero is below 32 and
  // ends the name as well. In "..\A.KMD" the dots at 0 and 1 stay and the one at 4 ends the base,
  // "..\A".
  auto c = static_cast<unsigned char>(file[i]);
  if (c <= 32 || c >= 128) return true;
  // A leading "..\" keeps its dots: only a dot at position 2 or later ends the name.
  return c == '.' && i >= 2;
}

void Named(char* out, size_t size, const char* base, const char* extension) {
  std::snprintf(out, size, "%.*s%s", kBaseNameLimit, base, extension);
}

bool DataFileExists(const char* base, const char* extension) {
  char name[kBaseNameLimit + 8];
  Named(name, sizeof name, base, extension);
  // A file of size 0 counts as missing.
  return GetDataFileSize(name) != 0;
}

int32_t FirstFreeModelSlot() {
  for (int32_t slot = 0; slot < MODEL_SLOTS; ++slot) {
    if (gModelSlots[slot].inUse == 0) return slot;
  }
  return -1;
}

void FreeSlotContents(ModelSlot& m) {
  for (int32_t level = 0; level < MODEL_TEXTURE_LEVELS; ++level) {
    FreeMemory(m.detailLists[level].polygons);
    m.detailLists[level].count = 0;
    FreeMemory(m.textures[level].pixels);
    // Only handles above 0 name a texture; 0 means the level has none.
    if (m.textures[level].texture > 0) ReleaseTexture(m.textures[level].texture);
    m.textures[level].texture = 0;
    ReleaseTextureKey(m.textureKeys[level]);
    m.textureKeys[level] = 0;
  }
  FreeMeshBuffers(&m.mesh);
  FreeMemory(m.keyframes);
  m.inUse = 0;
}

enum MeshSource { SOURCE_BSE, SOURCE_LWO, SOURCE_ASE };

// Reads the chosen file into the cleared slot; false with gModelLoadError set.
bool ReadMesh(MeshSource source, const char* base, int32_t slot) {
  char name[kBaseNameLimit + 8];
  Matrix3 m, factor;
  switch (source) {
    case SOURCE_BSE:
      Named(name, sizeof name, base, ".BSE");
      return ReadBseModel(name, slot, gModelLoadError, sizeof gModelLoadError) != 0;
    case SOURCE_LWO:
      Named(name, sizeof name, base, ".LWO");
      GetRotationMatrix(&m, AXIS_Y, 2048);
      GetRotationMatrix(&factor, AXIS_Z, -1024);
      // Matrix products depend on order, so swapping the two turns would orient the model
      // differently.
      MultiplyMatrixInPlace(&m, factor);
      return ReadLightwaveMesh(name, slot, gModelSlots[slot].scale, m, gModelLoadError, sizeof gModelLoadError) != 0;
    case SOURCE_ASE:
      Named(name, sizeof name, base, ".ASE");
      GetRotationMatrix(&m, AXIS_X, 1024);
      GetRotationMatrix(&factor, AXIS_Y, -1024);
      MultiplyMatrixInPlace(&m, factor);
      return ReadAseMesh(name, slot, gModelSlots[slot].scale, m, gModelLoadError, sizeof gModelLoadError) != 0;
  }
  return false;
}

void LoadSlotTexture(ModelSlot& m, const char* base) {
  char name[kBaseNameLimit + 8];
  Named(name, sizeof name, base, ".TGA");
  // The .TGA wins over the .BMP. With neither, the slot stays untextured, and that does not fail
  // the load.
  if (TargaFileExists(name) == 0) {
    Named(name, sizeof name, base, ".BMP");
    if (GetDataFileSize(name) == 0) return;
  }
  ImageRecord& texture = m.textures[0];
  if (LoadModelTexture(name, &texture) == nullptr) return;
  m.textureKeys[0] = RegisterTextureKey(texture.pixels, static_cast<int32_t>(texture.width),
                                        static_cast<int32_t>(texture.height));
}

}  // namespace

void ModelBaseName(const char* file, char* out, int32_t outSize) {
  // One byte is kept for the terminator: a 257-byte buffer takes at most 256 characters.
  int32_t limit = outSize - 1 < kBaseNameLimit ? outSize - 1 : kBaseNameLimit;
  int32_t i = 0;
  for (; i < limit && !EndsBaseName(file, i); ++i) out[i] = file[i];
  out[i] = '\0';
}

int32_t LoadModel(const char* file, float scale, int32_t detailLevel, int32_t slot) {
  gModelLoadError[0] = 0;
  if (file == nullptr) return -1;
  char base[kBaseNameLimit + 1];
  ModelBaseName(file, base, sizeof base);
  // Any mesh format wins over a .KMD of the same base name. The detail level and slot arguments
  // matter only to the legacy loader.
  if (DataFileExists(base, ".BSE") || DataFileExists(base, ".LWO") || DataFileExists(base, ".ASE"))
    return LoadModelMesh(file, scale);
  if (DataFileExists(base, ".KMD")) return LoadLegacyModel(file, scale, detailLevel, slot);
  return -1;
}

int32_t LoadModelMesh(const char* file, float scale) {
  gModelLoadError[0] = 0;
  gDepthBucketsDirty = 1;
  char base[kBaseNameLimit + 1];
  ModelBaseName(file, base, sizeof base);
  const bool ase = DataFileExists(base, ".ASE");
  const bool lwo = !ase && DataFileExists(base, ".LWO");
  // Source files come before the .BSE unless gOptSourceModels is set. With both .ASE and .BSE
  // present, 0 reads the .ASE and any other value the .BSE; .LWO is considered only without an
  // .ASE.
  const bool bse = DataFileExists(base, ".BSE") && (gOptSourceModels != 0 || (!ase && !lwo));
  if (!bse && !ase && !lwo) return -1;
  const MeshSource source = bse ? SOURCE_BSE : ase ? SOURCE_ASE : SOURCE_LWO;

  const int32_t slot = FirstFreeModelSlot();
  if (slot < 0) return -1;
  ModelSlot& m = gModelSlots[slot];
  // Clearing nulls every pointer, so the failure path below can free a slot that was only partly
  // filled.
  std::memset(&m, 0, sizeof m);
  m.inUse = 1;
  // Set before ReadMesh, which passes this scale to the .LWO and .ASE readers. A requested 2.0 is
  // stored as 2.7.
  m.scale = scale * MODEL_SCALE_FACTOR;
  m.lightType = LIGHT_NONE;
  m.tweenSteps = 0;
  m.frameCount = 0;
  m.shadowBelowGround = source == SOURCE_BSE ? gPendingShadowBelowGround : 0.0f;
  // No pose has been applied yet (a cleared 0 would name frame 0).
  m.appliedFrame = -1;
  LoadSlotTexture(m, base);

  // A model that cannot be read, or has no faces or no vertices, gives its
  // slot back: nothing may reach a drawing loop with empty buffers.
  if (!ReadMesh(source, base, slot) || m.mesh.polygonCount <= 0 || m.mesh.vertexCount <= 0) {
    // Supplies a reason when the reader left none, as when it succeeds but the mesh is empty.
    if (gModelLoadError[0] == 0) std::snprintf(gModelLoadError, sizeof gModelLoadError, "%s: no polygons", file);
    FreeSlotContents(m);
    ShowMessageBox("Model file refused: %s", gModelLoadError);
    return -1;
  }
  m.cachedTilt1 = m.cachedHeading = m.cachedTilt2 = -1;
  m.cachedScale = -1.0f;
  m.dirty = 1;
  m.fromBse = source == SOURCE_BSE ? 1 : 0;
  // 251 characters, the four of ".BSE" and the terminator fill the 256 bytes exactly. The name
  // ends in .BSE whichever format was read.
  std::snprintf(m.fileName, sizeof m.fileName, "%.251s.BSE", base);
  // Both passes read vertices and polygons, so they can run only after ReadMesh has succeeded.
  ComputeFaceNormals(&m.mesh);
  ComputeVertexNormals(&m.mesh);
  return slot;
}

void ReleaseModelSlot(int32_t slot) {
  if (slot < 0 || slot >= MODEL_SLOTS) return;
  ModelSlot& m = gModelSlots[slot];
  // A slot already free is skipped, so a second release does not free its contents again.
  if (m.inUse != 0) FreeSlotContents(m);
  m.inUse = 0;
}

void ReleaseAllModels() {
  // Lets textures still queued for this frame drain before they go.
  const uint32_t start = OsGetTickCount();
  // Loops in case a sleep returns early. The unsigned difference survives a wrap of the tick
  // count: from 0xFFFFFFF0 to 0x10 is 32 ms.
  for (uint32_t now = start; now - start < kReleaseSettleMs; now = OsGetTickCount())
    OsSleep(kReleaseSettleMs - (now - start));
  ReleaseAllTextures();
  ResetFpuControlWord();
  BuildScreenHeadingTable();
  ClearEdgeTables();
  gCurrentCammo = -1;
  ReleaseShadowTextures();
  FreeSoftwareZBuffer();
  for (ModelSlot& m : gModelSlots) {
    if (m.inUse != 0) FreeSlotContents(m);
  }
  // These blocks are allocated apart from the slots, so freeing the slots does not reach them.
  ReleaseKeyframeBlocks();
  LoadAllCursors();
}

