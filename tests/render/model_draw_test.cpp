#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/angles.h"
#include "platform/device3d.h"
#include "platform/memory.h"
#include "render/model_draw.h"
#include "render/triangle_queue.h"
#include "render/model_records.h"
#include "render/model_slots.h"
#include "render/model_test_support.h"
#include "render/soft_target.h"
#include "render/texture_keys.h"
#include "render/view_transform.h"

namespace {

// What a draw handed the rasterizer, in order.
struct RasterCall {
  int32_t member;  // 0 textured z, 1 shaded z, 2 textured, 3 shaded
  PolygonRecord polygon;
  int32_t shade;
};
std::vector<RasterCall> gCalls;
int32_t gZBufferOn = 1;

void Record(int32_t member, const PolygonRecord* p, int32_t shade) { gCalls.push_back({member, *p, shade}); }

const ModelRasterizer kRecorder = {
    [](const PolygonRecord* p, int32_t s) { Record(0, p, s); },
    [](const PolygonRecord* p, int32_t s) { Record(1, p, s); },
    [](const PolygonRecord* p, int32_t s) { Record(2, p, s); },
    [](const PolygonRecord* p, int32_t s) { Record(3, p, s); },
    [] { return gZBufferOn; },
};

constexpr int32_t kSlot = 7;
constexpr int32_t kHeading = 300;

// Model vertices that land on the given view coordinates (before scale and
// centring) for the test's pose: heading kHeading, no tilts, scale 1.
std::vector<float> FromView(const std::vector<float>& view) {
  Matrix3 m;
  GetRotationMatrix(&m, AXIS_Z, gScreenHeadingTable[WrapAngle(kHeading)]);
  EnsureViewTiltMatrix();
  Matrix3 full;
  MultiplyMatrix(&full, gViewTiltMatrix, m);
  TransposeMatrix(&full);
  std::vector<float> out = view;
  for (size_t i = 0; i < out.size(); i += 3) RotateVector(full, &out[i], &out[i + 1], &out[i + 2]);
  return out;
}

class ModelDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitAngleMath(); }
  void SetUp() override {
    ResetModelStoreForTest();
    SetSoftwareRenderTarget(target, 64, 48);
    gModelRasterizer = kRecorder;
    gZBufferOn = 1;
    gHardware3D = 0;
    gRetransformModels = 0;
    gShadowsLoaded = 1;  // no shadow images unless a test makes one
    gShadowCaster = 0;
    gTranslucencyLevel = 0;
    gCurrentLightType = LIGHT_NONE;
    gCalls.clear();
    ResetTriangleQueue();
  }
  void TearDown() override {
    ResetModelStoreForTest();
    gModelRasterizer = MODEL_RASTERIZER;
    gHardware3D = 0;
    gRetransformModels = 1;
    gShadowsLoaded = 0;
    gShadowCaster = 0;
    gShadowsEnabled = 1;
    gCurrentLightType = LIGHT_NONE;
    std::memset(gShadowImages, 0, sizeof gShadowImages);
  }

  // A slot holding the given faces (view coordinates, 3 corners each), every
  // face its own three vertices, white, untextured unless flags say so.
  void Place(const std::vector<std::vector<float>>& faces, const std::vector<uint32_t>& flags = {}) {
    ModelSlot& s = gModelSlots[kSlot];
    std::memset(&s, 0, sizeof s);
    s.inUse = 1;
    s.scale = 1.0f;
    s.dirty = 1;
    s.cachedHeading = s.cachedTilt1 = s.cachedTilt2 = -1;
    s.lightDivisors[0] = 512, s.lightDivisors[1] = 400, s.lightDivisors[2] = 640;
    s.lightColour[0] = s.lightColour[1] = s.lightColour[2] = 1.0f;
    s.shadowTolerance = 50.0f;
    MeshRecord& m = s.mesh;
    m.polygonCount = static_cast<int32_t>(faces.size());
    m.vertexCount = m.polygonCount * 3;
    std::vector<float> view;
    for (const auto& f : faces) view.insert(view.end(), f.begin(), f.end());
    const std::vector<float> model = FromView(view);
    m.vertices = static_cast<float*>(AllocateMemory(static_cast<uint32_t>(model.size() * 4)));
    std::memcpy(m.vertices, model.data(), model.size() * 4);
    m.polygons = static_cast<MeshPolygon*>(AllocateZeroedMemory(static_cast<uint32_t>(faces.size() * 32)));
    m.polygonFlags = static_cast<uint32_t*>(AllocateZeroedMemory(static_cast<uint32_t>(faces.size() * 4)));
    m.uvs = static_cast<float*>(AllocateZeroedMemory(static_cast<uint32_t>(faces.size() * 24)));
    for (int32_t i = 0; i < m.polygonCount; ++i) {
      for (int32_t k = 0; k < 3; ++k) m.polygons[i].corners[k] = (i * 3 + k) * 3;
      m.polygons[i].sourceSlot = kSlot;
      m.polygons[i].sourceIndex = i;
      m.polygons[i].link = -1;
      if (static_cast<size_t>(i) < flags.size()) m.polygonFlags[i] = flags[i];
    }
  }
  void Draw(int32_t heading = kHeading, int32_t altitude = 0) {
    RenderModel(kSlot, 32, 24, 0, heading, 0, 1.0f, altitude, 0);
  }
  // A face at depth z (every corner), kept (drawn) or back-facing.
  static std::vector<float> Face(float z, bool front = true, float x = 0.0f) {
    if (front) return {x, 0, z, x, 4, z, x + 4, 0, z};
    return {x, 0, z, x + 4, 0, z, x, 4, z};
  }
  // The order faces were drawn in, by their screen x (each test face has its own).
  std::vector<int32_t> DrawnXs() const {
    std::vector<int32_t> xs;
    for (const RasterCall& c : gCalls) xs.push_back(static_cast<int32_t>(c.polygon.screenX[0]) - 32 + 32);
    return xs;
  }
  uint16_t target[64 * 48] = {};
};

