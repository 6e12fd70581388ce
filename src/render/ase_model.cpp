// ASCII scene export files: the geometry objects of time 0 appended into one
// mesh, the face flags from the materials, and the mesh animation blocks as
// keyframes. A keyword counts wherever it stands in a line, and the rows are
// tested in a fixed order: several keywords hold others ("*MESH_FACENORMAL"
// holds "*MESH_FACE", "*BITMAP_FILTER" holds "*BITMAP"), which is why the
// ignore list comes first. The tables below are that order.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/angles.h"
#include "platform/files/files.h"
#include "platform/memory.h"
#include "platform/graphics/targa.h"
#include "render/model_records.h"
#include "render/model_slots.h"
#include "render/model_sources.h"
#include "render/source_text.h"
#include "render/texture_keys.h"

uint8_t gAseObjectCount;
char gAseObjectNames[ASE_MAX_OBJECTS][ASE_NAME_SIZE];
int32_t gAseObjectVertexBase[ASE_MAX_OBJECTS];
int32_t gAseObjectPolygonBase[ASE_MAX_OBJECTS];
int32_t gAseFrameCount;

namespace {

constexpr int32_t kLineSize = 255;  // ReadTextLine keeps 254 characters
constexpr int32_t kMaterials = 32;
// No model of this program comes near these; they keep every buffer size
// and index sum well inside 32 bits.
constexpr int32_t kMaxVertices = 1 << 18;
constexpr int32_t kMaxPolygons = 1 << 18;
constexpr int32_t kMaxTableEntries = 1 << 18;
constexpr uint64_t kMaxKeyframeValues = uint64_t{1} << 24;
constexpr float kCoordinateLimit = 1.0e6f;

// Lines that hold one of the keywords below without being it.
const char* const kIgnored[] = {
    "*MESH_FACE_LIST", "*MESH_FACENORMAL",  "*MESH_TVERTLIST",     "*MESH_TFACELIST",     "*MESH_VERTEX_LIST",
    "*MESH_VERTEXNORMAL", "*TM_SCALEAXIS",  "*TM_SCALEAXISANG",    "*SKIN_VERTEX_DATA",   "*BONE_LIST",
    "*BITMAP_",        "_BITMAP",           "*SKIN_DATA {",        "*MESH_CFACELIST",     "*PROP_MOTIONBLUR",
    "*PROP_CASTSHADOW", "*PROP_RECVSHADOW", "*TM_ANIMATION {",     "*CONTROL_POS_TRACK {", "*CONTROL_POS_SAMPLE",
    "*CONTROL_ROT_SAMPLE", "*CONTROL_ROT_TRACK", "*MATERIAL_REF",
};
constexpr int32_t kIgnoredCount = sizeof kIgnored / sizeof kIgnored[0];
static_assert(kIgnoredCount == 23);
// The animation fill pass ignores only the entries up to "*SKIN_DATA {".
constexpr int32_t kIgnoredInAnimation = 13;

bool Has(const char* line, const char* keyword) { return std::strstr(line, keyword) != nullptr; }

bool Ignored(const char* line, int32_t entries) {
  for (int32_t i = 0; i < entries; ++i)
    if (Has(line, kIgnored[i])) return true;
  return false;
}

bool IsBipName(const char* name) { return Has(name, "Bip") || Has(name, "BIP") || Has(name, "bip"); }

// R0(-1024) x R1(2048) x R2(-1024), then the caller's orientation.
struct VertexMap {
  Matrix3 turn;
  Matrix3 orientation;
  float scale;
  void Apply(float* x, float* y, float* z) const {
    *x *= scale;
    *y *= scale;
    *z *= scale;
    RotateVector(turn, x, y, z);
    RotateVector(orientation, x, y, z);
  }
};

VertexMap MakeVertexMap(float scale, const Matrix3& orientation) {
  VertexMap map{};
  Matrix3 factor;
  GetRotationMatrix(&map.turn, AXIS_X, -1024);
  GetRotationMatrix(&factor, AXIS_Y, 2048);
  MultiplyMatrixInPlace(&map.turn, factor);
  GetRotationMatrix(&factor, AXIS_Z, -1024);
  MultiplyMatrixInPlace(&map.turn, factor);
  map.orientation = orientation;
  map.scale = scale;
  return map;
}

bool SoundPoint(const float* p) {
  for (int32_t k = 0; k < 3; ++k)
    if (!std::isfinite(p[k]) || std::fabs(p[k]) >= kCoordinateLimit) return false;
  return true;
}

// The texture-vertex rule: v flipped, both brought into 0..1, and the exact
// edges moved half a texel in (0 by 0.99 of one) so that sampling stays on
// the texture. A size of 0 (no texture) leaves the edges alone.
void TextureVertex(float u, float v, int32_t width, int32_t height, float out[2]) {
  u = WrapAseCoordinate(u);
  v = WrapAseCoordinate(-v);
  if (width > 0) {
    if (u == 1.0f) u = 1.0f - 0.5f / static_cast<float>(width);
    else if (u == 0.0f) u = 0.99f / static_cast<float>(width);
  }
  if (height > 0) {
    if (v == 1.0f) v = 1.0f - 0.5f / static_cast<float>(height);
    else if (v == 0.0f) v = 0.99f / static_cast<float>(height);
  }
  out[0] = u;
  out[1] = v;
}

// A table of n entries of `width` floats read from the file ("*MESH_NUMTVERTEX",
// "*MESH_NUMCVERTEX"); replaced by the next count line.
struct FloatTable {
  float* values = nullptr;
  int32_t count = 0;
  int32_t width = 3;
  void Reset(int32_t n) {
    FreeMemory(values);
    count = 0;
    if (n <= 0 || n > kMaxTableEntries) return;
    values = static_cast<float*>(AllocateMemory(static_cast<uint32_t>(n * width) * 4));
    std::memset(values, 0, static_cast<size_t>(n) * static_cast<size_t>(width) * 4);
    count = n;
  }
  float* At(int32_t i) { return i >= 0 && i < count ? values + i * width : nullptr; }
  void Free() {
    FreeMemory(values);
    count = 0;
  }
};

template <typename T>
void Grow(T*& block, int32_t oldCount, int32_t newCount, int32_t per, int fill) {
  const size_t oldBytes = static_cast<size_t>(oldCount) * static_cast<size_t>(per) * sizeof(T);
  const size_t newBytes = static_cast<size_t>(newCount) * static_cast<size_t>(per) * sizeof(T);
  T* grown = static_cast<T*>(AllocateMemory(static_cast<uint32_t>(newBytes)));
  if (block != nullptr && oldBytes != 0) std::memcpy(grown, block, oldBytes);
  std::memset(reinterpret_cast<uint8_t*>(grown) + oldBytes, fill, newBytes - oldBytes);
  FreeMemory(block);
  block = grown;
}

struct Material {
  bool bitmap = false;
  int32_t transparency = 0;  // 0, 1 (translucent) or 2 (alpha)
  int32_t selfIllumination = 0;
};

// The scene reader's state for one file.
struct AseScene {
  AseScene(const char* n, char* e, int32_t size) : name(n), error(e), errorSize(size) {}
  const char* name;
  char* error;
  int32_t errorSize;
  bool refused = false;
  bool tablesOnly = false;  // the light pass of the animation reader: object names and bases only
  int32_t slot = -1;
  ModelSlot* s = nullptr;
  VertexMap map{};
  char directory[MODEL_NAME_SIZE] = "";
  Material materials[kMaterials];
  Material fileWide;
  int32_t submaterial = -1;
  bool anyBitmap = false;
  int32_t object = -1;
  bool insideObject = false;
  bool nameSeen = false;
  int32_t vertices = 0;  // the mesh's counts so far (also in the light pass)
  int32_t polygons = 0;
  int32_t line = 0;
  FloatTable colourVertices;
  FloatTable textureVertices;

