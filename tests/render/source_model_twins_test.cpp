// The source-format samples (LightWave with .uv, ASE with keyframes, KMD)
// load into the mesh of their BSE twin and draw the same picture; the
// viewer's conversion of each to BSE reloads equal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/angles.h"
#include "platform/command_line.h"
#include "platform/image_test_support.h"
#include "platform/memory.h"
#include "platform/graphics/targa_writer.h"
#include "render/bse_model.h"
#include "render/model_draw.h"
#include "render/model_slots.h"
#include "render/model_sources.h"
#include "render/model_test_support.h"
#include "render/view_transform.h"
#include "sample/sample_models.h"

namespace {

// At 160 x 120 a picture has 19200 pixels, so the mismatch limit further down, one pixel in 200,
// comes to 96.
constexpr int32_t kWidth = 160, kHeight = 120;

}  // namespace

// GoogleTest finds PrintTo by argument-dependent lookup in the namespace of SourceModelSample, so
// this must stay outside the unnamed namespace. Otherwise failures would show the parameter as raw
// bytes.
void PrintTo(const SourceModelSample& s, std::ostream* out) { *out << s.name; }

namespace {

// Every test starts with an emptied model store and a scratch folder holding the samples and a BSE
// twin of the current one. Both sides are loaded at scale 2.0, so their slots can be compared
// value by value.
class SourceTwins : public ::testing::TestWithParam<SourceModelSample> {
 protected:
  void SetUp() override {
    InitAngleMath();
    ResetModelStoreForTest();
    gOptSourceModels = 1;
    std::string error;
    // A failed ASSERT in SetUp skips the test body, but TearDown still runs and resets the store.
    ASSERT_TRUE(WriteSampleModels(folder_.Path(""), &error)) << error;
    // The twin as BSE, with the keyframes the source holds.
    ASSERT_TRUE(WriteBseFile(folder_.Path("data/models/twin.BSE"), SourceSampleTwin(GetParam()), &error)) << error;
    // The twin gets the sample's own image under its own name, so texture differences cannot
    // explain a picture mismatch. copy_file throws if the source is absent or the target already
    // exists.
    std::filesystem::copy_file(folder_.Path(std::string("data/models/") + GetParam().name + ".TGA"),
                               folder_.Path("data/models/twin.TGA"));
  }
  void TearDown() override {
    ResetModelStoreForTest();
    gOptSourceModels = 1;
  }
  std::string SourceName() const { return std::string("data\\models\\") + GetParam().name + GetParam().extension; }
  bool IsKmd() const { return std::strcmp(GetParam().extension, ".KMD") == 0; }
  bool IsAse() const { return std::strcmp(GetParam().extension, ".ASE") == 0; }

  // Loads the source and, for ASE, its keyframes as the viewer does.
  int32_t LoadSource() {
    const int32_t slot = LoadModel(SourceName().c_str(), 2.0f, 0, 0);
    if (slot >= 0 && IsAse()) {
      ModelSlot& m = gModelSlots[slot];
      const std::string name = SourceName();
      // This pass has no output buffer and a frame limit of 2048. It is there for gAseFrameCount,
      // which sizes the buffer for the second pass.
      ReadAseAnimation(name.c_str(), nullptr, m.mesh.vertexCount, m.scale, 2048, m.mesh.polygonCount,
                       &m.mesh.animatedUvs, slot);
      if (gAseFrameCount > 0) {
        // Each key holds three floats, 12 bytes, per vertex: 10 vertices over 4 frames take 480
        // bytes. The slot keeps the pointer, and frameCount must match the frames allocated.
        m.keyframes = static_cast<float*>(
            AllocateMemory(static_cast<uint32_t>(m.mesh.vertexCount * gAseFrameCount * 12)));
        m.frameCount = gAseFrameCount;
        ReadAseAnimation(name.c_str(), m.keyframes, m.mesh.vertexCount, m.scale, gAseFrameCount,
                         m.mesh.polygonCount, &m.mesh.animatedUvs, slot);
      }
    }
    return slot;
  }

  std::vector<uint16_t> Draw(int32_t slot) {
    // The fill colour doubles as the marker for untouched pixels; the coverage count in the twin
    // test compares against the same MakePixel(9, 12, 6).
    std::vector<uint16_t> picture(kWidth * kHeight, MakePixel(9, 12, 6));
    // Both slots get the same light type and shadow setting before drawing, so values left by the
    // different loaders cannot change the picture.
    gModelSlots[slot].lightType = LIGHT_FACE;
    gModelSlots[slot].shadowImage = -1;
    SoftwareModelCanvas canvas(picture.data(), kWidth, kHeight);
    DrawModel(slot, 80, 62, 0, 700, 0, 3.0f, 0, 0);
    return picture;
  }

