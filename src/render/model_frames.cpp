/*
 * Poses an animated mesh by writing its vertices from keyframes, then rebuilds the normals from
 * the result. SetModelFrame drives this: it copies or blends key coordinates into the mesh, copies
 * one frame of texture coordinates and ends with both normal passes, which must come last because
 * they read the vertices just written. The normal buffers stay with the mesh and are refilled in
 * place. GetModelDetailLevel stands apart and only reads the slot table.
 */
#include "render/model_frames.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/memory.h"

int32_t gModelDetailLevel = 0;

namespace {

struct Vec {
  float x, y, z;
};

// The word is already three times the vertex index, so it is added to the float pointer as it
// stands; vertex 5 arrives as 15.
Vec Corner(const MeshRecord& m, int32_t word) {
  const float* p = m.vertices + word;
  return {p[0], p[1], p[2]};
}

// The face's cross product e1 x e2 and its length.
Vec FaceCross(const MeshRecord& m, const MeshPolygon& poly, float* length) {
  const Vec a = Corner(m, poly.corners[0]), b = Corner(m, poly.corners[1]), c = Corner(m, poly.corners[2]);
  const Vec e1{b.x - a.x, b.y - a.y, b.z - a.z}, e2{c.x - a.x, c.y - a.y, c.z - a.z};
  const Vec n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
  *length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  return n;
}

bool Usable(const MeshRecord* m) {
  return m != nullptr && m->polygonCount > 0 && m->vertexCount > 0 && m->vertices != nullptr && m->polygons != nullptr;
}

// A block of n floats, made once per mesh: the counts never change after a load.
float* Buffer(float*& block, int32_t n) {
  // Twelve bytes are three floats, so the block holds n vectors of x, y, z. The reference
  // parameter stores the new block in the mesh itself.
  if (block == nullptr) block = static_cast<float*>(AllocateMemory(static_cast<uint32_t>(n) * 12u));
  return block;
}

// Needs keyFrames of at least 1: with 0 the result would be -1. SetModelFrame returns before
// calling it in that case.
int32_t ClampFrame(int32_t k, int32_t keyFrames) { return k < 0 ? 0 : k >= keyFrames ? keyFrames - 1 : k; }

void TakeUvFrame(MeshRecord* m, int32_t frame) {
  if (m->animatedUvs == nullptr || m->uvs == nullptr) return;
  const size_t n = static_cast<size_t>(m->polygonCount) * MESH_UV_FLOATS;
  std::memcpy(m->uvs, m->animatedUvs + static_cast<size_t>(frame) * n, n * sizeof(float));
}

void Interpolate(MeshRecord* m, const float* a, const float* b, int32_t n, int32_t t) {
  const float nf = static_cast<float>(n), tf = static_cast<float>(t);
  const size_t count = static_cast<size_t>(m->vertexCount) * 3;
  for (size_t i = 0; i < count; ++i) m->vertices[i] = a[i] + (b[i] - a[i]) / nf * tf;
}

}  // namespace

void ComputeFaceNormals(MeshRecord* mesh) {
  if (!Usable(mesh)) return;
  float* out = Buffer(mesh->faceNormals, mesh->polygonCount);
  for (int32_t i = 0; i < mesh->polygonCount; ++i) {
    float length;
    const Vec n = FaceCross(*mesh, mesh->polygons[i], &length);
    float* o = out + i * 3;
    // The first test rejects zero and NaN, the second an infinite length from overflowing
    // coordinates.
    if (length > 0.0f && std::isfinite(length)) {
      o[0] = n.x * 256.0f / length;
      o[1] = n.y * 256.0f / length;
      o[2] = n.z * 256.0f / length;
    } else {
      o[0] = o[1] = o[2] = 0.0f;  // corners on a line: no direction to light by
    }
  }
}

