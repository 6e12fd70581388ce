#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/memory.h"
#include "render/model_frames.h"
#include "render/model_records.h"
#include "render/model_test_support.h"

namespace {

// A mesh over caller-owned vertex and polygon arrays copied into tracked blocks.
struct TestMesh {
  MeshRecord mesh{};
  TestMesh(const std::vector<float>& vertices, const std::vector<std::vector<int32_t>>& faces) {
    mesh.vertexCount = static_cast<int32_t>(vertices.size() / 3);
    mesh.polygonCount = static_cast<int32_t>(faces.size());
    mesh.vertices = static_cast<float*>(AllocateMemory(static_cast<uint32_t>(vertices.size() * 4)));
    std::memcpy(mesh.vertices, vertices.data(), vertices.size() * 4);
    mesh.polygons = static_cast<MeshPolygon*>(AllocateZeroedMemory(static_cast<uint32_t>(faces.size() * 32)));
    for (size_t i = 0; i < faces.size(); ++i)
      for (int32_t k = 0; k < 3; ++k) mesh.polygons[i].corners[k] = faces[i][k] * 3;
  }
  ~TestMesh() { FreeMeshBuffers(&mesh); }
};

float Length(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

TEST(ModelNormals, FaceNormalsOfLength256AndACreaseVertexShorter) {
  // Vertex 0 at a box corner: two triangles of the top (z = 0) use it, one of
  // the side (y = 0) uses it once.
  TestMesh t({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1}, {{0, 1, 2}, {0, 2, 3}, {0, 4, 1}});
  ComputeFaceNormals(&t.mesh);
  ComputeVertexNormals(&t.mesh);
  for (int32_t i = 0; i < 3; ++i) EXPECT_NEAR(Length(t.mesh.faceNormals + i * 3), 256.0f, 0.01f);
  EXPECT_FLOAT_EQ(t.mesh.faceNormals[2], 256.0f);
  EXPECT_FLOAT_EQ(t.mesh.faceNormals[2 * 3 + 1], 256.0f);
  // (2a + b) / 3 x 256: length 256 x sqrt(5) / 3, about 191, not renormalised.
  EXPECT_NEAR(Length(t.mesh.vertexNormals), 256.0f * std::sqrt(5.0f) / 3.0f, 0.01f);
  EXPECT_NEAR(t.mesh.vertexNormals[2], 256.0f * 2.0f / 3.0f, 0.01f);
  // Vertex 3 has only the one top face: full length.
  EXPECT_NEAR(Length(t.mesh.vertexNormals + 9), 256.0f, 0.01f);
}

TEST(ModelNormals, ADegenerateFaceStaysFinite) {
  TestMesh t({0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 1, 0}, {{0, 1, 2}, {0, 3, 1}});
  ComputeFaceNormals(&t.mesh);
  ComputeVertexNormals(&t.mesh);
  for (int32_t i = 0; i < 6; ++i) EXPECT_TRUE(std::isfinite(t.mesh.faceNormals[i])) << i;
  for (int32_t i = 0; i < 12; ++i) EXPECT_TRUE(std::isfinite(t.mesh.vertexNormals[i])) << i;
  EXPECT_EQ(Length(t.mesh.faceNormals), 0.0f);
}

TEST(ModelNormals, EmptyMeshesAreLeftAlone) {
  MeshRecord empty{};
  ComputeFaceNormals(&empty);
  ComputeVertexNormals(&empty);
  EXPECT_EQ(empty.faceNormals, nullptr);
  EXPECT_EQ(empty.vertexNormals, nullptr);
}

TEST(ModelFrames, PosesFromKeyframes) {
  // One vertex, four frames at x = 0, 30, 60, 90 (frame 3 -> 0 wraps back).
  // UVs: one polygon, frame k's u0 = k.
  TestMesh t({0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
  std::vector<float> keys;
  for (int32_t k = 0; k < 4; ++k) keys.insert(keys.end(), {30.0f * k, 0, 0, 30.0f * k + 1, 0, 0, 30.0f * k, 1, 0});
  t.mesh.uvs = static_cast<float*>(AllocateZeroedMemory(24));
  t.mesh.animatedUvs = static_cast<float*>(AllocateZeroedMemory(4 * 24));
  for (int32_t k = 0; k < 4; ++k) t.mesh.animatedUvs[k * 6] = static_cast<float>(k);
  struct Case {
    int32_t counter, frames, steps, wrap, from;
    float x;
    float u;
  } cases[] = {
      {11, 4, 2, 0, 0, 90.0f + (0.0f - 90.0f) / 3.0f * 2.0f, 3},  // frame 3 toward frame 0, t = 2
      {14, 4, 2, 1, 0, 90.0f + (30.0f - 90.0f) / 3.0f * 2.0f, 3},  // frame 4 cut to 3, next = wrap 1
      {2, 4, 0, 0, 0, 60.0f, 2},                                    // no steps: an exact copy
      {1, 2, 2, 0, 3, 60.0f + (30.0f - 60.0f) / 3.0f * 1.0f, 1},   // blend from frame 2 toward 1, t = 1
      {1, 5, 2, 0, 3, 60.0f + (30.0f - 60.0f) / 3.0f * -2.0f, 1},  // C's remainder: t = -2 extrapolates
      {99, 4, 0, 0, 0, 90.0f, 3},                                   // a counter past the keys is held to the last
  };
  for (const Case& c : cases) {
    SetModelFrame(&t.mesh, keys.data(), c.counter, c.frames, c.steps, c.wrap, c.from, 4);
    EXPECT_FLOAT_EQ(t.mesh.vertices[0], c.x) << c.counter << " " << c.frames << " " << c.from;
    EXPECT_FLOAT_EQ(t.mesh.uvs[0], c.u) << c.counter << " " << c.frames << " " << c.from;
    EXPECT_NE(t.mesh.faceNormals, nullptr);
  }
}

TEST(ModelDetail, TheRequestedLevelOrTheNearestLowerWithAList) {
  ResetModelStoreForTest();
  PolygonRecord dummy{};
  gModelSlots[5].inUse = 1;
  gModelSlots[5].detailLists[0].polygons = &dummy;
  gModelSlots[5].detailLists[1].polygons = &dummy;
  struct Case {
    int32_t requested, slot, level;
  } cases[] = {{2, 5, 1}, {0, 5, 0}, {1, 6, 0}, {1, 5, 1}, {7, 5, 1}, {2, -1, 0}};
  for (const Case& c : cases) {
    gModelDetailLevel = c.requested;
    EXPECT_EQ(GetModelDetailLevel(c.slot, 0), c.level) << c.requested << " " << c.slot;
  }
  gModelDetailLevel = 0;
  std::memset(gModelSlots, 0, sizeof gModelSlots);
}

}  // namespace
