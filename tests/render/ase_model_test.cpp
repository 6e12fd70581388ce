/*
 * Drives the ASE text model loader end to end: scene text is assembled in memory, written to a
 * scratch folder as a model file, loaded through LoadModel, and the resulting mesh is compared
 * with values worked out by hand. Load() in the fixture is the path nearly all tests take, and the
 * slot it returns leads to the mesh in gModelSlots. The animation tests go one step further and
 * run ReadAseAnimation over the same file, using the vertex count, polygon count and scale the
 * load left in the slot. The model store and the gAse globals are shared state, so each load must
 * be examined before the next one replaces it.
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
#include "platform/memory.h"
#include "render/model_lines.h"
#include "render/model_slots.h"
#include "render/model_sources.h"
#include "render/model_test_support.h"
#include "render/source_text.h"
#include "formats/source_model_writers.h"

namespace {

// ofstream does not create missing folders, so they are made first. Binary mode keeps each newline
// as one byte on every platform. The stream is a temporary that closes at the end of its
// statement, so the text is on disk before a loader opens it.
void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// An object of 8 vertices (a box's corners) and the faces given.
std::string Object(const char* name, const std::string& faces, int32_t faceCount, const std::string& extra = "") {
  // The faces and extra texts are pasted in unchecked, and faceCount is written as given, so a
  // caller can make the declared count disagree with the lines that follow.
  std::string o = "*GEOMOBJECT {\n\t*NODE_NAME \"" + std::string(name) + "\"\n\t*MESH {\n\t\t*TIMEVALUE 0\n" +
                  "\t\t*MESH_NUMVERTEX 8\n\t\t*MESH_NUMFACES " + std::to_string(faceCount) +
                  "\n\t\t*MESH_VERTEX_LIST {\n";
  // The bits of i are the coordinates: x is bit 0, y is bit 1 and z is bit 2, so vertex 5 is (1,
  // 0, 1).
  for (int32_t i = 0; i < 8; ++i)
    o += "\t\t\t*MESH_VERTEX " + std::to_string(i) + "\t" + std::to_string(i & 1) + "\t" +
         std::to_string((i >> 1) & 1) + "\t" + std::to_string(i >> 2) + "\n";
  // The extra text comes after the face list but still inside the MESH braces, which is where
  // texture vertex, colour and further vertex lines belong.
  o += "\t\t}\n\t\t*MESH_FACE_LIST {\n" + faces + "\t\t}\n" + extra + "\t}\n}\n";
  return o;
}

// Each submaterial is a separate case for the polygon flags, picked by a face's MTLID: 0 has a
// bitmap and transparency 0.5, 1 has no bitmap but transparency 0.75 and self-illumination, and 2
// has only transparency 0.25.
const char* kMaterials =
    "*MATERIAL_LIST {\n*MATERIAL 0 {\n"
    "\t*SUBMATERIAL 0 {\n\t\t*MATERIAL_TRANSPARENCY 0.5000\n\t\t*MAP_DIFFUSE {\n\t\t\t*BITMAP \"C:\\maps\\box.tga\"\n"
    "\t\t\t*BITMAP_FILTER Pyramidal\n\t\t}\n\t}\n"
    "\t*SUBMATERIAL 1 {\n\t\t*MATERIAL_TRANSPARENCY 0.7500\n\t\t*MATERIAL_SELFILLUM 1.0000\n\t}\n"
    "\t*SUBMATERIAL 2 {\n\t\t*MATERIAL_TRANSPARENCY 0.2500\n\t}\n}\n}\n";

class Ase : public ::testing::Test {
 protected:
  void SetUp() override {
    InitAngleMath();
    ResetModelStoreForTest();
    gOptSourceModels = 1;
  }
  void TearDown() override { ResetModelStoreForTest(); }
  int32_t Load(const std::string& text, bool texture = true, int32_t width = 128, int32_t height = 64) {
    // Every load uses the same path, so the store is emptied first. A slot number or mesh
    // reference from an earlier Load is no longer valid after this.
    ResetModelStoreForTest();
    WriteText(folder_.Path("data/models/box.ASE"), text);
    // A texture written by an earlier Load in the same test would still be found, and a load with
    // texture set to false would then not be bare. Removing a file that is not there is no error.
    std::filesystem::remove(folder_.Path("data/models/box.TGA"));
    if (texture) {
      // The default size of 128 by 64 is what the expected texture coordinates are computed from,
      // so changing it changes the insets of 0.5 / 128 and 0.99 / 64. No test here looks at the
      // pixels.
      const std::vector<uint8_t> tga = MakeTarga16(static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                                                   std::vector<uint16_t>(static_cast<size_t>(width * height), 0x1234), true);
      std::ofstream(folder_.Path("data/models/box.TGA"), std::ios::binary)
          .write(reinterpret_cast<const char*>(tga.data()), static_cast<std::streamsize>(tga.size()));
    }
    return LoadModel("data\\models\\box.ase", 1.0f, 0, 0);
  }
  ScratchFolder folder_;
};

TEST_F(Ase, KeywordsFlagsAndObjectBases) {
  // The faces carry MTLID 0, 1, 2 and none. The first has a smoothing group before its MTLID, and
  // the FACENORMAL line is there because its keyword begins like MESH_FACE without being a face.
  const std::string faces =
      "\t\t\t*MESH_FACE 0: A: 0 B: 1 C: 2 AB: 1 BC: 1 CA: 0 *MESH_SMOOTHING 1 *MESH_MTLID 0\n"
      "\t\t\t*MESH_FACENORMAL 1 0.0 0.0 1.0\n"
      "\t\t\t*MESH_FACE 1: A: 1 B: 2 C: 3 AB: 1 BC: 1 CA: 0 *MESH_MTLID 1\n"
      "\t\t\t*MESH_FACE 2: A: 2 B: 3 C: 4 AB: 1 BC: 1 CA: 0 *MESH_MTLID 2\n"
      "\t\t\t*MESH_FACE 3: A: 3 B: 4 C: 5 AB: 1 BC: 1 CA: 0\n";
  const std::string second = "\t\t\t*MESH_FACE 0: A: 0 B: 7 C: 1 *MESH_MTLID 0\n";
  const std::string text = std::string(kMaterials) + Object("Box01", faces, 4) + Object("Bip01 Pelvis", second, 1) +
                           Object("Box02", second, 1) +
                           "*GEOMOBJECT {\n\t*NODE_NAME \"Late\"\n\t*MESH {\n\t\t*TIMEVALUE 160\n"
                           "\t\t*MESH_NUMVERTEX 8\n\t}\n}\n";
  const int32_t slot = Load(text);
  ASSERT_GE(slot, 0) << gModelLoadError;
  const MeshRecord& m = gModelSlots[slot].mesh;
  EXPECT_EQ(m.vertexCount, 16) << "the Bip object and the object of time 160 add nothing";
  ASSERT_EQ(m.polygonCount, 5);
  EXPECT_EQ(m.polygonFlags[0], MESH_TEXTURED | MESH_TRANSLUCENT) << "bitmap, transparency 0.5";
  EXPECT_EQ(m.polygonFlags[1], MESH_ALPHA | MESH_SELF_LIT) << "no bitmap in a file that has one; 0.75; lit";
  EXPECT_EQ(m.polygonFlags[2], 0u) << "0.25 gives nothing";
  EXPECT_EQ(m.polygonFlags[3], 0u) << "no MTLID";
  // Corners are stored as offsets into the float array, three per vertex. Box02 starts at mesh
  // vertex 8, so its A of 0 becomes 8 * 3 = 24 and its B of 7 becomes 15 * 3 = 45.
  EXPECT_EQ(m.polygons[4].corners[0], 8 * 3) << "the second object's A = 0 is mesh vertex 8";
  EXPECT_EQ(m.polygons[4].corners[1], 15 * 3);
  // The index counts through the whole mesh: this is face 0 of its own object but follows the four
  // faces of Box01.
  EXPECT_EQ(m.polygons[4].sourceIndex, 4);
  EXPECT_EQ(m.polygons[0].corners[1], 3) << "no winding change";
  // All four objects are entered in the table, including the two that give no geometry. Box02
  // therefore sits at index 2 although it is the second object in the mesh, and its bases are 8
  // vertices and 4 polygons.
  EXPECT_EQ(gAseObjectCount, 4);
  EXPECT_STREQ(gAseObjectNames[2], "Box02");
  EXPECT_EQ(gAseObjectVertexBase[2], 8);
  EXPECT_EQ(gAseObjectPolygonBase[2], 4);

  // Without any BITMAP an MTLID face is textured when the model has a texture.
  const int32_t plain = Load(Object("Box01", faces, 4));
  ASSERT_GE(plain, 0);
  EXPECT_EQ(gModelSlots[plain].mesh.polygonFlags[0], MESH_TEXTURED);
  EXPECT_EQ(gModelSlots[plain].mesh.polygonFlags[3], 0u);
  // A BITMAP outside any submaterial does not count.
  const int32_t outside = Load("*BITMAP \"x.tga\"\n" + Object("Box01", faces, 4));
  // Had the stray BITMAP counted, this MTLID 1 face would have lost its texture flag, as it did in
  // the first load.
  EXPECT_EQ(gModelSlots[outside].mesh.polygonFlags[1], MESH_TEXTURED);
}

TEST(AseTextureVertex, WrapsAndInsetsTheEdges) {
  struct Case {
    float u, v, wantU, wantV;
  } cases[] = {
      {1.0f, 0.0f, 1.0f - 0.5f / 128, 0.99f / 64},
      {-1.0f, -1.0f, 0.99f / 128, 1.0f - 0.5f / 64},
      {2.5f, -0.25f, 0.5f, 0.25f},
      {-0.25f, 0.75f, 0.75f, 0.25f},
      {3e30f, -3e30f, 0.99f / 128, 0.99f / 64},
  };
  for (const Case& c : cases) {
    // The reader's rule through its shared pieces: v flipped, wrap, inset.
    float u = WrapAseCoordinate(c.u), v = WrapAseCoordinate(-c.v);
    // The wrap gives exactly 0 or 1 at the edges, so plain equality is enough. An upper edge moves
    // in by half a texel and a lower edge by 0.99 of one.
    if (u == 1.0f) u = 1.0f - 0.5f / 128;
    else if (u == 0.0f) u = 0.99f / 128;
    if (v == 1.0f) v = 1.0f - 0.5f / 64;
    else if (v == 0.0f) v = 0.99f / 64;
    EXPECT_FLOAT_EQ(u, c.wantU) << c.u;
    EXPECT_FLOAT_EQ(v, c.wantV) << c.v;
  }
}

TEST_F(Ase, TextureAndColourFacesFillTheFaceUvsAndColours) {
  const std::string faces = "\t\t\t*MESH_FACE 0: A: 0 B: 1 C: 2 *MESH_MTLID 0\n";
  // Valid lines are mixed with ones that must have no effect: TVERT 9 is past the three declared,
  // TFACE 5 is past the single face, and the second CFACE names colour 7 of two. The infinite u of
  // TVERT 2 is used only by that TFACE 5.
  const std::string extra =
      "\t\t*MESH_NUMTVERTEX 3\n\t\t*MESH_TVERTLIST {\n\t\t\t*MESH_TVERT 0 1.0 0.0 0.0\n"
      "\t\t\t*MESH_TVERT 1 2.5 -0.25 0.0\n\t\t\t*MESH_TVERT 2 inf 0.5 0.0\n\t\t\t*MESH_TVERT 9 0.5 0.5 0.0\n\t\t}\n"
      "\t\t*MESH_TFACELIST {\n\t\t\t*MESH_TFACE 0 0 1 0\n\t\t\t*MESH_TFACE 5 0 1 2\n\t\t}\n"
      "\t\t*MESH_NUMCVERTEX 2\n\t\t*MESH_CVERTLIST {\n\t\t\t*MESH_VERTCOL 0 1.0 0.5 -1.0\n"
      "\t\t\t*MESH_VERTCOL 1 2.0 nan 0.0\n\t\t}\n\t\t*MESH_CFACELIST {\n\t\t\t*MESH_CFACE 0 0 1 0\n"
      "\t\t\t*MESH_CFACE 0 0 7 0\n\t\t}\n";
  const int32_t slot = Load(Object("Box01", faces, 1, extra));
  ASSERT_GE(slot, 0) << gModelLoadError;
  const MeshRecord& m = gModelSlots[slot].mesh;
  EXPECT_FLOAT_EQ(m.uvs[0], 1.0f - 0.5f / 128);
  EXPECT_FLOAT_EQ(m.uvs[1], 0.99f / 64);
  EXPECT_FLOAT_EQ(m.uvs[2], 0.5f);
  EXPECT_FLOAT_EQ(m.uvs[3], 0.25f);
  // Face 0 takes colours 0, 1, 0. Components are clamped to 0..1 and truncated after scaling, so
  // 0.5 gives 127, 2.0 gives 255, and both -1.0 and nan give 0.
  const uint8_t colours[9] = {255, 127, 0, 255, 0, 0, 255, 127, 0};
  for (int32_t k = 0; k < 9; ++k) EXPECT_EQ(m.colours[k], colours[k]) << k;
  // Without a texture the texture lines are not read.
  const int32_t bare = Load(Object("Box01", faces, 1, extra), false);
  ASSERT_GE(bare, 0);
  EXPECT_EQ(gModelSlots[bare].mesh.uvs[0], 0.0f);
  EXPECT_EQ(gModelSlots[bare].mesh.polygonFlags[0], 0u);
}

// Two objects, three frames, laid out as an exporter writes them (lists in
// braces inside each frame), plus the block of a skeleton object.
std::string AnimatedScene() {
  AseScene scene;
  for (int32_t o = 0; o < 2; ++o) {
    AseObject ob;
    ob.name = o == 0 ? "Body" : "Rotor";
    for (int32_t i = 0; i < 4; ++i) ob.vertices.insert(ob.vertices.end(), {float(i), float(o), 0.0f});
    ob.faces = {0, 1, 2, 1, 2, 3};
    ob.materials = {0, 0};
    // The rotor has one frame fewer than the body, which leaves frame 2 without rotor data.
    const int32_t frames = o == 0 ? 3 : 2;
    for (int32_t f = 0; f < frames; ++f) {
      std::vector<float> frame = ob.vertices;
      // Only z changes from frame to frame: the body goes 10, 11, 12 and the rotor 20, 21, so a
      // length tells both the object and the frame.
      for (size_t k = 2; k < frame.size(); k += 3) frame[k] = float(10 * (o + 1) + f);
      ob.frames.push_back(frame);
    }
    scene.objects.push_back(ob);
  }
  // The skeleton object repeats the rotor's data under another name. If its block were written
  // over object 0, vertex 0 would have z 20 instead of 10 in frame 0.
  scene.objects.push_back(scene.objects[1]);
  scene.objects[2].name = "Bip01";
  return MakeAseFile(scene);
}

TEST_F(Ase, AnimationBlocksBecomeKeyframesOfTheirObjects) {
  const int32_t slot = Load(AnimatedScene());
  ASSERT_GE(slot, 0) << gModelLoadError;
  ModelSlot& s = gModelSlots[slot];
  ASSERT_EQ(s.mesh.vertexCount, 8);
  const char* name = "data\\models\\box.ASE";
  // With a null key buffer the call serves to count frames; the real reads below then use a buffer
  // sized for that count.
  ReadAseAnimation(name, nullptr, 8, s.scale, 2048, s.mesh.polygonCount, &s.mesh.animatedUvs, slot);
  ASSERT_EQ(gAseFrameCount, 3);
  for (int32_t pass = 0; pass < 2; ++pass) {  // the second call frees the first UV block (ASan)
    // The buffer holds 3 frames of 8 vertices of 3 floats. It is filled with -7 so that a zero
    // found later must have been written by the reader.
    std::vector<float> keys(3 * 8 * 3, -7.0f);
    ReadAseAnimation(name, keys.data(), 8, s.scale, 3, s.mesh.polygonCount, &s.mesh.animatedUvs, slot);
    ASSERT_EQ(gAseFrameCount, 3);
    // The stored z goes through the same map as the mesh; compare lengths of
    // the mapped points against the scaled stored ones.
    auto length = [&](int32_t f, int32_t v) {
      const float* p = &keys[(f * 8 + v) * 3];
      // A length does not depend on the order or sign of the axes, so the check needs no knowledge
      // of how the mesh map turns the points.
      return std::hypot(p[0], p[1], p[2]);
    };
    const float scale = s.scale;
    EXPECT_NEAR(length(0, 1), scale * std::hypot(1.0f, 0.0f, 10.0f), 1e-3);
    EXPECT_NEAR(length(2, 1), scale * std::hypot(1.0f, 0.0f, 12.0f), 1e-3);
    EXPECT_NEAR(length(1, 5), scale * std::hypot(1.0f, 1.0f, 21.0f), 1e-3) << "the second object's base is 4";
    // Block 0 copies each frame forward; block 1 wrote frames 0 and 1 of the
    // rotor; frame 2 of the rotor is the zero fill.
    EXPECT_EQ(length(2, 5), 0.0f);
    // The Bip block was skipped, not written over object 0.
    EXPECT_NEAR(length(0, 0), scale * 10.0f, 1e-3);
  }
  // The 3DSFRAMES load makes a block of its own.
  const uint32_t handle = LoadModelKeyframes(name, slot, 3);
  const KeyframeBlock* block = LookUpKeyframeBlock(handle);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->frames, 3);
  EXPECT_NE(block->keys[(2 * 8 + 1) * 3 + 2], 0.0f);
}

TEST_F(Ase, HostileLinesDoNotCrash) {
  std::string many;
  // With the object placed in front of them these make 131. Only 128 are read, hence 1024
  // vertices, and the first one carries the only face.
  for (int32_t i = 0; i < 130; ++i) many += Object(("O" + std::to_string(i)).c_str(), "", 0);
  struct Case {
    const char* name;
    std::string text;
    int32_t vertices;  // -1 refused
  } cases[] = {
      {"out-of-range indices",
       Object("A", "*MESH_FACE 0: A: 9 B: 1 C: 2\n*MESH_FACE 5: A: 0 B: 1 C: 2\n*MESH_FACE -1: A: 0 B: 1 C: 2\n", 1,
              "*MESH_VERTEX 99 1 1 1\n*MESH_VERTEX -3 1 1 1\n*MESH_CFACE 0 5 5 5\n*MESH_VERTCOL 4 1 1 1\n"),
       8},
      {"a missing colon", Object("A", "*MESH_FACE 0: A: 0 B: 1 C 2\n*MESH_FACE 0: A: 0 B: 1 C: 2\n", 1), 8},
      {"130 objects: those past 128 are not read", Object("First", "*MESH_FACE 0: A: 0 B: 1 C: 2\n", 1) + many,
       128 * 8},
      {"NUMVERTEX 2^31", "*GEOMOBJECT {\n*MESH_NUMVERTEX 2147483647\n*MESH_NUMFACES 1\n}\n", -1},
      {"NUMFACES past the limit", Object("A", "", 1) + "*GEOMOBJECT {\n*MESH_NUMFACES 2000000000\n}\n", -1},
      {"zero counts", "*GEOMOBJECT {\n*MESH_NUMVERTEX 0\n*MESH_NUMFACES 0\n}\n", -1},
      {"an unquoted long name", "*GEOMOBJECT {\n*NODE_NAME " + std::string(300, 'n') + "\n" + "}\n", -1},
  };
  for (const Case& c : cases) {
    const int32_t slot = Load(c.text);
    if (c.vertices < 0) {
      EXPECT_EQ(slot, -1) << c.name;
      // A refusal must leave a message that names the file, not just return -1.
      EXPECT_NE(std::string(gModelLoadError).find("box.ASE"), std::string::npos) << c.name << ": " << gModelLoadError;
      continue;
    }
    ASSERT_GE(slot, 0) << c.name << ": " << gModelLoadError;
    EXPECT_EQ(gModelSlots[slot].mesh.vertexCount, c.vertices) << c.name;
    ModelSlot& s = gModelSlots[slot];
    // The odd text is read a second time as animation, with room for 4 frames. The keys are not
    // checked; the point is that the reader stays within the buffer.
    std::vector<float> keys(static_cast<size_t>(s.mesh.vertexCount) * 3 * 4);
    ReadAseAnimation("data\\models\\box.ASE", keys.data(), s.mesh.vertexCount, s.scale, 4, s.mesh.polygonCount,
                     &s.mesh.animatedUvs, slot);
  }
}

}  // namespace
