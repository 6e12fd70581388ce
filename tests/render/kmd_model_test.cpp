/*
 * Tests the loading of KMD models, from files written to a scratch folder through to the records
 * in the slot table. Triangle builds a polygon, Write stores it as a model with its texture, and
 * LoadModel returns a slot number, or -1 with the reason in gModelLoadError. The slot table is
 * global, so the fixture resets it before and after each of its tests. The mirror test needs no
 * files and works on polygon records directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "formats/image_writers.h"
#include "platform/angles.h"
#include "platform/image_test_support.h"
#include "render/kmd_model.h"
#include "render/model_slots.h"
#include "render/model_sources.h"
#include "render/model_test_support.h"
#include "formats/source_model_writers.h"

namespace {

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// The vertices are (1, 0, 0), (2, 4, 0) and (3, 0, 5). Their distances from the origin differ, so
// a test can tell by length which file vertex ended up in which corner.
KmdPolygon Triangle(uint8_t textured = 0xFF) {
  KmdPolygon p;
  p.textured = textured;
  p.x[0] = 1, p.x[1] = 2, p.x[2] = 3;
  p.y[1] = 4;
  p.z[2] = 5;
  p.u[0] = 127, p.v[0] = 0, p.u[2] = 0, p.v[2] = 127;
  return p;
}

class Kmd : public ::testing::Test {
 protected:
  void SetUp() override {
    InitAngleMath();
    ResetModelStoreForTest();
  }
  void TearDown() override { ResetModelStoreForTest(); }
  // With texture false the .TGA is left out, which makes the load fail.
  void Write(const std::string& base, const std::vector<KmdPolygon>& polygons, bool texture = true) {
    WriteBytes(folder_.Path("data/models/" + base + ".KMD"), MakeKmdFile(polygons));
    if (texture)
      WriteBytes(folder_.Path("data/models/" + base + ".TGA"),
                 MakeTarga16(128, 128, std::vector<uint16_t>(128 * 128, 0x1234), true));
  }
  ScratchFolder folder_;
};

TEST_F(Kmd, SlotsAreSharedBySameNameAndScaleOnly) {
  Write("a", {Triangle()});
  Write("b", {Triangle()});
  Write("none", {Triangle()}, false);
  const int32_t first = LoadModel("data\\models\\a.KMD", 1.0f, 0, 0);
  ASSERT_EQ(first, 0) << gModelLoadError;
  EXPECT_EQ(LoadModel("data\\models\\a.KMD", 1.0f, 0, 0), first) << "same name and scale: shared";
  EXPECT_EQ(LoadModel("data\\models\\a.KMD", 2.0f, 0, 0), 1) << "another scale: a slot of its own";
  EXPECT_EQ(LoadModel("data\\models\\b.KMD", 1.0f, 0, 0), 2);
  // Slots 0 to 2 now hold a, a at scale 2, and b. With slot 1 freed, the search for b meets the
  // gap before it reaches slot 2, so b is loaded again and sits in both.
  ReleaseModelSlot(1);
  EXPECT_EQ(LoadModel("data\\models\\b.KMD", 1.0f, 0, 0), 1) << "a free slot before the match loads a copy";
  EXPECT_EQ(LoadModel("data\\models\\none.KMD", 1.0f, 0, 0), -1) << "no texture";
  // Slots 0 to 2 are in use, so 3 is the one a failed load could have left marked.
  EXPECT_EQ(gModelSlots[3].inUse, 0u) << "no slot taken without a texture";
  EXPECT_STREQ(gModelSlots[first].fileName, "data\\models\\a.KMD");
}

TEST(KmdMirror, NegatesXAndRestoresTheWinding) {
  PolygonRecord p[2] = {};
  p[0].countAndStep = 3;
  p[1].countAndStep = 4;
  for (int32_t k = 0; k < 4; ++k) {
    p[0].worldX[k] = p[1].worldX[k] = static_cast<float>(k + 1);
    p[0].u[k] = p[1].u[k] = k * 10;
  }
  LegacyPolygonList list{2, p};
  MirrorLegacyPolygons(&list);
  // Mirroring alone would turn the face over, so vertices 0 and 2 also change places: x of 1, 2, 3
  // becomes -3, -2, -1, and u[0] is the old u[2], 20.
  EXPECT_EQ(p[0].worldX[0], -3.0f);
  EXPECT_EQ(p[0].worldX[1], -2.0f);
  EXPECT_EQ(p[0].worldX[2], -1.0f);
  EXPECT_EQ(p[0].worldX[3], 4.0f) << "a triangle's fourth vertex is not mirrored";
  EXPECT_EQ(p[0].u[0], 20);
  // A quad swaps 0 with 1 and 2 with 3, which also reverses its winding: 1, 2, 3, 4 becomes -2,
  // -1, -4, -3. The u values move with their vertices.
  const float quad[4] = {-2, -1, -4, -3};
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(p[1].worldX[k], quad[k]) << k;
  EXPECT_EQ(p[1].u[0], 10);
  EXPECT_EQ(p[1].u[2], 30);
}

TEST_F(Kmd, LoadsMirroredTransformedWithTheNormalInVertexThree) {
  std::vector<KmdPolygon> polygons = {Triangle(0xFC), Triangle(0xFB)};
  Write("t", polygons);
  const int32_t slot = LoadModel("data\\models\\t.KMD", 1.0f, 0, 0);
  ASSERT_GE(slot, 0) << gModelLoadError;
  const ModelSlot& m = gModelSlots[slot];
  ASSERT_EQ(m.detailLists[0].count, 2u);
  ASSERT_EQ(m.mesh.vertexCount, 6);
  // Corners are offsets into the flat array of coordinates, three to a vertex. The second triangle
  // has vertices 3, 4 and 5 of its own, though it equals the first, so its corners start at 9 and
  // end at 15.
  EXPECT_EQ(m.mesh.polygons[1].corners[0], 9);
  EXPECT_EQ(m.mesh.polygons[1].corners[2], 15);
  EXPECT_EQ(m.mesh.polygonFlags[0], MESH_TEXTURED) << "0xFC is textured";
  EXPECT_EQ(m.mesh.polygonFlags[1], 0u) << "0xFB is not";
  // File vertex 0 (u = 127) becomes mesh corner 2: 127 / (128 - 1) = 1.0.
  EXPECT_FLOAT_EQ(m.mesh.uvs[4], 1.0f);
  // Corner 0 is file vertex 2, whose v is 127.
  EXPECT_FLOAT_EQ(m.mesh.uvs[1], 1.0f);
  // The corners are the file's, mirrored in x, swapped 0 <-> 2, then turned
  // by R1(1024) R2(1024) and scaled by 1.35: lengths are kept.
  const PolygonRecord& p = m.detailLists[0].polygons[0];
  EXPECT_NEAR(std::hypot(p.worldX[2], p.worldY[2], p.worldZ[2]), 1.35, 1e-5) << "file vertex 0 at (1, 0, 0)";
  EXPECT_NEAR(std::hypot(p.worldX[0], p.worldY[0], p.worldZ[0]), 1.35 * std::hypot(3.0, 5.0), 1e-4);
  // The normal in vertex 3: (-256 nx, -256 ny, 256 nz) of the plane of 0, 1, 2.
  float n[3];
  PolygonRecord copy = p;
  ComputePolygonPlane(copy, n);
  EXPECT_FLOAT_EQ(p.worldX[3], -256.0f * n[0]);
  EXPECT_FLOAT_EQ(p.worldY[3], -256.0f * n[1]);
  EXPECT_FLOAT_EQ(p.worldZ[3], 256.0f * n[2]);
  // A zero normal would satisfy the three checks above as 0 = 0, so its length is checked too.
  EXPECT_NEAR(std::hypot(n[0], n[1], n[2]), 1.0, 1e-5);
  EXPECT_NE(p.textureKey, 0u);
}

TEST_F(Kmd, HostileFilesAreRefusedAndResultsStayFinite) {
  KmdPolygon seven = Triangle();
  seven.countAndStep = 7;
  // Three points on the x axis span no plane: their cross product is zero, and scaling it to
  // length 1 must not bring a NaN into the model.
  KmdPolygon line = Triangle();
  line.x[0] = 0, line.x[1] = 1, line.x[2] = 2;
  line.y[0] = line.y[1] = line.y[2] = 0;
  line.z[0] = line.z[1] = line.z[2] = 0;
  KmdPolygon nan = Triangle();
  nan.y[2] = std::nanf("");
  // The second argument of MakeKmdFile is the count written to the file, whatever polygons follow.
  // A count of 2^30 times the size of a polygon does not fit in 32 bits, so a size check that
  // wrapped round would let it through.
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    bool loads;
    const char* error;
  } cases[] = {
      {"a count past the end", MakeKmdFile({Triangle()}, 2), false, "count 2"},
      {"a count of 2^30", MakeKmdFile({Triangle()}, 1u << 30), false, "count 1073741824"},
      {"count 0", MakeKmdFile({}, 0), false, "count 0"},
      {"three bytes", {1, 0, 0}, false, "no polygon count"},
      {"vertex count 7", MakeKmdFile({Triangle(), seven}), false, "7 vertices"},
      {"a NaN coordinate", MakeKmdFile({nan}), false, "coordinate"},
      {"a collinear triangle", MakeKmdFile({line}), true, ""},
  };
  for (const Case& c : cases) {
    // The cases share one name and scale, so a slot left loaded would be shared instead of the new
    // file being read. It also makes slot 0 the one to look at after a refusal.
    ResetModelStoreForTest();
    WriteBytes(folder_.Path("data/models/h.KMD"), c.file);
    WriteBytes(folder_.Path("data/models/h.TGA"), MakeTarga16(128, 4, std::vector<uint16_t>(128 * 4, 0x1234), true));
    const int32_t slot = LoadModel("data\\models\\h.KMD", 1.0f, 0, 0);
    if (!c.loads) {
      EXPECT_EQ(slot, -1) << c.name;
      EXPECT_NE(std::string(gModelLoadError).find("h.KMD"), std::string::npos) << c.name << ": " << gModelLoadError;
      EXPECT_NE(std::string(gModelLoadError).find(c.error), std::string::npos) << c.name << ": " << gModelLoadError;
      EXPECT_EQ(gModelSlots[0].inUse, 0u) << c.name;
      continue;
    }
    ASSERT_GE(slot, 0) << c.name << ": " << gModelLoadError;
    const ModelSlot& m = gModelSlots[slot];
    // Four vertices, not three, because the fourth holds the normal, the value most at risk in a
    // collinear triangle.
    for (int32_t k = 0; k < 4; ++k) {
      EXPECT_TRUE(std::isfinite(m.detailLists[0].polygons[0].worldX[k])) << c.name;
      EXPECT_TRUE(std::isfinite(m.detailLists[0].polygons[0].worldZ[k])) << c.name;
    }
    for (int32_t k = 0; k < 3; ++k) EXPECT_TRUE(std::isfinite(m.mesh.faceNormals[k])) << c.name;
  }
}

TEST_F(Kmd, DetailLevelsJoinTheSlotOfLevelZero) {
  Write("d", {Triangle(), Triangle()});
  Write("d1", {Triangle()});
  const int32_t slot = LoadModel("data\\models\\d.KMD", 1.0f, 0, 0);
  ASSERT_GE(slot, 0);
  // The third argument is the detail level and the fourth the slot it joins; the same slot number
  // comes back.
  EXPECT_EQ(LoadModel("data\\models\\d1.KMD", 1.0f, 1, slot), slot);
  const ModelSlot& m = gModelSlots[slot];
  EXPECT_EQ(m.detailLists[0].count, 2u) << "level 0 stays";
  EXPECT_EQ(m.detailLists[1].count, 1u);
  EXPECT_EQ(m.mesh.polygonCount, 2) << "the mesh stays level 0's";
  EXPECT_NE(m.textures[1].pixels, nullptr);
  // Slot 77 was never loaded, so there is no level 0 to join.
  EXPECT_EQ(LoadModel("data\\models\\d1.KMD", 1.0f, 2, 77), -1) << "a free slot takes no detail level";
  EXPECT_EQ(LoadModel("data\\models\\d1.KMD", 1.0f, 2, 250), -1);
  EXPECT_EQ(LoadModel("data\\models\\d1.KMD", 1.0f, 1, slot), slot) << "a second load of a level frees the first";
}

}  // namespace
