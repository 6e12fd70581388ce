/*
 * Checks the parser and the writer of binary BSE models against files built in memory. MakeBseFile
 * turns a BseModel description into bytes, Parse() in the fixture reads them straight into one
 * model slot, and the tests compare the slot with the description or look at the error text. Round
 * trips then send the slot through WriteBseModel and compare bytes. Damaged files are made by
 * patching or cutting good ones at known offsets, and the last test takes one through LoadModel to
 * see that the store gives the slot back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "formats/bse_writer.h"
#include "formats/image_writers.h"
#include "platform/image_test_support.h"
#include "platform/memory.h"
#include "render/bse_model.h"
#include "render/model_records.h"
#include "render/model_slots.h"
#include "render/model_test_support.h"

namespace {

// The store is reset on both sides of a test, so a slot filled by one test does not reach the
// next.
class Bse : public ::testing::Test {
 protected:
  void SetUp() override { ResetModelStoreForTest(); }
  void TearDown() override { ResetModelStoreForTest(); }

  // A cleared slot set up as the store sets it, then the bytes read into it.
  int32_t Parse(const std::vector<uint8_t>& bytes, float slotScale, int32_t slot = 3) {
    ModelSlot& s = gModelSlots[slot];
    // This clears the slot without freeing the blocks it points to. A slot that holds a parsed
    // model must be reset before it is parsed into again, which is why the loops below end with
    // ResetModelStoreForTest.
    std::memset(&s, 0, sizeof s);
    s.inUse = 1;
    s.scale = slotScale;
    // Emptied first so that the tests can print it as a string after any outcome.
    error[0] = 0;
    return ParseBseModel(bytes.data(), static_cast<uint32_t>(bytes.size()), "data\\models\\t.BSE", &s, error,
                         sizeof error);
  }
  char error[BSE_ERROR_SIZE];
};

// Floats are compared exactly, so this suits only a slot whose scale equals the file's. The counts
// are asserted first because the loops index the slot by the description's sizes. A failed ASSERT
// leaves this helper only, and the calling test carries on.
void ExpectMeshEquals(const ModelSlot& s, const BseModel& m, int32_t slot) {
  const MeshRecord& mesh = s.mesh;
  ASSERT_EQ(static_cast<uint32_t>(mesh.polygonCount), m.PolygonCount());
  ASSERT_EQ(static_cast<uint32_t>(mesh.vertexCount), m.VertexCount());
  for (size_t i = 0; i < m.vertices.size(); ++i) EXPECT_EQ(mesh.vertices[i], m.vertices[i]) << i;
  for (uint32_t i = 0; i < m.PolygonCount(); ++i) {
    const MeshPolygon& p = mesh.polygons[i];
    // A polygon is a run of 32-bit words: three corners, the material, the source slot and index,
    // the link and a reserved word. The two source words are not compared with the file because
    // the loader replaces them.
    const int32_t* w = &m.polygons[i * BSE_POLYGON_WORDS];
    EXPECT_EQ(p.corners[0], w[0]);
    EXPECT_EQ(p.corners[1], w[1]);
    EXPECT_EQ(p.corners[2], w[2]);
    EXPECT_EQ(p.material, w[3]);
    EXPECT_EQ(p.sourceSlot, slot) << "rewritten to the loading slot";
    EXPECT_EQ(p.sourceIndex, static_cast<int32_t>(i)) << "rewritten to the polygon's position";
    EXPECT_EQ(p.link, w[6]) << "kept";
    EXPECT_EQ(p.reserved, w[7]) << "kept";
    EXPECT_EQ(mesh.polygonFlags[i], m.flags[i]);
  }
  EXPECT_EQ(std::memcmp(mesh.colours, m.colours.data(), m.colours.size()), 0);
  for (size_t i = 0; i < m.uvs.size(); ++i) EXPECT_EQ(mesh.uvs[i], m.uvs[i]);
  EXPECT_EQ(static_cast<uint32_t>(s.frameCount), m.frameCount);
  for (size_t i = 0; i < m.keyframes.size(); ++i) EXPECT_EQ(s.keyframes[i], m.keyframes[i]);
  // A file without animated UVs must leave a null pointer, not an empty block.
  ASSERT_EQ(mesh.animatedUvs != nullptr, !m.animatedUvs.empty());
  for (size_t i = 0; i < m.animatedUvs.size(); ++i) EXPECT_EQ(mesh.animatedUvs[i], m.animatedUvs[i]);
}

TEST_F(Bse, RoundTripEveryRecord) {
  for (bool animated : {false, true}) {
    const BseModel m = TestTetrahedron(animated);
    // The slot scale is the same 1.35 that is later handed to the writer, so no value is rescaled
    // and the files can be compared byte for byte.
    ASSERT_EQ(Parse(MakeBseFile(m), 1.35f), 1) << error;
    ExpectMeshEquals(gModelSlots[3], m, 3);
    // The game's own writer gives back the same bytes, SCAL included.
    ModelSlot& s = gModelSlots[3];
    ScratchFolder folder;
    std::filesystem::create_directories(folder.Path("data/models"));
    ASSERT_EQ(WriteBseModel(&s.mesh, "data/models/out.bse", s.frameCount, s.keyframes, 1.35f), 1);
    std::vector<uint8_t> written = ReadTestFile(folder.Path("data/models/out.BSE"));
    // The source words are the loader's, so only they differ from the fixture.
    BseModel rewritten = m;
    // With 8 words to a polygon, polygon 2 has its source words at 20 and 21, and they become slot
    // 3 and index 2.
    for (uint32_t i = 0; i < m.PolygonCount(); ++i) {
      rewritten.polygons[i * BSE_POLYGON_WORDS + 4] = 3;
      rewritten.polygons[i * BSE_POLYGON_WORDS + 5] = static_cast<int32_t>(i);
    }
    EXPECT_EQ(written, MakeBseFile(rewritten)) << (animated ? "animated" : "still");
    ResetModelStoreForTest();
  }
}

TEST_F(Bse, WriterGivesAColourlessMeshWhiteColours) {
  ASSERT_EQ(Parse(MakeBseFile(TestTetrahedron(false)), 1.35f), 1) << error;
  MeshRecord& mesh = gModelSlots[3].mesh;
  // The colours are freed here so that the writer meets a mesh that has none.
  FreeMemory(mesh.colours);
  ScratchFolder folder;
  std::filesystem::create_directories(folder.Path("data/models"));
  ASSERT_EQ(WriteBseModel(&mesh, "data\\models\\white.BSE", 0, nullptr, 1.35f), 1);
  ASSERT_NE(mesh.colours, nullptr) << "the mesh keeps the block it was given";
  // Four polygons of three corners with three channels make 36 bytes.
  for (int32_t i = 0; i < 4 * 9; ++i) EXPECT_EQ(mesh.colours[i], 0xFF);
  // Read into slot 4, because parsing into slot 3 would clear the mesh that still owns its blocks.
  ASSERT_EQ(Parse(ReadTestFile(folder.Path("data/models/white.BSE")), 1.35f, 4), 1) << error;
  for (int32_t i = 0; i < 4 * 9; ++i) EXPECT_EQ(gModelSlots[4].mesh.colours[i], 0xFF);
}

TEST_F(Bse, RescalesFromTheFileScale) {
  const BseModel m = TestTetrahedron(true);
  // The factor only tells whether scaling is expected; the expected values are worked out from the
  // two scales and not from the 2.0.
  struct Case {
    float fileScale, slotScale;
    bool writeScale;
    float factor;
    bool keepsAnimatedUvs;
  } cases[] = {
      {1.35f, 2.7f, true, 2.0f, true},
      {1.35f, 1.35f, true, 1.0f, true},
      // No SCAL: read at the slot's scale, and the AUVS tag is taken for the
      // scale test, so the chunk is lost (files have always been read so).
      {1.35f, 2.7f, false, 1.0f, false},
  };
  for (const Case& c : cases) {
    BseModel file = m;
    file.scale = c.fileScale;
    BseWriteOptions options;
    options.writeScale = c.writeScale;
    ASSERT_EQ(Parse(MakeBseFile(file, options), c.slotScale), 1) << error;
    const ModelSlot& s = gModelSlots[3];
    for (size_t i = 0; i < m.vertices.size(); ++i) {
      // The order of operations matters for an exact match: divide by the file's scale, then
      // multiply by the slot's, so 1.35 becomes 1 and then 2.7. Multiplying by a ratio could round
      // differently. With equal scales the value must be left alone, since dividing and
      // multiplying back need not return the same bits.
      const float want = c.factor == 1.0f ? m.vertices[i] : m.vertices[i] / c.fileScale * c.slotScale;
      EXPECT_EQ(s.mesh.vertices[i], want) << "bit for bit";
    }
    EXPECT_EQ(s.keyframes[5], c.factor == 1.0f ? m.keyframes[5] : m.keyframes[5] / c.fileScale * c.slotScale);
    EXPECT_EQ(s.mesh.animatedUvs != nullptr, c.keepsAnimatedUvs);
    ResetModelStoreForTest();
  }
}

// Bytes of the file with the four bytes at offset replaced by word.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t offset, uint32_t word) {
  // The word is stored low byte first, so 1000 (0x3E8) becomes E8 03 00 00. The bytes come in by
  // value, which lets many cases patch the same good file. The offset must leave room for four
  // bytes.
  for (int32_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(word >> (8 * i));
  return bytes;
}

uint32_t FloatBits(float f) {
  uint32_t b;
  // Copying the bytes is the defined way to get at a float's bits; reading it through an integer
  // pointer would break the aliasing rules.
  std::memcpy(&b, &f, 4);
  return b;
}

TEST_F(Bse, HostileFilesAreRefusedNamingFileAndValue) {
  const BseModel still = TestTetrahedron(false);
  const BseModel animated = TestTetrahedron(true);
  const std::vector<uint8_t> good = MakeBseFile(still);
  const std::vector<uint8_t> moving = MakeBseFile(animated);
  // Offsets in the still file: header 16, VERT tag 16, vertices 20..68, POLY tag 68, polygons 72..200.
  const size_t vertices = 20, polygons = 72, scal = good.size() - 4;
  BseModel noFaces = still;
  noFaces.polygons.clear(), noFaces.colours.clear(), noFaces.uvs.clear(), noFaces.flags.clear();
  BseModel noVertices = still;
  noVertices.vertices.clear();
  BseWriteOptions badTag;
  badTag.vertexTag = "VERX";
  BseModel autoUvs = still;
  // 24 floats are 4 polygons of 3 corners with 2 coordinates, the right amount for one frame, but
  // the still model declares no frames.
  autoUvs.animatedUvs = std::vector<float>(24, 0.5f);
  // The large counts are chosen for their products. 0x40000000 vertices of 12 bytes come to 0 in
  // 32-bit arithmetic, and so do 0x10000000 keyframes of 48 bytes, so a size check done in 32 bits
  // would let them through. Valid corners for four vertices are 0, 3, 6 and 9, which makes 12 the
  // first one out of range.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* value;  // the message names it
  } cases[] = {
      {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 12), "12 bytes"},
      {"cut in VERT", std::vector<uint8_t>(good.begin(), good.begin() + 40), "40"},
      {"cut in POLY", std::vector<uint8_t>(good.begin(), good.begin() + 150), "150"},
      {"cut in FLAG", std::vector<uint8_t>(good.begin(), good.end() - 10), "need"},
      {"cut in FRMS", std::vector<uint8_t>(moving.begin(), moving.begin() + static_cast<long>(moving.size()) - 250), "keyframes"},
      {"polygon count past the data", Patched(good, 4, 1000), "1000"},
      {"vertex count past the data", Patched(good, 8, 0x40000000), "1073741824"},
      {"polygon count overflowing 32 bits", Patched(good, 4, 0xFFFFFFFF), "4294967295"},
      {"keyframe count past the data", Patched(good, 12, 0x10000000), "268435456"},
      {"zero polygons", MakeBseFile(noFaces), "polygon count 0"},
      {"zero vertices", MakeBseFile(noVertices), "vertex count 0"},
      {"corner at 3V", Patched(good, polygons + 4, 12), "is 12"},
      {"corner not a multiple of 3", Patched(good, polygons, 4), "is 4"},
      {"negative corner", Patched(good, polygons + 8, 0xFFFFFFFD), "is -3"},
      {"NaN vertex", Patched(good, vertices + 8, FloatBits(std::numeric_limits<float>::quiet_NaN())), "nan"},
      {"infinite vertex", Patched(good, vertices, FloatBits(std::numeric_limits<float>::infinity())), "inf"},
      {"SCAL 0", Patched(good, scal, FloatBits(0.0f)), "SCAL 0"},
      {"SCAL NaN", Patched(good, scal, FloatBits(std::numeric_limits<float>::quiet_NaN())), "SCAL nan"},
      {"wrong chunk tag", MakeBseFile(still, badTag), "VERX"},
      {"animated UVs without keyframes", MakeBseFile(autoUvs), "keyframe count 0"},
      {"not a BSE file", Patched(good, 0, 0x20202020), "BSE1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.bytes, 1.35f), 0) << c.what;
    EXPECT_NE(std::strstr(error, "data\\models\\t.BSE"), nullptr) << c.what << ": " << error;
    EXPECT_NE(std::strstr(error, c.value), nullptr) << c.what << ": " << error;
    const ModelSlot& s = gModelSlots[3];
    // A refused parse must leave no blocks behind in the slot. This loop depends on it, as the
    // next Parse clears the slot without a reset in between.
    EXPECT_EQ(s.mesh.vertices, nullptr) << c.what;
    EXPECT_EQ(s.mesh.polygons, nullptr) << c.what;
    EXPECT_EQ(s.keyframes, nullptr) << c.what;
    EXPECT_EQ(s.mesh.polygonCount, 0) << c.what;
  }
}

TEST_F(Bse, AHostileFileLeavesNoSlotTaken) {
  ScratchFolder folder;
  std::filesystem::create_directories(folder.Path("data/models"));
  std::string error;
  std::vector<uint8_t> bytes = MakeBseFile(TestTetrahedron(false));
  // Byte 72 is the low byte of the first polygon's first corner, and the message checked below
  // quotes the resulting value.
  bytes[72] = 13;  // a corner that is not a multiple of 3
  ASSERT_TRUE(WriteFileBytes(folder.Path("data/models/bad.BSE"), bytes, &error));
  // The name is given without an extension, yet the message must still name the BSE file that was
  // found.
  EXPECT_EQ(LoadModel("data\\models\\bad", 1.0f, 0, 0), -1);
  EXPECT_NE(std::strstr(gModelLoadError, "bad.BSE"), nullptr) << gModelLoadError;
  EXPECT_NE(std::strstr(gModelLoadError, "is 13"), nullptr) << gModelLoadError;
  for (const ModelSlot& s : gModelSlots) EXPECT_EQ(s.inUse, 0u);
}

}  // namespace
