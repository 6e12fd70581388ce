/*
 * Turns a BSE byte block into a slot's mesh and keyframes, and a mesh back into such a block.
 * ReadBseModel loads the file and passes its bytes to ParseBseModel, which runs ReadBody over a
 * BseReader. The chunks carry no lengths, so each one's size comes from the header counts, and
 * reader and writer have to keep the same order. The first fault ends the read through a chain of
 * false returns; ParseBseModel then frees the slot's buffers and zeroes its counts, so no
 * half-read model stays behind.
 */
#include "render/bse_model.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files/byte_cursor.h"
#include "platform/files/byte_writer.h"
#include "platform/files/files.h"
#include "platform/memory.h"
#include "render/model_slots.h"

namespace {

constexpr uint32_t kHeaderSize = 16;
constexpr uint32_t kTagSize = 4;
constexpr uint32_t kPolygonWords = 8;
constexpr uint32_t kPolygonBytes = kPolygonWords * 4;
constexpr uint32_t kVertexBytes = 12;
constexpr uint32_t kUvBytes = MESH_UV_FLOATS * 4;
// Coordinates this far out are no model's: they would overflow the
// rasterizer's fixed-point steps once scaled onto the screen.
constexpr float kCoordinateLimit = 1.0e6f;

// The reader's state: the bytes, the name for messages, the first fault.
struct BseReader {
  ByteCursor in;
  const char* name;
  char* error;
  int32_t errorSize;
  bool refused = false;