  template <typename... A>
  bool Refuse(const char* format, A... values) {
    if (refused) return false;
    refused = true;
    char reason[200];
    // A reason without values is printed as it stands, a "%" in it included.
    if constexpr (sizeof...(values) == 0) std::snprintf(reason, sizeof reason, "%s", format);
    else std::snprintf(reason, sizeof reason, format, values...);
    if (error != nullptr && errorSize > 0)
      std::snprintf(error, static_cast<size_t>(errorSize), "%s: line %d: %s", name, line, reason);
    return false;
  }
  int32_t VertexBase() const { return object >= 0 && object < ASE_MAX_OBJECTS ? gAseObjectVertexBase[object] : 0; }
  int32_t PolygonBase() const {
    return object >= 0 && object < ASE_MAX_OBJECTS ? gAseObjectPolygonBase[object] : 0;
  }
  bool HasTexture() const { return s != nullptr && s->textures[0].pixels != nullptr; }
};

// The value after the first word as a transparency or self-illumination class.
void ReadClass(AseScene& a, const char* line, float above, bool transparency) {
  float t = 0.0f;
  if (ReadSourceFloats(line, &t, 1) != 1) return;
  int32_t c = -1;
  if (t > 0.5f) c = 2;
  else if (t > above && t <= 0.5f) c = 1;
  if (c < 0) return;
  Material* m = a.submaterial < 0 ? &a.fileWide : a.submaterial < kMaterials ? &a.materials[a.submaterial] : nullptr;
  if (m == nullptr) return;
  (transparency ? m->transparency : m->selfIllumination) = c;
}

void ReadBitmap(AseScene& a, const char* line) {
  if (a.submaterial >= 0 && a.submaterial < kMaterials) {
    a.materials[a.submaterial].bitmap = true;
    a.anyBitmap = true;
  }
  if (a.tablesOnly || a.HasTexture()) return;
  char quoted[MODEL_NAME_SIZE];
  if (!ReadQuotedName(line, quoted, sizeof quoted)) return;
  // The file's own folder holds the texture, whatever folder the scene named.
  const char* leaf = quoted;
  for (const char* p = quoted; *p != 0; ++p)
    if (*p == '\\' || *p == ':' || *p == '/') leaf = p + 1;
  char path[MODEL_NAME_SIZE * 2];
  std::snprintf(path, sizeof path, "%s%s", a.directory, leaf);
  if (std::strlen(path) >= MODEL_NAME_SIZE || TargaFileExists(path) == 0) return;
  ImageRecord& texture = a.s->textures[0];
  if (LoadModelTexture(path, &texture) != nullptr)
    a.s->textureKeys[0] = RegisterTextureKey(texture.pixels, static_cast<int32_t>(texture.width),
                                             static_cast<int32_t>(texture.height));
}

bool ReadCount(AseScene& a, const char* line, int32_t* n, int32_t total, int32_t limit, const char* what) {
  *n = 0;
  if (ReadSourceInts(line, n, 1) != 1 || *n <= 0) return false;
  if (*n > limit - total) return a.Refuse("a count of %d makes more than %d %s", *n, limit, what);
  return true;
}

bool GrowVertices(AseScene& a, const char* line) {
  int32_t n;
  if (!ReadCount(a, line, &n, a.vertices, kMaxVertices, "vertices")) return !a.refused;
  if (!a.tablesOnly) Grow(a.s->mesh.vertices, a.vertices, a.vertices + n, 3, 0);
  a.vertices += n;
  if (!a.tablesOnly) a.s->mesh.vertexCount = a.vertices;
  return true;
}

bool GrowPolygons(AseScene& a, const char* line) {
  int32_t n;
  if (!ReadCount(a, line, &n, a.polygons, kMaxPolygons, "faces")) return !a.refused;
  if (!a.tablesOnly) {
    MeshRecord& m = a.s->mesh;
    Grow(m.polygons, a.polygons, a.polygons + n, 1, 0);
    Grow(m.polygonFlags, a.polygons, a.polygons + n, 1, 0);
    Grow(m.uvs, a.polygons, a.polygons + n, MESH_UV_FLOATS, 0);
    Grow(m.colours, a.polygons, a.polygons + n, MESH_COLOUR_BYTES, 0xFF);
    m.polygonCount = a.polygons + n;
  }
  a.polygons += n;
  return true;
}

void ReadVertex(AseScene& a, const char* line) {
  int32_t i;
  float p[4];
  if (ReadSourceInts(line, &i, 1) != 1 || ReadSourceFloats(line, p, 4) != 4) return;
  const int64_t g = int64_t{a.VertexBase()} + i;
  if (i < 0 || g >= a.vertices || !SoundPoint(p + 1)) return;
  a.map.Apply(&p[1], &p[2], &p[3]);
  float* v = a.s->mesh.vertices + g * 3;
  v[0] = p[1];
  v[1] = p[2];
  v[2] = p[3];
}

// The integer after the n-th ':' of the line.
bool IntAfterColon(const char* line, int32_t n, int32_t* out) {
  const char* p = line;
  for (int32_t k = 0; k < n; ++k) {
    p = std::strchr(p, ':');
    if (p == nullptr) return false;
    ++p;
  }
  return ReadIntAt(p, out);
}

uint32_t FaceFlags(const AseScene& a, int32_t m) {
  uint32_t flags = 0;
  if ((a.materials[m].bitmap || !a.anyBitmap) && a.HasTexture()) flags |= MESH_TEXTURED;
  const Material& c = a.submaterial >= 0 ? a.materials[m] : a.fileWide;
  if (c.transparency == 1) flags |= MESH_TRANSLUCENT;
  if (c.transparency == 2) flags |= MESH_ALPHA;
  if (c.selfIllumination != 0) flags |= MESH_SELF_LIT;
  return flags;
}

void ReadFace(AseScene& a, const char* line) {
  int32_t f, corner[3];
  if (ReadSourceInts(line, &f, 1) != 1) return;
  for (int32_t k = 0; k < 3; ++k)
    if (!IntAfterColon(line, k + 2, &corner[k])) return;
  const int64_t face = int64_t{a.PolygonBase()} + f;
  if (f < 0 || face >= a.polygons) return;
  int64_t vertex[3];
  for (int32_t k = 0; k < 3; ++k) {
    vertex[k] = int64_t{a.VertexBase()} + corner[k];
    if (corner[k] < 0 || vertex[k] >= a.vertices) return;
  }
  MeshRecord& mesh = a.s->mesh;
  int32_t material = 0;
  uint32_t flags = 0;
  if (const char* id = std::strstr(line, "*MESH_MTLID")) {
    if (ReadSourceInts(id, &material, 1) != 1 || material < 0 || material >= kMaterials) material = 0;
    flags = FaceFlags(a, material);
    if ((flags & MESH_TEXTURED) != 0) {
      mesh.texturePixels = a.s->textures[0].pixels;
      mesh.textureWidth = static_cast<int32_t>(a.s->textures[0].width);
      mesh.textureHeight = static_cast<int32_t>(a.s->textures[0].height);
    }
  }
  mesh.polygonFlags[face] = flags;
  mesh.polygons[face] = MeshPolygon{{static_cast<int32_t>(vertex[0] * 3), static_cast<int32_t>(vertex[1] * 3),
                                     static_cast<int32_t>(vertex[2] * 3)},
                                    material, a.slot, static_cast<int32_t>(face), -1, 0};
}

uint8_t ColourByte(float c) {
  const float v = 255.0f * c;
  if (!(v > 0.0f)) return 0;  // NaN too
  return v >= 255.0f ? 255 : static_cast<uint8_t>(v);
}

void ReadColourVertex(AseScene& a, const char* line) {
  int32_t i;
  float p[4];
  if (ReadSourceInts(line, &i, 1) != 1 || ReadSourceFloats(line, p, 4) != 4) return;
  if (float* c = a.colourVertices.At(i)) std::memcpy(c, p + 1, 12);
}

void ReadColourFace(AseScene& a, const char* line) {
  int32_t v[4];
  if (ReadSourceInts(line, v, 4) != 4) return;
  const int64_t face = int64_t{a.PolygonBase()} + v[0];
  if (v[0] < 0 || face >= a.polygons) return;
  const float* c[3] = {a.colourVertices.At(v[1]), a.colourVertices.At(v[2]), a.colourVertices.At(v[3])};
  if (c[0] == nullptr || c[1] == nullptr || c[2] == nullptr) return;
  uint8_t* out = a.s->mesh.colours + face * MESH_COLOUR_BYTES;
  for (int32_t k = 0; k < 3; ++k)
    for (int32_t j = 0; j < 3; ++j) out[k * 3 + j] = ColourByte(c[k][j]);
}

void ReadTextureVertex(FloatTable& table, const char* line, const ImageRecord& texture) {
  int32_t i;
  float p[4];
  if (ReadSourceInts(line, &i, 1) != 1 || ReadSourceFloats(line, p, 4) != 4) return;
  float* t = table.At(i);
  if (t == nullptr || !std::isfinite(p[1]) || !std::isfinite(p[2])) return;
  TextureVertex(p[1], p[2], static_cast<int32_t>(texture.width), static_cast<int32_t>(texture.height), t);
  t[2] = p[3];
}

// The UVs of face `face` (already offset, below polygonCount) from texture
// vertices a, b, c of the table; false when one is outside it.
bool TextureFace(FloatTable& table, const int32_t* corners, float* uvs) {
  const float* t[3] = {table.At(corners[0]), table.At(corners[1]), table.At(corners[2])};
  if (t[0] == nullptr || t[1] == nullptr || t[2] == nullptr) return false;
  for (int32_t k = 0; k < 3; ++k) {
    uvs[k * 2] = t[k][0];
    uvs[k * 2 + 1] = t[k][1];
  }
  return true;
}

void ReadTextureFace(AseScene& a, const char* line) {
  int32_t v[4];
  if (ReadSourceInts(line, v, 4) != 4) return;
  const int64_t face = int64_t{a.PolygonBase()} + v[0];
  if (v[0] < 0 || face >= a.polygons) return;
  TextureFace(a.textureVertices, v + 1, a.s->mesh.uvs + face * MESH_UV_FLOATS);
}

void BeginObject(AseScene& a) {
  ++a.object;
  // Objects past the table cannot be found again by the animation reader;
  // they are not read.
  a.insideObject = a.object < ASE_MAX_OBJECTS;
  a.nameSeen = false;
  if (a.insideObject) {
    gAseObjectNames[a.object][0] = 0;
    gAseObjectVertexBase[a.object] = a.vertices;
    gAseObjectPolygonBase[a.object] = a.polygons;
  }
}

void ReadNodeName(AseScene& a, const char* line) {
  char name[ASE_NAME_SIZE];
  ReadQuotedName(line, name, sizeof name);
  if (IsBipName(name)) {
    a.insideObject = false;
    return;
  }
  a.nameSeen = true;
  std::memcpy(gAseObjectNames[a.object], name, sizeof name);
  gAseObjectVertexBase[a.object] = a.vertices;
  gAseObjectPolygonBase[a.object] = a.polygons;
}

bool ReadMeshLine(AseScene& a, const char* line) {
  if (Has(line, "*MESH_NUMVERTEX")) return GrowVertices(a, line);
  if (Has(line, "*MESH_NUMFACES")) return GrowPolygons(a, line);
  if (a.tablesOnly) return true;
  if (Has(line, "*MESH_VERTEX")) {
    ReadVertex(a, line);
  } else if (Has(line, "*MESH_FACE")) {
    ReadFace(a, line);
  } else if (Has(line, "*MESH_NUMCVERTEX")) {
    int32_t n = 0;
    ReadSourceInts(line, &n, 1);
    a.colourVertices.Reset(n);
  } else if (Has(line, "*MESH_VERTCOL")) {
    ReadColourVertex(a, line);
  } else if (Has(line, "*MESH_CFACE")) {
    ReadColourFace(a, line);
  } else if (!a.HasTexture()) {
    return true;
  } else if (Has(line, "*MESH_NUMTVERTEX")) {
    int32_t n = 0;
    ReadSourceInts(line, &n, 1);
    a.textureVertices.Reset(n);
  } else if (Has(line, "*MESH_TVERT")) {
    ReadTextureVertex(a.textureVertices, line, a.s->textures[0]);
  } else if (Has(line, "*MESH_TFACE")) {
    ReadTextureFace(a, line);
  }
  return true;
}

bool ReadSceneLine(AseScene& a, const char* line) {
  if (Ignored(line, kIgnoredCount)) return true;
  if (Has(line, "*SUBMATERIAL")) {
    ReadSourceInts(line, &a.submaterial, 1);
  } else if (Has(line, "*BITMAP")) {
    ReadBitmap(a, line);
  } else if (Has(line, "*MATERIAL_TRANSPARENCY")) {
    ReadClass(a, line, 0.25f, true);
  } else if (Has(line, "*MATERIAL_SELFILLUM")) {
    ReadClass(a, line, 0.0f, false);
  } else if (Has(line, "*MESH_ANIMATION {")) {
    a.insideObject = false;
    a.nameSeen = false;
  } else if (Has(line, "*GEOMOBJECT {")) {
    BeginObject(a);
  } else if (a.insideObject && !a.nameSeen && Has(line, "*NODE_NAME")) {
    ReadNodeName(a, line);
  } else if (a.insideObject && a.nameSeen && Has(line, "*TIMEVALUE")) {
    // Only the mesh of time 0 is read.
    int32_t t = 0;
    if (ReadSourceInts(line, &t, 1) == 1 && t != 0) a.insideObject = false;
  } else if (a.insideObject) {
    return ReadMeshLine(a, line);
  }
  return true;
}

void RememberDirectory(AseScene& a, const char* name) {
  size_t end = 0;
  for (size_t i = 0; name[i] != 0 && i < sizeof a.directory - 1; ++i)
    if (name[i] == '\\' || name[i] == ':' || name[i] == '/') end = i + 1;
  std::memcpy(a.directory, name, end);
  a.directory[end] = 0;
}

// Reads the scene's lines into the slot (or, tablesOnly, only the object
// tables). False when the file is refused.
bool ReadScene(AseScene& a, FILE* file) {
  gAseObjectCount = 1;
  gAseObjectVertexBase[0] = gAseObjectPolygonBase[0] = 0;
  gAseObjectNames[0][0] = 0;
  char line[kLineSize];
  bool ok = true;
  while (ok && ReadTextLine(line, sizeof line, file) != nullptr) {
    ++a.line;
    ok = ReadSceneLine(a, line);
  }
  const int32_t objects = a.object + 1;
  gAseObjectCount = static_cast<uint8_t>(objects < 1 ? 1 : objects > ASE_MAX_OBJECTS ? ASE_MAX_OBJECTS : objects);
  a.colourVertices.Free();
  a.textureVertices.Free();
  return ok;
}

// The object whose recorded name is exactly name, or -1 (a skipped Bip
// object, or one the scene does not hold).
int32_t FindObject(const char* name) {
  for (int32_t i = 0; i < gAseObjectCount; ++i)
    if (gAseObjectNames[i][0] != 0 && std::strcmp(gAseObjectNames[i], name) == 0) return i;
  return -1;
}

// The animation reader's walk over the file, shared by both passes.
struct AnimationPass {
  float* keys = nullptr;  // null: the counting pass
  float* uvs = nullptr;
  int32_t vertexCount = 0;
  int32_t polygonCount = 0;
  int32_t maxFrames = 0;
  VertexMap map{};
  const ImageRecord* texture = nullptr;
  int32_t object = -1;
  int32_t block = -1;
  int32_t frame = -1;
  FloatTable localVertices;
  FloatTable textureVertices;
};

void StartFrame(AnimationPass& p) {
  ++p.frame;
  if (p.keys != nullptr && p.block == 0 && p.frame > 0) {
    const size_t stride = static_cast<size_t>(p.vertexCount) * 3;
    std::memcpy(p.keys + stride * static_cast<size_t>(p.frame), p.keys + stride * static_cast<size_t>(p.frame - 1),
                stride * sizeof(float));
  }
  if (gAseFrameCount < p.frame + 1) gAseFrameCount = p.frame + 1;
}

void FillLine(AnimationPass& p, const char* line) {
  if (Has(line, "*MESH_NUMVERTEX")) {
    int32_t n = 0;
    ReadSourceInts(line, &n, 1);
    p.localVertices.Reset(n);
  } else if (Has(line, "*MESH_VERTEX")) {
    int32_t i;
    float v[4];
    if (ReadSourceInts(line, &i, 1) != 1 || ReadSourceFloats(line, v, 4) != 4) return;
    const int64_t g = int64_t{gAseObjectVertexBase[p.object]} + i;
    if (p.localVertices.At(i) == nullptr || g >= p.vertexCount || !SoundPoint(v + 1)) return;
    p.map.Apply(&v[1], &v[2], &v[3]);
    float* out = p.keys + (static_cast<size_t>(p.frame) * static_cast<size_t>(p.vertexCount) + static_cast<size_t>(g)) * 3;
    std::memcpy(out, v + 1, 12);
  } else if (Has(line, "*MESH_NUMTVERTEX")) {
    int32_t n = 0;
    ReadSourceInts(line, &n, 1);
    p.textureVertices.Reset(n);
  } else if (Has(line, "*MESH_TVERT")) {
    ReadTextureVertex(p.textureVertices, line, *p.texture);
  } else if (Has(line, "*MESH_TFACE")) {
    int32_t v[4];
    if (ReadSourceInts(line, v, 4) != 4) return;
    const int64_t face = int64_t{gAseObjectPolygonBase[p.object]} + v[0];
    if (v[0] < 0 || face >= p.polygonCount) return;
    TextureFace(p.textureVertices, v + 1,
                p.uvs + (static_cast<size_t>(p.frame) * static_cast<size_t>(p.polygonCount) + static_cast<size_t>(face)) *
                            MESH_UV_FLOATS);
  }
}

// One "*MESH_ANIMATION {" block, its opening line already read. Braces are
// counted on every line, ignored ones included, so that the lists inside a
// frame ("*MESH_VERTEX_LIST {") close where they open.
void ReadAnimationBlock(AnimationPass& p, FILE* file, bool known) {
  ++p.block;
  p.frame = -1;
  int32_t depth = 1;
  char line[kLineSize];
  while (depth > 0 && p.frame < p.maxFrames && ReadTextLine(line, sizeof line, file) != nullptr) {
    if (std::strchr(line, '{') != nullptr) ++depth;
    else if (std::strchr(line, '}') != nullptr) --depth;
    if (!known) continue;
    if (p.keys == nullptr) {
      if (Ignored(line, kIgnoredCount) || Has(line, "*MESH_FACE")) continue;
      if (Has(line, "*TIMEVALUE")) {
        if (p.frame + 1 >= p.maxFrames) break;
        StartFrame(p);
      }
      continue;
    }
    if (Ignored(line, kIgnoredInAnimation)) continue;
    if (Has(line, "*TIMEVALUE")) {
      if (p.frame + 1 >= p.maxFrames) break;
      StartFrame(p);
    } else if (p.frame >= 0) {
      FillLine(p, line);
    }
  }
}

void RunAnimationPass(AnimationPass& p, FILE* file) {
  char line[kLineSize];
  while (ReadTextLine(line, sizeof line, file) != nullptr) {
    if (Ignored(line, kIgnoredCount) || Has(line, "*MESH_FACE")) continue;
    if (Has(line, "*NODE_NAME")) {
      char name[ASE_NAME_SIZE];
      ReadQuotedName(line, name, sizeof name);
      p.object = FindObject(name);
    } else if (Has(line, "*MESH_ANIMATION {")) {
      // The block of an object the mesh does not hold (a Bip skeleton, a
      // name not met) is walked over: it would otherwise land on object 0.
      ReadAnimationBlock(p, file, p.object >= 0);
    }
  }
  p.localVertices.Free();
  p.textureVertices.Free();
}

}  // namespace