TEST_F(ModelDraw, TransformsOnlyWhenThePoseChanges) {
  Place({Face(0)});
  const int32_t before = gModelTransformCount;
  Draw();
  Draw();
  EXPECT_EQ(gModelTransformCount - before, 1) << "an identical call is served from the cache";
  // One unit of heading that moves the screen heading transforms again.
  int32_t next = kHeading + 1;
  while (gScreenHeadingTable[next] == gScreenHeadingTable[kHeading]) ++next;
  Draw(next);
  EXPECT_EQ(gModelTransformCount - before, 2);
  gModelSlots[kSlot].dirty = 1;
  Draw(next);
  EXPECT_EQ(gModelTransformCount - before, 3);
  gRetransformModels = 1;
  Draw(next);
  Draw(next);
  EXPECT_EQ(gModelTransformCount - before, 5);
  gRetransformModels = 0;
  Draw(next, 120);
  EXPECT_EQ(gModelTransformCount - before, 6) << "the altitude is part of the key";
}

TEST_F(ModelDraw, CullsBackFacesAndSortsFarToNear) {
  // x marks each face: 0 far (key 600 -> 511), 10 back-facing, 20 degenerate
  // (zero area, drawn), 30 at key -509*, 40 translucent with corner 0 at z -1
  // (key -510), 50 at key -600 (-> -511), 60 and 70 sharing bucket 20
  // (drawn in the reverse of their mesh order).
  std::vector<float> degenerate = {20, 0, 10.1f, 22, 0, 10.1f, 24, 0, 10.1f};
  Place({Face(150, true, 0), Face(0, false, 10), degenerate, Face(-127.4f, true, 30), Face(-1, true, 40),
         Face(-150, true, 50), Face(5.1f, true, 60), Face(5.1f, true, 70)},
        {0, 0, 0, 0, MESH_TRANSLUCENT, 0, 0, 0});
  Draw();
  const std::vector<int32_t> want = {0, 20, 70, 60, 30, 40, 50};
  std::vector<int32_t> got;
  for (const RasterCall& c : gCalls) got.push_back(static_cast<int32_t>(std::lround(c.polygon.screenX[0] - 32.0f + 32.0f)));
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i] + 0, 1) << i;
  for (int32_t k = 0; k < DEPTH_BUCKETS; ++k) {
    EXPECT_EQ(gDepthBuckets[k], -1);
    EXPECT_EQ(gNegDepthBuckets[k], -1);
  }
  // Extents cover every face, the culled one too: view x 0..74, kept relative
  // to the target's centre and truncated toward zero, -31..42.
  EXPECT_EQ(gModelExtentX, (42 + 31) * 2 + 2);
}