  // Returns false in every case, so a check can refuse and leave its function in one statement.
  // Later calls change nothing, which keeps the message on the first fault.
  template <typename... A>
  bool Refuse(const char* format, A... values) {
    if (refused) return false;
    refused = true;
    char reason[BSE_ERROR_SIZE];
    // A reason without values is printed as it stands, a "%" in it included.
    if constexpr (sizeof...(values) == 0) std::snprintf(reason, sizeof reason, "%s", format);
    else std::snprintf(reason, sizeof reason, format, values...);
    if (error != nullptr && errorSize > 0) std::snprintf(error, static_cast<size_t>(errorSize), "%s: %s", name, reason);
    return false;
  }
};

bool ExpectTag(BseReader& r, const char* tag) {
  // The fifth byte stays zero and ends the string for the message.
  char got[5] = {};
  const size_t at = r.in.Tell();
  r.in.Bytes(got, kTagSize);
  if (r.in.Failed()) return r.Refuse("the file ends before the %s chunk (offset %zu)", tag, at);
  // Unprintable bytes become "?" for the message before the comparison. This cannot turn a wrong
  // tag into a match, as no expected tag contains a "?".
  for (uint32_t i = 0; i < kTagSize; ++i)
    if (static_cast<unsigned char>(got[i]) < 32 || static_cast<unsigned char>(got[i]) > 126) got[i] = '?';
  if (std::memcmp(got, tag, kTagSize) != 0) return r.Refuse("chunk tag \"%s\" at offset %zu, %s expected", got, at, tag);
  return true;
}

// n floats into out, each finite and within the coordinate limit.
bool ReadFloats(BseReader& r, float* out, uint64_t n, const char* what) {
  for (uint64_t i = 0; i < n; ++i) {
    const float f = r.in.F32();
    if (!std::isfinite(f) || std::fabs(f) >= kCoordinateLimit)
      return r.Refuse("%s value %llu is %g", what, static_cast<unsigned long long>(i), static_cast<double>(f));
    out[i] = f;
  }
  return !r.in.Failed();
}

// The bytes the counts ask for, computed without overflow: false when the
// file does not hold them.
bool CountsFit(BseReader& r, uint32_t p, uint32_t v, uint32_t f) {
  const uint64_t size = r.in.Size();
  if (p == 0) return r.Refuse("polygon count 0");
  if (v == 0) return r.Refuse("vertex count 0");
  // These divisions bound each count by the file size first, so the 64-bit products further down
  // cannot overflow. The zero test on v also keeps the keyframe divisor from being zero.
  if (p > size / kPolygonBytes) return r.Refuse("polygon count %u is past the %llu bytes of the file", p, size);
  if (v > size / kVertexBytes) return r.Refuse("vertex count %u is past the %llu bytes of the file", v, size);
  if (f != 0 && f > size / (uint64_t{v} * kVertexBytes))
    return r.Refuse("keyframe count %u is past the %llu bytes of the file", f, size);
  // One polygon, three vertices and no keyframes need 16 + 20 + 36 + 69 = 141 bytes. SCAL and AUVS
  // are optional and left out here; ReadBody checks them when it meets them.
  const uint64_t need = kHeaderSize + 5 * kTagSize + uint64_t{v} * kVertexBytes +
                        uint64_t{p} * (kPolygonBytes + MESH_COLOUR_BYTES + kUvBytes + 4) +
                        (f != 0 ? kTagSize + uint64_t{f} * v * kVertexBytes : 0);
  if (need > size)
    return r.Refuse("%u polygons, %u vertices and %u keyframes need %llu bytes, the file holds %llu", p, v, f,
                    static_cast<unsigned long long>(need), static_cast<unsigned long long>(size));
  return true;
}

// Corners are offsets into the float array, three per vertex, not vertex numbers. With v = 4 the
// valid values are 0, 3, 6 and 9; 7 is no multiple of 3, and 12 is past the end.
bool ReadPolygons(BseReader& r, MeshPolygon* polygons, uint32_t p, uint32_t v, int32_t slot) {
  for (uint32_t i = 0; i < p; ++i) {
    MeshPolygon& m = polygons[i];
    for (int32_t& c : m.corners) c = r.in.I32();
    m.material = r.in.I32();
    // The next two words are read to keep the cursor in step; their values are replaced below.
    m.sourceSlot = r.in.I32();
    m.sourceIndex = r.in.I32();
    m.link = r.in.I32();
    m.reserved = r.in.I32();
    for (int32_t k = 0; k < 3; ++k) {
      const int64_t c = m.corners[k];
      if (c < 0 || c % 3 != 0 || c >= int64_t{v} * 3)
        return r.Refuse("polygon %u corner %d is %lld, not 3 x a vertex index below %u", i, k,
                        static_cast<long long>(c), v);
    }
    // The polygon takes its uvs, flags, colours and texture from its own slot.
    m.sourceSlot = slot;
    m.sourceIndex = static_cast<int32_t>(i);
  }
  return !r.in.Failed();
}

// Divides before multiplying: 3.0 at file scale 2 becomes 1.5, then 6.0 at slot scale 4. fileScale
// must not be zero, which ReadBody ensures by refusing a SCAL that is not positive.
void Rescale(float* values, uint64_t n, float fileScale, float slotScale) {
  for (uint64_t i = 0; i < n; ++i) values[i] = values[i] / fileScale * slotScale;
}

template <typename T>
T* Allocate(uint64_t count) {
  // The byte count is narrowed to 32 bits, so callers must bound the count first, as CountsFit and
  // the AUVS check do against the file size.
  return static_cast<T*>(AllocateMemory(static_cast<uint32_t>(count * sizeof(T))));
}

// Runs before a new model is allocated and again after a refusal. The texture pixels are not in
// the list because the mesh only borrows them from the slot's texture.
void FreeReadBuffers(ModelSlot* s) {
  MeshRecord& m = s->mesh;
  FreeMemory(m.vertices);
  FreeMemory(m.polygons);
  FreeMemory(m.colours);
  FreeMemory(m.uvs);
  FreeMemory(m.polygonFlags);
  FreeMemory(m.animatedUvs);
  FreeMemory(s->keyframes);
}

bool ReadBody(BseReader& r, ModelSlot* s, int32_t slot) {
  char magic[4];
  r.in.Bytes(magic, 4);
  // Declarators are initialised from left to right, which matches the order of the counts in the
  // header.
  const uint32_t p = r.in.U32(), v = r.in.U32(), f = r.in.U32();
  if (r.in.Failed()) return r.Refuse("the file holds %zu bytes, shorter than the 16-byte header", r.in.Size());
  if (std::memcmp(magic, "BSE1", 4) != 0) return r.Refuse("the header does not begin with BSE1");
  // Comes before the allocations, so a damaged count cannot ask for a block larger than the file
  // justifies.
  if (!CountsFit(r, p, v, f)) return false;

  MeshRecord& m = s->mesh;
  FreeReadBuffers(s);
  m.polygonCount = static_cast<int32_t>(p);
  m.vertexCount = static_cast<int32_t>(v);
  m.vertices = Allocate<float>(uint64_t{v} * 3);
  m.polygons = Allocate<MeshPolygon>(p);
  m.colours = Allocate<uint8_t>(uint64_t{p} * MESH_COLOUR_BYTES);
  m.uvs = Allocate<float>(uint64_t{p} * MESH_UV_FLOATS);
  m.polygonFlags = Allocate<uint32_t>(p);

  if (!ExpectTag(r, "VERT") || !ReadFloats(r, m.vertices, uint64_t{v} * 3, "vertex coordinate")) return false;
  if (!ExpectTag(r, "POLY") || !ReadPolygons(r, m.polygons, p, v, slot)) return false;
  if (!ExpectTag(r, "COLR")) return false;
  // No test follows this read or the FLAG loop: CountsFit has already shown that the file is long
  // enough for them.
  r.in.Bytes(m.colours, uint64_t{p} * MESH_COLOUR_BYTES);
  if (!ExpectTag(r, "UVS0") || !ReadFloats(r, m.uvs, uint64_t{p} * MESH_UV_FLOATS, "texture coordinate"))
    return false;
  if (!ExpectTag(r, "FLAG")) return false;
  for (uint32_t i = 0; i < p; ++i) m.polygonFlags[i] = r.in.U32();

  // The pixel pointer is shared, not copied, so the slot's first texture must be loaded before the
  // read and outlive the mesh's use of it.
  const ImageRecord& texture = s->textures[0];
  m.texturePixels = texture.pixels;
  m.textureWidth = static_cast<int32_t>(texture.width);
  m.textureHeight = static_cast<int32_t>(texture.height);

  s->frameCount = static_cast<int32_t>(f);
  const uint64_t keyValues = uint64_t{f} * v * 3;
  if (f > 0) {
    s->keyframes = Allocate<float>(keyValues);
    if (!ExpectTag(r, "FRMS") || !ReadFloats(r, s->keyframes, keyValues, "keyframe coordinate")) return false;
  }

  // SCAL, when the next tag is one; otherwise the file is at the slot's scale
  // and the four bytes just taken were the next chunk's tag (so an AUVS chunk
  // that follows is not found: files have always been read this way).
  float fileScale = s->scale;
  // Has comes first, so a file that ends here is accepted without a failed read.
  if (r.in.Has(kTagSize) && r.in.TagIs("SCAL")) {
    fileScale = r.in.F32();
    if (r.in.Failed()) return r.Refuse("the file ends inside the SCAL chunk");
    if (!std::isfinite(fileScale) || fileScale <= 0.0f)
      return r.Refuse("SCAL %g is not a positive scale", static_cast<double>(fileScale));
  }
  // Equal scales skip the division and multiplication, leaving the coordinates exactly as stored.
  if (fileScale != s->scale) {
    Rescale(m.vertices, uint64_t{v} * 3, fileScale, s->scale);
    if (f > 0) Rescale(s->keyframes, keyValues, fileScale, s->scale);
  }

  if (r.in.Has(kTagSize) && r.in.TagIs("AUVS")) {
    if (f == 0) return r.Refuse("an AUVS chunk in a model with keyframe count 0");
    const uint64_t n = uint64_t{f} * p * MESH_UV_FLOATS;
    // CountsFit did not count this chunk, so its size is checked before allocating. Two keyframes
    // of ten polygons make 120 floats, or 480 bytes.
    if (n > r.in.Remaining() / 4)
      return r.Refuse("AUVS needs %llu bytes for %u keyframes, %zu are left", static_cast<unsigned long long>(n * 4),
                      f, r.in.Remaining());
    m.animatedUvs = Allocate<float>(n);
    if (!ReadFloats(r, m.animatedUvs, n, "animated texture coordinate")) return false;
  }
  return true;
}

}  // namespace