int32_t ReadAseMesh(const char* name, int32_t slot, float scale, const Matrix3& orientation, char* error,
                    int32_t errorSize) {
  if (error != nullptr && errorSize > 0) error[0] = 0;
  if (slot < 0 || slot >= MODEL_SLOTS) return 0;
  AseScene a{name, error, errorSize};
  a.slot = slot;
  a.s = &gModelSlots[slot];
  a.map = MakeVertexMap(scale, orientation);
  RememberDirectory(a, name);
  MeshRecord& mesh = a.s->mesh;
  mesh.vertexCount = mesh.polygonCount = 0;
  FILE* file = OpenDataFile(name, "rb");
  if (file == nullptr) return a.Refuse("missing");
  const bool ok = ReadScene(a, file);
  CloseDataFile(file);
  if (ok && mesh.polygonCount > 0 && mesh.vertexCount > 0) return 1;
  if (ok) a.Refuse("no %s", mesh.vertexCount > 0 ? "faces (*MESH_NUMFACES)" : "vertices (*MESH_NUMVERTEX)");
  FreeMeshBuffers(&mesh);
  mesh.polygonCount = mesh.vertexCount = 0;
  return 0;
}

void ReadAseAnimation(const char* name, float* keyframes, int32_t vertexCount, float scale, int32_t maxFrames,
                      int32_t polygonCount, float** animatedUvs, int32_t slot) {
  gAseFrameCount = 0;
  if (name == nullptr || vertexCount <= 0 || maxFrames <= 0) return;
  // The object tables come from this file, whatever scene was read last.
  {
    FILE* file = OpenDataFile(name, "rb");
    if (file == nullptr) return;
    AseScene a{name, nullptr, 0};
    a.tablesOnly = true;
    const bool ok = ReadScene(a, file);
    CloseDataFile(file);
    if (!ok) return;
  }
  Matrix3 orientation, factor;
  GetRotationMatrix(&orientation, AXIS_X, 1024);
  GetRotationMatrix(&factor, AXIS_Y, -1024);
  MultiplyMatrixInPlace(&orientation, factor);
  AnimationPass p;
  p.vertexCount = vertexCount;
  p.polygonCount = polygonCount > 0 ? polygonCount : 0;
  // No more frames than a buffer the caller can make.
  uint64_t fit = kMaxKeyframeValues / (uint64_t{static_cast<uint32_t>(vertexCount)} * 3);
  if (p.polygonCount > 0) {
    const uint64_t uvFit = kMaxKeyframeValues / (uint64_t{static_cast<uint32_t>(p.polygonCount)} * MESH_UV_FLOATS);
    if (uvFit < fit) fit = uvFit;
  }
  p.maxFrames = static_cast<uint64_t>(maxFrames) < fit ? maxFrames : static_cast<int32_t>(fit);
  if (p.maxFrames <= 0) return;
  p.map = MakeVertexMap(scale, orientation);
  static const ImageRecord kNoTexture{};
  p.texture = slot >= 0 && slot < MODEL_SLOTS ? &gModelSlots[slot].textures[0] : &kNoTexture;

  FILE* file = OpenDataFile(name, "rb");
  if (file == nullptr) return;
  RunAnimationPass(p, file);
  CloseDataFile(file);
  if (keyframes == nullptr || gAseFrameCount == 0) return;

  // Frames and vertices no block writes stay zero.
  const int32_t frames = gAseFrameCount;
  std::memset(keyframes, 0, static_cast<size_t>(p.maxFrames) * static_cast<size_t>(vertexCount) * 12);
  if (animatedUvs != nullptr) {
    FreeMemory(*animatedUvs);
    if (p.polygonCount > 0) {
      // As many UV frames as the keyframe buffer holds, so a pose of any of
      // its frames finds its UVs.
      const size_t bytes = static_cast<size_t>(p.maxFrames) * static_cast<size_t>(p.polygonCount) * MESH_UV_FLOATS * 4;
      *animatedUvs = static_cast<float*>(AllocateMemory(static_cast<uint32_t>(bytes)));
      std::memset(*animatedUvs, 0, bytes);
    }
  }
  p.keys = keyframes;
  p.uvs = animatedUvs != nullptr ? *animatedUvs : nullptr;
  p.object = -1;
  p.block = -1;
  gAseFrameCount = 0;
  file = OpenDataFile(name, "rb");
  if (file == nullptr) return;
  if (p.uvs == nullptr) p.polygonCount = 0;  // no UVs to fill
  RunAnimationPass(p, file);
  CloseDataFile(file);
  if (gAseFrameCount < frames) gAseFrameCount = frames;
}
