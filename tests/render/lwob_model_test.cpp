/*
 * Tests the loading of LWOB models and of the .uv text that gives their polygons texture
 * coordinates and flags. Each test writes its files to a scratch folder under one name, obj, loads
 * them through LoadModel and reads the mesh from the slot table or the reason from
 * gModelLoadError. The slot table is global and is reset around each test, and between cases that
 * reuse the name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "formats/image_writers.h"
#include "platform/angles.h"
#include "platform/command_line.h"
#include "platform/image_test_support.h"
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
void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// One point on each axis at distances 1, 2 and 3, so a turn that mixes up axes or signs shows in
// the coordinates.
LwobModel Triangle() {
  LwobModel m;
  m.points = {1.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 3.0f};
  m.polygons = {{0, 1, 2}};
  return m;
}

class Lwob : public ::testing::Test {
 protected:
  void SetUp() override {
    InitAngleMath();
    ResetModelStoreForTest();
    gOptSourceModels = 1;
  }
  void TearDown() override { ResetModelStoreForTest(); }
  // With uv null no .uv file is written, and the polygons stay untextured.
  void Write(const LwobModel& m, const char* uv = nullptr) {
    WriteBytes(folder_.Path("data/models/obj.LWO"), MakeLwobFile(m));
    if (uv != nullptr) WriteText(folder_.Path("data/models/obj.uv"), uv);
  }
  void WriteTexture() {
    WriteBytes(folder_.Path("data/models/obj.TGA"), MakeTarga16(128, 8, std::vector<uint16_t>(128 * 8, 0x1234), true));
  }
  // Asks for .lwo while the file on disk is .LWO, so the lookup has to ignore case.
  int32_t Load() { return LoadModel("data\\models\\obj.lwo", 1.0f, 0, 0); }
  ScratchFolder folder_;
};

TEST_F(Lwob, PointsPassTheTurnTheOrientationTheScaleAndTheFlipOfY) {
  LwobModel m = Triangle();
  Write(m);
  const std::vector<uint8_t> bytes = MakeLwobFile(m);
  // The first point's x is stored big-endian: 3F 80 00 00.
  const uint8_t one[4] = {0x3F, 0x80, 0x00, 0x00};
  // Offset 34: 12 bytes of FORM, size and type, a first chunk of 8 + 6 bytes, then the 8-byte
  // header of the points chunk.
  ASSERT_EQ(0, std::memcmp(&bytes[12 + 8 + 6 + 8], one, 4));
  const int32_t slot = Load();
  ASSERT_GE(slot, 0) << gModelLoadError;
  const MeshRecord& mesh = gModelSlots[slot].mesh;
  // The chain worked out by hand: R0(-1024) takes (x, y, z) to (x, z, -y)
  // (or its mirror); then M = R1(2048) R2(-1024), scale 1.35, y negated.
  Matrix3 r, mm, f;
  // 1024 is a quarter turn, so 2048 is a half turn. The order of the product matters: the turn
  // about z acts on a point before the one about y.
  GetRotationMatrix(&r, AXIS_X, -1024);
  GetRotationMatrix(&mm, AXIS_Y, 2048);
  GetRotationMatrix(&f, AXIS_Z, -1024);
  MultiplyMatrixInPlace(&mm, f);
  for (int32_t i = 0; i < 3; ++i) {
    double p[3] = {m.points[i * 3], m.points[i * 3 + 1], m.points[i * 3 + 2]};
    double q[3], s[3];
    for (int32_t row = 0; row < 3; ++row) q[row] = r.m[row * 3] * p[0] + r.m[row * 3 + 1] * p[1] + r.m[row * 3 + 2] * p[2];
    for (int32_t row = 0; row < 3; ++row) s[row] = mm.m[row * 3] * q[0] + mm.m[row * 3 + 1] * q[1] + mm.m[row * 3 + 2] * q[2];
    EXPECT_NEAR(mesh.vertices[i * 3], 1.35 * s[0], 1e-5);
    EXPECT_NEAR(mesh.vertices[i * 3 + 1], -1.35 * s[1], 1e-5);
    EXPECT_NEAR(mesh.vertices[i * 3 + 2], 1.35 * s[2], 1e-5);
  }
  // Every point keeps its length: a rotation and a flip, then the scale.
  EXPECT_NEAR(std::hypot(mesh.vertices[0], mesh.vertices[1], mesh.vertices[2]), 1.35, 1e-5);
  // Triangle (0, 1, 2) becomes corners (6, 3, 0): the winding is reversed.
  EXPECT_EQ(mesh.polygons[0].corners[0], 6);
  EXPECT_EQ(mesh.polygons[0].corners[1], 3);
  EXPECT_EQ(mesh.polygons[0].corners[2], 0);
  EXPECT_EQ(mesh.polygons[0].material, 1);
  EXPECT_EQ(mesh.colours, nullptr);
  EXPECT_EQ(mesh.polygonFlags[0], 0u) << "no .uv file: untextured";
}

TEST_F(Lwob, UvStatementsSelectPolygonsAndCornersAndWrapTheirCoordinates) {
  // A .uv file is read as a running selection: POLY picks a polygon, marks it textured and drops
  // its earlier flags, VERT picks a corner, and VERT_CUV acts on that corner. Its first number
  // decides how: 0 sets u and v, 1 makes the polygon translucent and leaves them alone, and a
  // negative one does nothing.
  struct Case {
    const char* name;
    // Coordinates are brought into 0 to 1, both ends included, by whole steps: 1.5 becomes 0.5, 2
    // becomes 1, -0.25 becomes 0.75 and -1 becomes 0. Taking 1 from 3e30 leaves a float unchanged,
    // so a plain loop would never finish; such values come out as 0.
    const char* uv;
    // Without a texture the polygon loses its textured flag, but its coordinates are still stored.
    bool texture;
    uint32_t flags;
    float corner2[2];  // mesh corner 2 (file corner 0)
  } cases[] = {
      {"POLY_0 ignored, POLY 0 selects", "POLY_0\nPOLY 0\nVERT 0\nVERT_CUV 0 0.25 1.5\n", true, MESH_TEXTURED,
       {0.25f, 0.5f}},
      {"before any POLY nothing is set", "VERT 0\nVERT_CUV 0 0.25 0.5\nVERT_CUV 1 0 0\n", true, 0, {0, 0}},
      {"VERT_CUV 1 is translucent and keeps the UVs", "POLY 0\nVERT 0\nVERT_CUV 0 0.5 0.5\nVERT_CUV 1 0 0\n", true,
       MESH_TEXTURED | MESH_TRANSLUCENT, {0.5f, 0.5f}},
      {"a negative flag does nothing", "POLY 0\nVERT 0\nVERT_CUV -1 0.5 0.5\n", true, MESH_TEXTURED, {0, 0}},
      {"POLY out of range is ignored", "POLY 7\nVERT 0\nVERT_CUV 0 0.5 0.5\n", true, 0, {0, 0}},
      {"no texture: untextured", "POLY 0\nVERT 0\nVERT_CUV 0 -0.25 -1\n", false, 0, {0.75f, 0.0f}},
      {"wraps: 2 stays 1, -1.5 -> 0.5", "POLY 0\nVERT 0\nVERT_CUV 0 2 -1.5\n", true, MESH_TEXTURED, {1.0f, 0.5f}},
      {"inf is ignored and huge values end", "POLY 0\nVERT 0\nVERT_CUV 0 inf 0.5\nVERT_CUV 0 3e30 -3e30\n", true,
       MESH_TEXTURED, {0.0f, 0.0f}},
      {"a second POLY resets the flags", "POLY 0\nVERT_CUV 1 0 0\nPOLY 0\n", true, MESH_TEXTURED, {0, 0}},
      {"a line past 254 characters is cut, not overflowed",
       "POLYxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx 0\n",
       true, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    ResetModelStoreForTest();
    // The folder lives through all the cases, so a texture from the one before would spoil the
    // case that needs none.
    std::filesystem::remove(folder_.Path("data/models/obj.TGA"));
    if (c.texture) WriteTexture();
    Write(Triangle(), c.uv);
    const int32_t slot = Load();
    ASSERT_GE(slot, 0) << c.name << ": " << gModelLoadError;
    const MeshRecord& mesh = gModelSlots[slot].mesh;
    EXPECT_EQ(mesh.polygonFlags[0], c.flags) << c.name;
    // Two floats a corner, so corner 2 is at 4 and 5. It is file corner 0 because loading reverses
    // the winding.
    EXPECT_FLOAT_EQ(mesh.uvs[4], c.corner2[0]) << c.name;
    EXPECT_FLOAT_EQ(mesh.uvs[5], c.corner2[1]) << c.name;
    // Having a .TGA is not enough: the mesh points at the pixels only if its polygon is textured.
    EXPECT_EQ(mesh.texturePixels != nullptr, (c.flags & MESH_TEXTURED) != 0) << c.name;
  }
}

TEST_F(Lwob, HostileFilesAreRefusedOrReadSafely) {
  // Puts raw chunks into a FORM, so a case can break their order, size or type. The FORM's own
  // size stays 0 even in the files that must load, so the loader cannot depend on it.
  auto form = [](const std::vector<std::vector<uint8_t>>& chunks, const char* type = "LWOB") {
    std::vector<uint8_t> body(type, type + 4);
    for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    std::vector<uint8_t> out = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
    out.insert(out.end(), body.begin(), body.end());
    return out;
  };
  // Packs 16-bit values high byte first, as IFF stores them: 3 becomes 00 03.
  auto words = [](std::initializer_list<uint16_t> w) {
    std::vector<uint8_t> out;
    for (uint16_t v : w) out.insert(out.end(), {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
    return out;
  };
  // Three points of three floats. 3F 80 at bytes 0, 16 and 32 sets floats 0, 4 and 8 to 1.0,
  // giving (1, 0, 0), (0, 1, 0) and (0, 0, 1).
  std::vector<uint8_t> points(36, 0);
  points[0] = 0x3F, points[1] = 0x80;
  points[16] = 0x3F, points[17] = 0x80;
  points[32] = 0x3F, points[33] = 0x80;
  // Ten bytes a polygon: a count of 3, three point numbers and a surface number, two bytes each.
  std::vector<uint8_t> big(3000 * 10);
  for (int32_t i = 0; i < 3000; ++i) {
    const std::vector<uint8_t> p = words({3, 0, 1, 2, 1});
    std::copy(p.begin(), p.end(), big.begin() + i * 10);
  }
  std::vector<uint8_t> pastEnd = IffChunk("POLS", words({3, 0, 1, 2, 1}));
  pastEnd[7] = 40;  // the size says 40 bytes, 10 are there
  // A body of three bytes is followed by a pad byte. A reader that did not skip it would look for
  // the next chunk one byte too early.
  std::vector<uint8_t> odd = IffChunk("SRFS", {'A', 0, 'B'});
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    // A damaged chunk size or point number refuses the whole file: with three points, number 2 is
    // the last allowed and 3 is not. A polygon cut off by the end of POLS is dropped and those
    // before it stay. Point numbers can be checked only once all chunks are read, since POLS may
    // come before PNTS.
    int32_t polygons;  // -1: refused
    const char* error;
  } cases[] = {
      {"a chunk past the end", form({IffChunk("PNTS", points), pastEnd}), -1, "POLS"},
      {"an index past the points", form({IffChunk("PNTS", points), IffChunk("POLS", words({3, 0, 1, 3, 1}))}), -1,
       "is 3"},
      {"points after polygons", form({IffChunk("POLS", words({3, 0, 1, 2, 1})), IffChunk("PNTS", points)}), 1, ""},
      {"a polygon of two points stays, degenerate",
       form({IffChunk("PNTS", points), IffChunk("POLS", words({2, 0, 1, 1, 3, 0, 1, 2, 1}))}), 2, ""},
      {"a count past the end of POLS", form({IffChunk("PNTS", points), IffChunk("POLS", words({3, 0, 1, 2, 1, 9, 0}))}),
       1, ""},
      {"a FORM of another type", form({IffChunk("PNTS", points)}, "LWO2"), -1, "LWO2"},
      {"an odd chunk is padded", form({odd, IffChunk("PNTS", points), IffChunk("POLS", words({3, 0, 1, 2, 1}))}), 1, ""},
      {"3000 polygons keep 2047", form({IffChunk("PNTS", points), IffChunk("POLS", big)}), 2047, ""},
      {"a second PNTS replaces the first",
       form({IffChunk("PNTS", points), IffChunk("PNTS", points), IffChunk("POLS", words({3, 0, 1, 2, 1}))}), 1, ""},
      {"zero points", form({IffChunk("POLS", words({3, 0, 1, 2, 1}))}), -1, "is 0"},
      {"nothing at all", form({}), -1, "no points"},
      {"a cut size", {'F', 'O', 'R', 'M', 0, 0, 0, 0, 'L', 'W', 'O', 'B', 'P', 'N', 'T'}, -1, ""},
  };
  for (const Case& c : cases) {
    ResetModelStoreForTest();
    WriteBytes(folder_.Path("data/models/obj.LWO"), c.file);
    const int32_t slot = Load();
    if (c.polygons < 0) {
      EXPECT_EQ(slot, -1) << c.name;
      EXPECT_NE(std::string(gModelLoadError).find("obj.LWO"), std::string::npos) << c.name << ": " << gModelLoadError;
      EXPECT_NE(std::string(gModelLoadError).find(c.error), std::string::npos) << c.name << ": " << gModelLoadError;
      // A refused file must not leave the first slot marked as taken.
      EXPECT_EQ(gModelSlots[0].inUse, 0u) << c.name;
    } else {
      ASSERT_GE(slot, 0) << c.name << ": " << gModelLoadError;
      EXPECT_EQ(gModelSlots[slot].mesh.polygonCount, c.polygons) << c.name;
    }
  }
}

}  // namespace
