#include "render/kmd_model.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/angles.h"
#include "platform/files/byte_cursor.h"
#include "platform/files/files.h"
#include "platform/memory.h"
#include "platform/program_exit.h"
#include "platform/graphics/targa.h"
#include "render/model_frames.h"
#include "render/model_lines.h"
#include "render/model_slots.h"
#include "render/model_sources.h"
#include "render/texture_keys.h"

namespace {

constexpr float kCoordinateLimit = 1.0e6f;
constexpr uint8_t kTexturedFrom = 0xFC;

template <typename... A>
int32_t Refuse(char* error, int32_t errorSize, const char* name, const char* format, A... values) {
  char reason[200];
  // A reason without values is printed as it stands, a "%" in it included.
  if constexpr (sizeof...(values) == 0) std::snprintf(reason, sizeof reason, "%s", format);
  else std::snprintf(reason, sizeof reason, format, values...);
  if (error != nullptr && errorSize > 0) std::snprintf(error, static_cast<size_t>(errorSize), "%s: %s", name, reason);
  return 0;
}

void SwapVertices(PolygonRecord& p, int32_t a, int32_t b) {
  std::swap(p.worldX[a], p.worldX[b]);
  std::swap(p.worldY[a], p.worldY[b]);
  std::swap(p.worldZ[a], p.worldZ[b]);
  std::swap(p.u[a], p.u[b]);
  std::swap(p.v[a], p.v[b]);
}

bool Sound(float f) { return std::isfinite(f) && std::fabs(f) < kCoordinateLimit; }

// The slot a level-0 load uses: the first that is free or already holds
// this file at this scale. A free slot before a match loads a second copy
// (there is no reference count; the first release frees a shared slot, which
// is harmless at the end of a mission when all go). *shared says which.
int32_t ChooseSlot(const char* fileName, float scale, bool* shared) {
  for (int32_t slot = 0; slot < MODEL_SLOTS; ++slot) {
    const ModelSlot& m = gModelSlots[slot];
    if (m.inUse == 0) {
      *shared = false;
      return slot;
    }
    if (std::strcmp(m.fileName, fileName) == 0 && m.scale == scale) {
      *shared = true;
      return slot;
    }
  }
  return -1;
}

// base.BMP, else base.TGA; false when neither is there.
bool FindTexture(const char* base, char* out, size_t size) {
  std::snprintf(out, size, "%.*s.BMP", MODEL_NAME_SIZE, base);
  if (GetDataFileSize(out) != 0) return true;
  std::snprintf(out, size, "%.*s.TGA", MODEL_NAME_SIZE, base);
  return TargaFileExists(out) != 0;
}

void TransformPolygons(LegacyPolygonList& list, float scale, uint32_t key) {
  Matrix3 m, factor;
  GetRotationMatrix(&m, AXIS_Y, 1024);
  GetRotationMatrix(&factor, AXIS_Z, 1024);
  MultiplyMatrixInPlace(&m, factor);
  for (uint32_t i = 0; i < list.count; ++i) {
    PolygonRecord& p = list.polygons[i];
    for (int32_t k = 0; k < POLY_MAX_VERTICES; ++k) {
      RotateVector(m, &p.worldX[k], &p.worldY[k], &p.worldZ[k]);
      p.worldX[k] *= scale;
      p.worldY[k] *= scale;
      p.worldZ[k] *= scale;
    }
    p.textureKey = key;
    float n[3];
    ComputePolygonPlane(p, n);
    // Vertex 3 holds the plane normal from here on, whatever the vertex
    // count says: only vertices 0..2 are ever read as positions.
    p.worldX[3] = -256.0f * n[0];
    p.worldY[3] = -256.0f * n[1];
    p.worldZ[3] = 256.0f * n[2];
  }
}

// Unshared triangles from vertices 0..2 of each record, for RenderModel.
void BuildMesh(ModelSlot& s, int32_t slot, const LegacyPolygonList& list, const ImageRecord& texture) {
  MeshRecord& mesh = s.mesh;
  const uint32_t n = list.count;
  mesh.polygonCount = static_cast<int32_t>(n);
  mesh.vertexCount = static_cast<int32_t>(n * 3);
  mesh.vertices = static_cast<float*>(AllocateMemory(n * 9 * 4));
  mesh.polygons = static_cast<MeshPolygon*>(AllocateMemory(n * sizeof(MeshPolygon)));
  mesh.colours = static_cast<uint8_t*>(AllocateMemory(n * MESH_COLOUR_BYTES));
  mesh.uvs = static_cast<float*>(AllocateMemory(n * MESH_UV_FLOATS * 4));
  mesh.polygonFlags = static_cast<uint32_t*>(AllocateMemory(n * 4));
  std::memset(mesh.colours, 0xFF, n * MESH_COLOUR_BYTES);
  std::memset(mesh.uvs, 0, n * MESH_UV_FLOATS * 4);
  // A texture that failed to load (or is too small to span) leaves every
  // face untextured: the texel division needs width and height above 1.
  const bool texture_ok = texture.pixels != nullptr && texture.width > 1 && texture.height > 1;
  for (uint32_t r = 0; r < n; ++r) {
    const PolygonRecord& p = list.polygons[r];
    for (int32_t k = 0; k < 3; ++k) {
      mesh.vertices[r * 9 + k * 3] = p.worldX[k];
      mesh.vertices[r * 9 + k * 3 + 1] = p.worldY[k];
      mesh.vertices[r * 9 + k * 3 + 2] = p.worldZ[k];
    }
    const int32_t first = static_cast<int32_t>(r * 9);
    mesh.polygons[r] = MeshPolygon{{first, first + 3, first + 6}, 0, slot, static_cast<int32_t>(r), -1, 0};
    mesh.polygonFlags[r] = 0;
    if (p.textured >= kTexturedFrom && texture_ok) {
      mesh.polygonFlags[r] = MESH_TEXTURED;
      const float w = static_cast<float>(texture.width - 1), h = static_cast<float>(texture.height - 1);
      for (int32_t k = 0; k < 3; ++k) {
        mesh.uvs[r * MESH_UV_FLOATS + k * 2] = static_cast<float>(p.u[k]) / w;
        mesh.uvs[r * MESH_UV_FLOATS + k * 2 + 1] = static_cast<float>(p.v[k]) / h;
      }
      mesh.texturePixels = texture.pixels;
      mesh.textureWidth = static_cast<int32_t>(texture.width);
      mesh.textureHeight = static_cast<int32_t>(texture.height);
    }
  }
}

}  // namespace