void ComputeVertexNormals(MeshRecord* mesh) {
  if (!Usable(mesh)) return;
  float* out = Buffer(mesh->vertexNormals, mesh->vertexCount);
  // The buffer still holds the previous pose's normals, and the loop below adds to it.
  std::memset(out, 0, static_cast<size_t>(mesh->vertexCount) * 12u);
  // Static so that its storage is reused from call to call; assign resets every count for the
  // current mesh.
  static std::vector<int32_t> uses;
  uses.assign(static_cast<size_t>(mesh->vertexCount), 0);
  for (int32_t i = 0; i < mesh->polygonCount; ++i) {
    const MeshPolygon& poly = mesh->polygons[i];
    float length;
    Vec n = FaceCross(*mesh, poly, &length);
    if (length > 0.0f && std::isfinite(length)) {
      n = {n.x / length, n.y / length, n.z / length};
    } else {
      n = {0.0f, 0.0f, 0.0f};
    }
    for (int32_t word : poly.corners) {
      float* o = out + word;
      o[0] += n.x;
      o[1] += n.y;
      o[2] += n.z;
      // Dividing by 3 turns the float index back into a vertex index.
      ++uses[static_cast<size_t>(word / 3)];
    }
  }
  for (int32_t v = 0; v < mesh->vertexCount; ++v) {
    const int32_t count = uses[static_cast<size_t>(v)];
    if (count == 0) continue;
    float* o = out + v * 3;
    const float c = static_cast<float>(count);
    // Unit normals (1, 0, 0) and (0, 1, 0) meeting at a vertex sum to (1, 1, 0) and give (128,
    // 128, 0), about 181 long.
    for (int32_t k = 0; k < 3; ++k) o[k] = o[k] / c * 256.0f;
  }
}

int32_t GetModelDetailLevel(int32_t slot, int32_t) {
  if (gModelDetailLevel <= 0 || slot < 0 || slot >= MODEL_SLOTS) return 0;
  const ModelSlot& s = gModelSlots[slot];
  int32_t level = gModelDetailLevel < MODEL_TEXTURE_LEVELS ? gModelDetailLevel : MODEL_TEXTURE_LEVELS - 1;
  for (; level > 0; --level)
    if (s.detailLists[level].polygons != nullptr) return level;
  return 0;
}

void SetModelFrame(MeshRecord* mesh, const float* keys, int32_t counter, int32_t frames, int32_t steps,
                   int32_t wrap, int32_t from, int32_t keyFrames) {
  if (!Usable(mesh) || keys == nullptr || keyFrames <= 0) return;
  const size_t stride = static_cast<size_t>(mesh->vertexCount) * 3;
  auto key = [&](int32_t k) { return keys + static_cast<size_t>(ClampFrame(k, keyFrames)) * stride; };
  if (from <= 0) {
    if (steps < 1) {
      std::memcpy(mesh->vertices, key(counter), stride * sizeof(float));
      TakeUvFrame(mesh, ClampFrame(counter, keyFrames));
    } else {
      // With steps 2, n is 3; counter 7 gives frame 2 and t 1, a third of the way from key 2 to
      // key 3.
      const int32_t n = steps + 1;
      int32_t frame = counter / n;
      const int32_t t = counter % n;
      if (frame > frames - 1) frame = frames - 1;
      int32_t next = frame + 1;
      if (next >= frames) next = wrap;
      Interpolate(mesh, key(frame), key(next), n, t);
      TakeUvFrame(mesh, ClampFrame(frame, keyFrames));
    }
  } else {
    // With steps 2, a blend count falling 3, 2, 1 gives t 0, 1, 2, so the pose starts on the old
    // key and moves toward the new one.
    const int32_t n = steps + 1;
    // C's remainder: negative once the blend count passes steps + 1 (the
    // callers pass steps 2, which keeps it in range).
    const int32_t t = n != 0 ? (steps - frames + 1) % n : 0;
    Interpolate(mesh, key(from - 1), key(counter), n != 0 ? n : 1, t);
    TakeUvFrame(mesh, ClampFrame(counter, keyFrames));
  }
  ComputeFaceNormals(mesh);
  ComputeVertexNormals(mesh);
}