int32_t ParseBseModel(const uint8_t* bytes, uint32_t size, const char* name, ModelSlot* slot, char* error,
                      int32_t errorSize) {
  BseReader r{ByteCursor(bytes, size), name != nullptr ? name : "?", error, errorSize};
  const int32_t index = static_cast<int32_t>(slot - gModelSlots);
  // The index becomes each polygon's sourceSlot; one outside the slot range is replaced by 0.
  if (ReadBody(r, slot, index >= 0 && index < MODEL_SLOTS ? index : 0)) return 1;
  FreeReadBuffers(slot);
  // Zero counts keep loops over polygons, vertices or frames from touching the freed buffers.
  slot->mesh.polygonCount = 0;
  slot->mesh.vertexCount = 0;
  slot->frameCount = 0;
  return 0;
}

int32_t ReadBseModel(const char* name, int32_t slot, char* error, int32_t errorSize) {
  // Emptied first, so a message from an earlier call cannot be taken for this one's.
  if (error != nullptr && errorSize > 0) error[0] = 0;
  if (slot < 0 || slot >= MODEL_SLOTS) return 0;
  uint32_t size = 0;
  uint8_t* bytes = ReadWholeFileAllocated(name, &size);
  if (bytes == nullptr) {
    if (error != nullptr && errorSize > 0)
      std::snprintf(error, static_cast<size_t>(errorSize), "%s: %s", name, size ? "cannot be read" : "missing or empty");
    return 0;
  }
  const int32_t ok = ParseBseModel(bytes, size, name, &gModelSlots[slot], error, errorSize);
  // Freed on success and refusal alike: the parser copied the values into the slot's own buffers.
  FreeMemory(bytes);
  return ok;
}

