// LightWave object files (an IFF FORM of type LWOB, big-endian) and the .uv
// text file beside them that says how the model texture lies on each polygon.
// Only PNTS and POLS are taken; every other chunk is skipped.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files/byte_cursor.h"
#include "platform/files/files.h"
#include "platform/memory.h"
#include "render/model_records.h"
#include "render/model_slots.h"
#include "render/model_sources.h"
#include "render/source_text.h"

namespace {

// Turns a LightWave file into the mesh of one model slot. ReadLightwaveMesh loads the bytes,
// ReadChunks sends points and polygons to their readers in whatever order they come and then
// checks the indices, and ReadUvFile adds texture coordinates and flags. The readers write
// straight into the slot's mesh, so a refusal part way is followed by freeing its buffers. The
// slot's texture 0 must be loaded beforehand, or no polygon is marked textured. Corner order is
// reversed between file and mesh, and each step that matches the two has to allow for it.
constexpr int32_t kMaxPolygons = 2047;
constexpr int32_t kUvLineSize = 256;
constexpr float kCoordinateLimit = 1.0e6f;

// The cursor reads little-endian, so the bytes 00 00 00 0C arrive as 0x0C000000 and the swap makes
// them 12.
uint32_t BigU32(ByteCursor& in) { return __builtin_bswap32(in.U32()); }

uint16_t BigU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// Assembles the bits by shifts, so neither alignment nor the machine's byte order matters: 3F 80
// 00 00 gives 1.0.
float BigF32(const uint8_t* p) {
  const uint32_t bits = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                        static_cast<uint32_t>(p[2]) << 8 | p[3];
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

struct LwobReader {
  const char* name;
  char* error;
  int32_t errorSize;
  bool refused = false;

  template <typename... A>
  bool Refuse(const char* format, A... values) {
    // The first refusal keeps its text; later ones change nothing. The result is false in every
    // case, so a reader can return the call directly.
    if (refused) return false;
    refused = true;
    char reason[200];
    // A reason without values is printed as it stands, a "%" in it included.
    if constexpr (sizeof...(values) == 0) std::snprintf(reason, sizeof reason, "%s", format);
    else std::snprintf(reason, sizeof reason, format, values...);
    if (error != nullptr && errorSize > 0) std::snprintf(error, static_cast<size_t>(errorSize), "%s: %s", name, reason);
    return false;
  }
};

void PrintableTag(const uint8_t* tag, char out[5]) {
  // Bytes outside printable ASCII become '?', which keeps a damaged tag from putting control
  // characters into the message.
  for (int32_t i = 0; i < 4; ++i) out[i] = tag[i] >= 32 && tag[i] <= 126 ? static_cast<char>(tag[i]) : '?';
  out[4] = 0;
}

bool ReadPoints(LwobReader& r, const uint8_t* data, uint32_t size, MeshRecord& mesh, float scale,
                const Matrix3& orientation) {
  // A second PNTS chunk replaces the first.
  FreeMemory(mesh.vertices);
  // Stays 0 until every point has passed, so a refused chunk never leaves a count over half-filled
  // vertices.
  mesh.vertexCount = 0;
  // A point is three 4-byte floats; leftover bytes are ignored, so 30 bytes give 2 points.
  const uint32_t count = size / 12;
  if (count == 0) return true;
  Matrix3 turn;
  GetRotationMatrix(&turn, AXIS_X, -1024);
  mesh.vertices = static_cast<float*>(AllocateMemory(count * 12));
  for (uint32_t i = 0; i < count; ++i) {
    float x = BigF32(data + i * 12), y = BigF32(data + i * 12 + 4), z = BigF32(data + i * 12 + 8);
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || std::fabs(x) >= kCoordinateLimit ||
        std::fabs(y) >= kCoordinateLimit || std::fabs(z) >= kCoordinateLimit)
      return r.Refuse("PNTS point %u is (%g, %g, %g)", i, static_cast<double>(x), static_cast<double>(y),
                      static_cast<double>(z));
    // The fixed turn about x comes before the caller's orientation; rotations do not commute, so
    // the order matters.
    RotateVector(turn, &x, &y, &z);
    RotateVector(orientation, &x, &y, &z);
    float* v = mesh.vertices + i * 3;
    v[0] = x * scale;
    // Negating y mirrors the model and flips its winding, which the corner swap in ReadPolygons
    // makes up for.
    v[1] = -(y * scale);
    v[2] = z * scale;
  }
  mesh.vertexCount = static_cast<int32_t>(count);
  return true;
}

// Walks the polygon words: each polygon is a count n, n indices and a
// surface word. Polygons that do not fit the chunk whole are not taken.
int32_t CountPolygons(const uint8_t* data, uint32_t words) {
  int32_t count = 0;
  for (uint32_t w = 0; count < kMaxPolygons && w < words; ++count) {
    const uint32_t n = BigU16(data + w * 2);
    // The 64-bit sum cannot wrap. With 10 words, a polygon of 4 points takes 6; a following one of
    // 3 points needs 5 and would end at 11, so the count stays 1.
    if (uint64_t{w} + n + 2 > words) break;
    w += n + 2;
  }
  return count;
}

void ReadPolygons(const uint8_t* data, uint32_t words, MeshRecord& mesh, int32_t slot) {
  FreeMemory(mesh.polygons);
  FreeMemory(mesh.polygonFlags);
  FreeMemory(mesh.uvs);
  mesh.polygonCount = 0;
  // Counting first sizes the arrays exactly and proves that each polygon fits, so the loop below
  // reads without further bounds checks.
  const int32_t count = CountPolygons(data, words);
  if (count == 0) return;
  const uint32_t p = static_cast<uint32_t>(count);
  mesh.polygons = static_cast<MeshPolygon*>(AllocateMemory(p * sizeof(MeshPolygon)));
  mesh.polygonFlags = static_cast<uint32_t*>(AllocateMemory(p * 4));
  mesh.uvs = static_cast<float*>(AllocateMemory(p * MESH_UV_FLOATS * 4));
  std::memset(mesh.polygonFlags, 0, p * 4);
  std::memset(mesh.uvs, 0, p * MESH_UV_FLOATS * 4);
  uint32_t w = 0;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t n = BigU16(data + w * 2);
    // A polygon of fewer than three points stays a degenerate triangle (its
    // last point repeated), so the numbering of the .uv file still matches.
    int32_t index[3] = {0, 0, 0};
    // Only the first three points are used. Two points 5 and 9 give 5, 9, 9; a polygon without
    // points gives 0, 0, 0.
    for (uint32_t k = 0; k < 3; ++k) {
      if (k < n) index[k] = BigU16(data + (w + 1 + k) * 2);
      else if (k > 0) index[k] = index[k - 1];
    }
    // Corners are offsets into the float array, not point numbers: point 7 is stored as 21.
    MeshPolygon& m = mesh.polygons[i];
    // The winding is reversed: corners 0 and 2 swap.
    m.corners[0] = index[2] * 3;
    m.corners[1] = index[1] * 3;
    m.corners[2] = index[0] * 3;
    // The surface word follows the count and all n indices, including those past the third that
    // were not used. The cast keeps a negative surface number negative.
    m.material = static_cast<int16_t>(BigU16(data + (w + 1 + n) * 2));
    m.sourceSlot = slot;
    m.sourceIndex = i;
    m.link = -1;
    m.reserved = 0;
    w += n + 2;
  }
  mesh.polygonCount = count;
}