void MirrorLegacyPolygons(LegacyPolygonList* list) {
  if (list == nullptr || list->polygons == nullptr) return;
  for (uint32_t i = 0; i < list->count; ++i) {
    PolygonRecord& p = list->polygons[i];
    const int32_t c = p.countAndStep & POLY_VERTEX_COUNT_MASK;
    // The arrays hold four vertices; a count above that mirrors none.
    if (c > POLY_MAX_VERTICES) continue;
    for (int32_t k = 0; k < c; ++k) p.worldX[k] = -p.worldX[k];
    if (c == 3) {
      SwapVertices(p, 0, 2);
    } else if (c == 4) {
      SwapVertices(p, 0, 1);
      SwapVertices(p, 2, 3);
    }
  }
}

void ComputePolygonPlane(const PolygonRecord& p, float n[3]) {
  const float e1x = p.worldX[1] - p.worldX[0], e1y = p.worldY[1] - p.worldY[0], e1z = p.worldZ[1] - p.worldZ[0];
  const float e2x = p.worldX[2] - p.worldX[0], e2y = p.worldY[2] - p.worldY[0], e2z = p.worldZ[2] - p.worldZ[0];
  const float x = e1y * e2z - e1z * e2y, y = e1z * e2x - e1x * e2z, z = e1x * e2y - e1y * e2x;
  const float length = std::sqrt(x * x + y * y + z * z);
  // Corners on a line have no plane; a zero normal keeps every later sum finite.
  if (!(length > 0.0f) || !std::isfinite(length)) {
    n[0] = n[1] = n[2] = 0.0f;
    return;
  }
  n[0] = x / length;
  n[1] = y / length;
  n[2] = z / length;
}