int32_t WriteBseModel(MeshRecord* mesh, const char* name, int32_t frameCount, const float* keyframes, float scale) {
  if (mesh == nullptr || name == nullptr || mesh->polygonCount <= 0 || mesh->vertexCount <= 0) return 0;
  const uint32_t p = static_cast<uint32_t>(mesh->polygonCount), v = static_cast<uint32_t>(mesh->vertexCount);
  // A count without keyframe data is written as 0, so the header agrees with the omitted FRMS and
  // AUVS chunks.
  const uint32_t f = frameCount > 0 && keyframes != nullptr ? static_cast<uint32_t>(frameCount) : 0;
  if (mesh->colours == nullptr) {
    mesh->colours = static_cast<uint8_t*>(AllocateMemory(p * MESH_COLOUR_BYTES));
    std::memset(mesh->colours, 0xFF, p * MESH_COLOUR_BYTES);
  }
  std::vector<uint8_t> bytes;
  ByteWriter out(&bytes);
  out.Bytes("BSE1", 4);
  out.U32(p);
  out.U32(v);
  out.U32(f);
  out.Bytes("VERT", 4);
  for (uint64_t i = 0; i < uint64_t{v} * 3; ++i) out.F32(mesh->vertices[i]);
  out.Bytes("POLY", 4);
  for (uint32_t i = 0; i < p; ++i) {
    const MeshPolygon& m = mesh->polygons[i];
    for (int32_t c : m.corners) out.I32(c);
    out.I32(m.material);
    out.I32(m.sourceSlot);
    out.I32(m.sourceIndex);
    out.I32(m.link);
    out.I32(m.reserved);
  }
  out.Bytes("COLR", 4);
  out.Bytes(mesh->colours, uint64_t{p} * MESH_COLOUR_BYTES);
  out.Bytes("UVS0", 4);
  // Missing uvs, like missing flags below, are written as zeros, because the reader requires both
  // chunks at full length.
  for (uint64_t i = 0; i < uint64_t{p} * MESH_UV_FLOATS; ++i) out.F32(mesh->uvs != nullptr ? mesh->uvs[i] : 0.0f);
  out.Bytes("FLAG", 4);
  for (uint32_t i = 0; i < p; ++i) out.U32(mesh->polygonFlags != nullptr ? mesh->polygonFlags[i] : 0);
  if (f > 0) {
    out.Bytes("FRMS", 4);
    for (uint64_t i = 0; i < uint64_t{f} * v * 3; ++i) out.F32(keyframes[i]);
  }
  // Written even when no rescaling will be needed: without it the reader would use up the AUVS tag
  // while looking for SCAL.
  out.Bytes("SCAL", 4);
  out.F32(scale);
  // Needs f > 0, since ReadBody refuses an AUVS chunk in a model without keyframes.
  if (mesh->animatedUvs != nullptr && f > 0) {
    out.Bytes("AUVS", 4);
    for (uint64_t i = 0; i < uint64_t{f} * p * MESH_UV_FLOATS; ++i) out.F32(mesh->animatedUvs[i]);
  }
  // The whole model is built in memory, so a failure here returns before any file is written.
  if (out.Failed()) return 0;
  // The name keeps a leading "..": only a dot at position 2 or later starts its extension.
  char base[MODEL_NAME_SIZE + 1];
  ModelBaseName(name, base, sizeof base);
  char path[MODEL_NAME_SIZE + 8];
  std::snprintf(path, sizeof path, "%s.BSE", base);
  return WriteWholeFile(path, bytes.data(), static_cast<uint32_t>(bytes.size())) != 0 ? 1 : 0;
}