TEST_F(ModelDraw, SoftwareFaceFields) {
  Place({Face(2)}, {MESH_TEXTURED | MESH_SELF_LIT});
  ModelSlot& s = gModelSlots[kSlot];
  static uint16_t texels[128 * 64];
  s.textures[0] = {texels, 128, 64, 0, 0, 0, 0};
  s.textureKeys[0] = RegisterTextureKey(texels, 128, 64);
  s.mesh.texturePixels = texels;
  s.mesh.textureWidth = 128;
  s.mesh.textureHeight = 64;
  s.mesh.uvs[0] = 1.0f, s.mesh.uvs[1] = 0.5f;
  gTranslucencyLevel = 12;
  Draw();
  ASSERT_EQ(gCalls.size(), 1u);
  const RasterCall& c = gCalls[0];
  EXPECT_EQ(c.member, 0);
  EXPECT_EQ(c.polygon.textureKey, s.textureKeys[0]);
  EXPECT_EQ(c.polygon.u[0], 129) << "trunc((w + 1.5) x u): the rasterizer keeps texels inside";
  EXPECT_EQ(c.polygon.v[0], 32);
  EXPECT_EQ(c.polygon.flags, POLY_POINT_SAMPLED | POLY_TRANSLUCENT);
  // Relative to the target's centre, truncated; z = trunc(z) / 4 as a float.
  EXPECT_FLOAT_EQ(c.polygon.screenX[0], 0.0f);
  EXPECT_FLOAT_EQ(c.polygon.screenZ[0], 0.5f);
  gZBufferOn = 0;
  gCalls.clear();
  s.textureKeys[0] = 0;
  gTranslucencyLevel = 0;
  Draw();
  ASSERT_EQ(gCalls.size(), 1u);
  EXPECT_EQ(gCalls[0].member, 3) << "no texture key: shaded, and without depth";
}

TEST_F(ModelDraw, LightingTables) {
  struct Flat {
    float nx, ny;
    int32_t step;
  } flats[] = {{256, 136, 6}, {0, 0, 0}, {-256, 136, 6}, {256, -120, 0}, {200, 300, 4}};
  for (const Flat& f : flats) EXPECT_EQ(FlatLightStep(f.nx, f.ny), f.step) << f.nx << " " << f.ny;
  const float d[3] = {512, 400, 640};
  EXPECT_FLOAT_EQ(VertexLightFactor(200, d), 456.0f / 400.0f);
  EXPECT_FLOAT_EQ(VertexLightFactor(0, d), 256.0f / 512.0f);
  EXPECT_FLOAT_EQ(VertexLightFactor(-100, d), 156.0f / 640.0f);
  EXPECT_FLOAT_EQ(VertexLightFactor(-300, d), 0.0f);
}

TEST_F(ModelDraw, VertexLightingAndTranslucentColoursOnEachPath) {
  Place({Face(0)}, {MESH_TRANSLUCENT});
  ModelSlot& s = gModelSlots[kSlot];
  s.mesh.colours = static_cast<uint8_t*>(AllocateMemory(9));
  std::memset(s.mesh.colours, 100, 9);
  s.lightType = LIGHT_VERTEX;
  s.mesh.vertexNormals = static_cast<float*>(AllocateZeroedMemory(9 * 4));
  gCurrentLightType = LIGHT_VERTEX;
  Draw();
  ASSERT_EQ(gCalls.size(), 1u);
  // Normals of y 0 and no heading turn about y: i = 256 / 512 on the
  // software path, which keeps the colours of a translucent face.
  EXPECT_NEAR(gCalls[0].polygon.red[0], 50, 1);
  gTranslucencyLevel = 3;
  gCalls.clear();
  gRetransformModels = 1;
  Draw();
  EXPECT_EQ(gCalls[0].polygon.red[1], 250);
  EXPECT_EQ(gCalls[0].polygon.flags & POLY_ADDITIVE, POLY_ADDITIVE);
  gTranslucencyLevel = 0;
  gHardware3D = 1;
  Draw();
  ASSERT_EQ(QueuedTriangleCount(), 1);
  const QueueVertex& corner = gQueueVertices[0];
  // Colour 127 of 280 is diffuse 115 (the queue's scale): the hardware path
  // starts a translucent face at 255.
  EXPECT_NEAR(static_cast<int32_t>((corner.diffuse >> 16) & 0xFF), 115, 1);
  EXPECT_EQ(corner.diffuse >> 24, 153u) << "alpha 0.6";
  EXPECT_EQ(gQueueFlags[0] & ~QUEUE_SOFTWARE_SPANS, QUEUE_POINT_SAMPLED);
  EXPECT_NE(gQueueFlags[0] & QUEUE_SOFTWARE_SPANS, 0u) << "a model face is filled with the software spans";
  EXPECT_EQ(gQueueTextures[0], -1);
  EXPECT_FLOAT_EQ(corner.rhw, 1.0f);
  ResetTriangleQueue();
}