bool ReadChunks(LwobReader& r, const uint8_t* bytes, uint32_t size, int32_t slot, float scale,
                const Matrix3& orientation) {
  MeshRecord& mesh = gModelSlots[slot].mesh;
  ByteCursor in(bytes, size);
  // Fewer than four bytes at the end cannot hold a tag and end the walk without an error.
  while (in.Has(4)) {
    const size_t at = in.Tell();
    const uint8_t* tag = in.Take(4);
    char shown[5];
    PrintableTag(tag, shown);
    // Only the 12-byte header is consumed and its length is not used, so the chunks inside are met
    // by this same loop.
    if (std::memcmp(tag, "FORM", 4) == 0) {
      in.Skip(4);
      const uint8_t* type = in.Take(4);
      if (type == nullptr) return r.Refuse("the file ends inside the FORM header");
      if (std::memcmp(type, "LWOB", 4) != 0) {
        PrintableTag(type, shown);
        return r.Refuse("FORM of type %s, not LWOB", shown);
      }
      continue;
    }
    const uint32_t length = BigU32(in);
    if (in.Failed()) return r.Refuse("the file ends inside the size of chunk %s at offset %zu", shown, at);
    // Checked before Take, so the readers get a block that lies wholly inside the file.
    if (length > in.Remaining())
      return r.Refuse("chunk %s at offset %zu holds %u bytes, only %zu are left", shown, at, length, in.Remaining());
    const uint8_t* data = in.Take(length);
    // IFF pads a chunk of odd size to an even length.
    if ((length & 1) != 0 && in.Has(1)) in.Skip(1);
    if (std::memcmp(tag, "PNTS", 4) == 0) {
      if (!ReadPoints(r, data, length, mesh, scale, orientation)) return false;
    } else if (std::memcmp(tag, "POLS", 4) == 0) {
      ReadPolygons(data, length / 2, mesh, slot);
    }
  }
  // PNTS may come after POLS: the indices are checked once both are read.
  for (int32_t i = 0; i < mesh.polygonCount; ++i) {
    for (int32_t k = 0; k < 3; ++k) {
      // Undoes the storage form for the check and its message: 2 - k reverses the corner swap and
      // the division turns the offset back into a point number.
      const int32_t index = mesh.polygons[i].corners[2 - k] / 3;
      if (index >= mesh.vertexCount)
        return r.Refuse("POLS polygon %d point %d is %d, the PNTS chunk holds %d points", i, k, index,
                        mesh.vertexCount);
    }
  }
  return true;
}