int32_t ParseKmdPolygons(const uint8_t* bytes, uint32_t size, const char* name, LegacyPolygonList* list,
                         char* error, int32_t errorSize) {
  list->count = 0;
  list->polygons = nullptr;
  ByteCursor in(bytes, size);
  const uint32_t n = in.U32();
  if (in.Failed()) return Refuse(error, errorSize, name, "the file holds %u bytes, no polygon count", size);
  if (n == 0) return Refuse(error, errorSize, name, "polygon count 0");
  if (uint64_t{KMD_HEADER_SIZE} + uint64_t{n} * KMD_RECORD_SIZE > size)
    return Refuse(error, errorSize, name, "polygon count %u needs %llu bytes, the file holds %u", n,
                  static_cast<unsigned long long>(uint64_t{KMD_HEADER_SIZE} + uint64_t{n} * KMD_RECORD_SIZE), size);
  // Every record is checked before anything is allocated.
  for (uint32_t i = 0; i < n; ++i) {
    ByteCursor r = in.Ahead(KMD_RECORD_SIZE);
    in.Skip(KMD_RECORD_SIZE);
    const int32_t c = r.U8() & POLY_VERTEX_COUNT_MASK;
    if (c != 3 && c != 4) return Refuse(error, errorSize, name, "polygon %u has %d vertices, not 3 or 4", i, c);
    r.Seek(68);
    for (int32_t k = 0; k < 12; ++k) {
      const float f = r.F32();
      if (!Sound(f))
        return Refuse(error, errorSize, name, "polygon %u coordinate %d is %g", i, k, static_cast<double>(f));
    }
  }
  list->polygons = static_cast<PolygonRecord*>(AllocateMemory(n * static_cast<uint32_t>(sizeof(PolygonRecord))));
  std::memset(list->polygons, 0, n * sizeof(PolygonRecord));
  list->count = n;
  in.Seek(KMD_HEADER_SIZE);
  for (uint32_t i = 0; i < n; ++i) {
    ByteCursor r = in.Ahead(KMD_RECORD_SIZE);
    in.Skip(KMD_RECORD_SIZE);
    PolygonRecord& p = list->polygons[i];
    p.countAndStep = r.U8();
    p.textured = r.U8();
    r.Seek(50);
    for (int32_t& u : p.u) u = r.I16();
    for (int32_t& v : p.v) v = r.I16();
    r.Seek(68);
    for (float& x : p.worldX) x = r.F32();
    for (float& y : p.worldY) y = r.F32();
    for (float& z : p.worldZ) z = r.F32();
    p.textureWidth = r.U16();
    p.textureHeight = r.U16();
    p.textureRowLength = r.U16();
    r.U16();
    p.textureKey = 0;  // the stored value was a pointer of the machine that wrote the file
  }
  return 1;
}

int32_t LoadLegacyModel(const char* name, float scale, int32_t level, int32_t slot) {
  gModelLoadError[0] = 0;
  if (name == nullptr || level < 0 || level >= KMD_DETAIL_LEVELS) return -1;
  const float s = scale * MODEL_SCALE_FACTOR;
  char base[MODEL_NAME_SIZE + 1];
  ModelBaseName(name, base, sizeof base);
  char texture[MODEL_NAME_SIZE + 8];
  if (!FindTexture(base, texture, sizeof texture)) return -1;
  char fileName[MODEL_NAME_SIZE];
  std::snprintf(fileName, sizeof fileName, "%.251s.KMD", base);

  if (level == 0) {
    bool shared = false;
    slot = ChooseSlot(fileName, s, &shared);
    if (slot < 0 || shared) return slot;
  } else if (slot < 0 || slot >= MODEL_SLOTS || gModelSlots[slot].inUse == 0) {
    // A detail level joins the model already in its slot; a slot that holds none is refused.
    return -1;
  }

  LegacyPolygonList list{};
  uint32_t size = 0;
  uint8_t* bytes = ReadWholeFileAllocated(fileName, &size);
  const int32_t ok = bytes != nullptr &&
                     ParseKmdPolygons(bytes, size, fileName, &list, gModelLoadError, sizeof gModelLoadError);
  FreeMemory(bytes);
  if (ok == 0) {
    if (gModelLoadError[0] == 0)
      std::snprintf(gModelLoadError, sizeof gModelLoadError, "%.200s: %s", fileName, size ? "cannot be read" : "missing");
    ShowMessageBox("Model file refused: %s", gModelLoadError);
    return -1;
  }

  ModelSlot& m = gModelSlots[slot];
  if (level == 0) {
    std::memset(&m, 0, sizeof m);
    m.frameCount = 0;
    m.tweenSteps = 0;
    m.shadowBelowGround = gPendingShadowBelowGround;
    m.appliedFrame = -1;
  } else {
    // A finer or coarser level replaces only its own list and texture: the
    // model's mesh and its level 0 stay as they were loaded.
    FreeMemory(m.detailLists[level].polygons);
    m.detailLists[level].count = 0;
    FreeMemory(m.textures[level].pixels);
    ReleaseTextureKey(m.textureKeys[level]);
    m.textureKeys[level] = 0;
    m.textures[level] = ImageRecord{};
  }
  MirrorLegacyPolygons(&list);
  m.detailLists[level] = list;
  if (level == 0) {
    std::snprintf(m.fileName, sizeof m.fileName, "%s", fileName);
    m.scale = s;
  }
  m.inUse = 1;
  ImageRecord& image = m.textures[level];
  if (LoadModelTexture(texture, &image) != nullptr)
    m.textureKeys[level] = RegisterTextureKey(image.pixels, static_cast<int32_t>(image.width),
                                              static_cast<int32_t>(image.height));
  TransformPolygons(m.detailLists[level], s, m.textureKeys[level]);
  m.cachedTilt1 = m.cachedHeading = m.cachedTilt2 = -1;
  m.cachedScale = -1.0f;
  m.dirty = 1;
  if (level == 0) {
    gDepthBucketsDirty = 1;
    BuildMesh(m, slot, m.detailLists[0], image);
    ComputeFaceNormals(&m.mesh);
    ComputeVertexNormals(&m.mesh);
  }
  return slot;
}