class ModelShadow : public ModelDraw {
 protected:
  void SetUp() override {
    ModelDraw::SetUp();
    for (uint16_t& p : shadowPixels) p = 0x0421;
    gShadowImages[0] = {shadowPixels, 8, 8, 0, 0, 0, 0};
    gShadowImageKeys[0] = RegisterTextureKey(shadowPixels, 8, 8);
    gShadowCaster = 1;
    gShadowsEnabled = 1;
    // A flat footprint 8 x 4 on the ground (view y along the ground's tilt).
    Place({Face(0)});
  }
  // The shadow triangles drawn, first two rasterizer calls when a shadow is.
  bool ShadowDrawn() const { return gCalls.size() == 3 && gCalls[0].shade == gShadowShade && gCalls[0].polygon.textureKey == gShadowImageKeys[0]; }
  float Width() const { return gCalls[0].polygon.screenX[0] - gCalls[0].polygon.screenX[1]; }
  uint16_t shadowPixels[64];
};

TEST_F(ModelShadow, WhenAShadowIsDrawnAndItsSize) {
  Draw(kHeading, 0);
  ASSERT_TRUE(ShadowDrawn());
  const float ground = Width();
  EXPECT_GT(ground, 0.0f);
  const PolygonRecord& a = gCalls[0].polygon;
  EXPECT_EQ(a.u[0], 6);
  EXPECT_EQ(a.v[0], 0);
  EXPECT_EQ(a.u[2], 0);
  EXPECT_EQ(a.v[2], 6);
  struct Case {
    int32_t altitude;
    float belowGround;
    int32_t image;
    int32_t enabled;
    bool drawn;
    float factor;  // of the ground footprint, times the draw scale's change
  } cases[] = {
      {-50, 1.0f, 0, 1, true, 1.05f},
      {-50, 0.0f, 0, 1, false, 0},
      {0, 0.0f, -1, 1, false, 0},
      {0, 0.0f, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    gCalls.clear();
    ModelSlot& s = gModelSlots[kSlot];
    s.shadowBelowGround = c.belowGround;
    s.shadowImage = c.image;
    gShadowsEnabled = c.enabled;
    Draw(kHeading, c.altitude);
    EXPECT_EQ(ShadowDrawn(), c.drawn) << c.altitude << " " << c.image << " " << c.enabled;
    if (c.drawn) {
      EXPECT_NEAR(Width(), ground * c.factor, 1.5f) << c.altitude;
    }
    s.shadowImage = 0;
    gShadowsEnabled = 1;
  }
  gCalls.clear();
  Draw(kHeading, 500);
  ASSERT_TRUE(ShadowDrawn());
  EXPECT_NEAR(Width(), ground * gDrawScale, 1.5f) << "not shrunk above the ground, only scaled with the model";
}

TEST_F(ModelShadow, ASharedSlotKeepsScaledCorners) {
  Draw(kHeading, 0);
  const PolygonRecord alone = gCalls[0].polygon;
  // A draws the slot without a shadow, then B (a caster) with the same pose.
  gRetransformModels = 1;
  gShadowCaster = 0;
  Draw(kHeading, 0);
  gRetransformModels = 0;
  gShadowCaster = 1;
  gCalls.clear();
  Draw(kHeading, 0);
  ASSERT_TRUE(ShadowDrawn());
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(gCalls[0].polygon.screenX[k], alone.screenX[k]);
    EXPECT_FLOAT_EQ(gCalls[0].polygon.screenY[k], alone.screenY[k]);
  }
}

TEST_F(ModelDraw, DrawModelUsesTheSlotsLightTypeAndSkipsEmptySlots) {
  Place({Face(0)});
  gModelSlots[kSlot].lightType = LIGHT_FACE;
  gCurrentLightType = LIGHT_VERTEX;
  DrawModel(kSlot, 32, 24, 0, kHeading, 0, 1.0f, 0, 0);
  EXPECT_EQ(gCurrentLightType, LIGHT_VERTEX) << "restored";
  EXPECT_EQ(gCalls.size(), 1u);
  gCalls.clear();
  gModelSlots[kSlot].mesh.polygonCount = 0;
  DrawModel(kSlot, 32, 24, 0, kHeading, 0, 1.0f, 0, 0);
  DrawModel(-1, 32, 24, 0, kHeading, 0, 1.0f, 0, 0);
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(ModelDraw, MeasuresTheScreenBox) {
  Place({{0, 0, 0, 10, 0, 0, 0, 5, 0}});
  MeasureModelScreenSize(kSlot, 0, 0, 0, kHeading, 0, 2.0f);
  EXPECT_EQ(gModelScreenWidth, 21);
  EXPECT_EQ(gModelScreenHeight, 11);
  MeasureModelScreenSize(kSlot + 1, 0, 0, 0, kHeading, 0, 2.0f);
  EXPECT_EQ(gModelScreenWidth, -32767);
}

}  // namespace