// The corner of a VERT line in mesh order: the polygons were reversed, so
// corners 0 and 2 swap here too.
int32_t MeshCorner(int32_t c) { return c == 0 ? 2 : c == 2 ? 0 : c; }

void ReadUvFile(const char* base, int32_t slot) {
  char name[MODEL_NAME_SIZE + 8];
  std::snprintf(name, sizeof name, "%.*s.uv", MODEL_NAME_SIZE, base);
  FILE* file = OpenDataFile(name, "rb");
  // The .uv file is optional; without it the coordinates and flags stay zero and the mesh is still
  // accepted.
  if (file == nullptr) return;
  ModelSlot& s = gModelSlots[slot];
  MeshRecord& mesh = s.mesh;
  // No polygon is current until a valid POLY line is read, and VERT_CUV lines before that are
  // dropped.
  int32_t polygon = -1, corner = 0;
  char line[kUvLineSize];
  while (ReadTextLine(line, sizeof line, file) != nullptr) {
    // The tests run from the longer words to the shorter, because strstr would also find POLY
    // inside POLY_ and VERT inside VERT_CUV.
    if (std::strstr(line, "POLY_") != nullptr) continue;
    if (std::strstr(line, "POLY") != nullptr) {
      int32_t n = 0;
      if (ReadSourceInts(line, &n, 1) != 1 || n < 0 || n >= mesh.polygonCount) continue;
      polygon = n;
      mesh.polygonFlags[n] = 0;
      // Without loaded pixels the polygon stays untextured, though its coordinates are still
      // stored below.
      if (s.textures[0].pixels != nullptr) {
        mesh.texturePixels = s.textures[0].pixels;
        mesh.textureWidth = static_cast<int32_t>(s.textures[0].width);
        mesh.textureHeight = static_cast<int32_t>(s.textures[0].height);
        mesh.polygonFlags[n] |= MESH_TEXTURED;
      }
      continue;
    }
    if (std::strstr(line, "VERT_CUV") != nullptr) {
      float value[3];
      if (polygon < 0 || ReadSourceFloats(line, value, 3) != 3) continue;
      if (!std::isfinite(value[1]) || !std::isfinite(value[2])) continue;
      const float u = WrapUnitCoordinate(value[1]), v = WrapUnitCoordinate(value[2]);
      // The first value picks the meaning: 0 stores u and v for the current corner, and above 0
      // marks the whole polygon translucent and stores no coordinates.
      if (value[0] == 0.0f && corner >= 0 && corner <= 2) {
        mesh.uvs[polygon * MESH_UV_FLOATS + corner * 2] = u;
        mesh.uvs[polygon * MESH_UV_FLOATS + corner * 2 + 1] = v;
      } else if (value[0] > 0.0f) {
        mesh.polygonFlags[polygon] |= MESH_TRANSLUCENT;
      }
      continue;
    }
    if (std::strstr(line, "VERT_") != nullptr) continue;
    if (std::strstr(line, "VERT") != nullptr) {
      int32_t c = 0;
      // Sets the corner for the VERT_CUV lines that follow; VERT 0 in the file fills corner 2 of
      // the mesh.
      if (ReadSourceInts(line, &c, 1) == 1) corner = MeshCorner(c);
    }
  }
  CloseDataFile(file);
}

}  // namespace

int32_t ReadLightwaveMesh(const char* name, int32_t slot, float scale, const Matrix3& orientation, char* error,
                          int32_t errorSize) {
  if (error != nullptr && errorSize > 0) error[0] = 0;
  // A bad slot returns 0 with an empty error text, before the slot table is touched.
  if (slot < 0 || slot >= MODEL_SLOTS) return 0;
  LwobReader r{name, error, errorSize};
  uint32_t size = 0;
  uint8_t* bytes = ReadWholeFileAllocated(name, &size);
  if (bytes == nullptr) return r.Refuse(size ? "cannot be read" : "missing or empty");
  const bool ok = ReadChunks(r, bytes, size, slot, scale, orientation);
  // The readers have copied what they need into the mesh, so the file bytes can go before the .uv
  // file is read.
  FreeMemory(bytes);
  MeshRecord& mesh = gModelSlots[slot].mesh;
  if (ok && mesh.polygonCount > 0 && mesh.vertexCount > 0) {
    char base[MODEL_NAME_SIZE + 1];
    ModelBaseName(name, base, sizeof base);
    ReadUvFile(base, slot);
    return 1;
  }
  // Reached with ok set only when the file was well formed but lacked points or polygons; other
  // failures have already given their reason.
  if (ok) r.Refuse("no %s", mesh.vertexCount > 0 ? "polygons (POLS)" : "points (PNTS)");
  FreeMeshBuffers(&mesh);
  // The counts go to zero with the buffers, so a loop over this mesh finds nothing to read.
  mesh.polygonCount = mesh.vertexCount = 0;
  return 0;
}