  // Declared before folder_, so the working directory is read before the scratch folder is
  // constructed. Members initialise in declaration order.
  const std::filesystem::path runFolder_ = std::filesystem::current_path();
  ScratchFolder folder_;
};

// The mesh corner positions of polygon i (KMD meshes do not share vertices,
// so corners are compared by position).
void ExpectSameMesh(const MeshRecord& want, const MeshRecord& got, bool kmd) {
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_EQ(got.polygonCount, want.polygonCount);
  if (!kmd) {
    ASSERT_EQ(got.vertexCount, want.vertexCount);
  }
  for (int32_t i = 0; i < want.polygonCount; ++i) {
    for (int32_t k = 0; k < 3; ++k) {
      if (!kmd) {
        // Corners are offsets into the float array, not vertex numbers: vertex 5 is stored as 15,
        // and its coordinates are at 15, 16 and 17.
        ASSERT_EQ(got.polygons[i].corners[k], want.polygons[i].corners[k]) << "polygon " << i;
      }
      for (int32_t c = 0; c < 3; ++c)
        ASSERT_NEAR(got.vertices[got.polygons[i].corners[k] + c], want.vertices[want.polygons[i].corners[k] + c], 1e-3)
            << "polygon " << i << " corner " << k << " coordinate " << c;
      // Each polygon has six uv floats, two per corner, so corner 1 of polygon 2 is at 14 and 15.
      for (int32_t c = 0; c < 2; ++c)
        ASSERT_NEAR(got.uvs[i * 6 + k * 2 + c], want.uvs[i * 6 + k * 2 + c], 1e-6)
            << "polygon " << i << " corner " << k;
    }
    ASSERT_EQ(got.polygonFlags[i] & 0x03u, want.polygonFlags[i] & 0x03u) << "polygon " << i;
  }
}

TEST_P(SourceTwins, LoadsIntoTheMeshOfItsBseTwinAndDrawsTheSamePicture) {
  const int32_t twin = LoadModel("data\\models\\twin.BSE", 2.0f, 0, 0);
  ASSERT_GE(twin, 0) << gModelLoadError;
  const int32_t source = LoadSource();
  ASSERT_GE(source, 0) << gModelLoadError;
  ExpectSameMesh(gModelSlots[twin].mesh, gModelSlots[source].mesh, IsKmd());
  if (IsAse()) {
    ASSERT_EQ(gModelSlots[source].frameCount, 4);
    // Three coordinates for each vertex in each of the 4 frames checked above: 8 vertices give 96
    // values.
    const int32_t values = gModelSlots[twin].mesh.vertexCount * 3 * 4;
    for (int32_t i = 0; i < values; ++i)
      ASSERT_NEAR(gModelSlots[source].keyframes[i], gModelSlots[twin].keyframes[i], 1e-3) << "keyframe value " << i;
  }

  const std::vector<uint16_t> want = Draw(twin), got = Draw(source);
  const std::string drawn = (runFolder_ / (std::string("model-twin-") + GetParam().name + ".tga")).string();
  // Written before the pixel comparison, so the picture is there to look at when that fails.
  WriteTarga16File(drawn.c_str(), got.data(), kWidth, kHeight);
  int32_t misses = 0, covered = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    if (want[i] != MakePixel(9, 12, 6)) ++covered;
    int32_t gap = 0;
    // Compares the three five-bit channels separately and keeps the widest gap. A channel of 12
    // against 13 passes as rounding, while 12 against 14 counts as a miss.
    for (int32_t shift : {0, 5, 10}) gap = std::max(gap, std::abs(((want[i] >> shift) & 31) - ((got[i] >> shift) & 31)));
    if (gap > 1) ++misses;
  }
  // Without this, two empty pictures would match perfectly and the test would pass.
  EXPECT_GT(covered, 1000) << "the twin covers a good part of the picture";
  EXPECT_LE(misses, kWidth * kHeight / 200) << GetParam().name;
}

TEST_P(SourceTwins, TheBseConversionReloadsEqual) {
  const int32_t source = LoadSource();
  ASSERT_GE(source, 0) << gModelLoadError;
  ModelSlot& m = gModelSlots[source];
  // The name goes in with the extension .xyz and the file is loaded back as .BSE, so this also
  // checks that the writer replaces the extension.
  ASSERT_EQ(WriteBseModel(&m.mesh, "data\\models\\converted.xyz", m.frameCount, m.keyframes, m.scale), 1);
  const int32_t back = LoadModel("data\\models\\converted.BSE", 2.0f, 0, 0);
  ASSERT_GE(back, 0) << gModelLoadError;
  const MeshRecord& a = m.mesh;
  const MeshRecord& b = gModelSlots[back].mesh;
  ASSERT_EQ(b.polygonCount, a.polygonCount);
  ASSERT_EQ(b.vertexCount, a.vertexCount);
  // Compared byte for byte, with no tolerance as in the twin test: one changed float bit fails.
  // The sizes are 12 bytes per vertex, 24 of uvs per polygon and 4 of flags.
  EXPECT_EQ(0, std::memcmp(a.vertices, b.vertices, static_cast<size_t>(a.vertexCount) * 12));
  EXPECT_EQ(0, std::memcmp(a.uvs, b.uvs, static_cast<size_t>(a.polygonCount) * 24));
  EXPECT_EQ(0, std::memcmp(a.polygonFlags, b.polygonFlags, static_cast<size_t>(a.polygonCount) * 4));
  for (int32_t i = 0; i < a.polygonCount; ++i)
    for (int32_t k = 0; k < 3; ++k) ASSERT_EQ(b.polygons[i].corners[k], a.polygons[i].corners[k]);
  ASSERT_EQ(gModelSlots[back].frameCount, m.frameCount);
  // With no frames there may be no keyframe buffer, so the pointers are left alone.
  if (m.frameCount > 0) {
    EXPECT_EQ(0, std::memcmp(m.keyframes, gModelSlots[back].keyframes,
                             static_cast<size_t>(m.frameCount) * static_cast<size_t>(a.vertexCount) * 12));
  }
}

// The sample name becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Samples, SourceTwins, ::testing::ValuesIn(SourceModelSamples()),
                         [](const ::testing::TestParamInfo<SourceModelSample>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
