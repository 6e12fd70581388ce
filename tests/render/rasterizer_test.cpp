// The software rasterizer on small triangles in a 64 x 48 target: what each
// member draws in each mode, depth, shadows, hand-offs, clipping, coverage of
// shared edges, and texel reads that must stay inside the texture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "platform/graphics/colour_tables.h"
#include "platform/device3d.h"
#include "platform/memory.h"
#include "platform/graphics/render_target.h"
#include "render/depth_layers.h"
#include "render/rasterizer.h"
#include "render/soft_target.h"
#include "render/texture_keys.h"

namespace {

constexpr int32_t kW = 64, kH = 48;
constexpr uint16_t kBackground = 0x2108;  // (8, 8, 8)

uint16_t P(int32_t r, int32_t g, int32_t b) { return static_cast<uint16_t>((r << 10) | (g << 5) | b); }

using RasterFn = void (*)(const PolygonRecord*, int32_t);
struct Member {
  const char* name;
  RasterFn fn;
  bool depth, textured, shaded;
};
const Member kMembers[] = {
    {"TexturedZ", RasterTexturedZ, true, true, false},
    {"TexturedShadedZ", RasterTexturedShadedZ, true, true, true},
    {"ShadedZ", RasterShadedZ, true, false, true},
    {"FlatZ", RasterFlatZ, true, false, false},
    {"Flat", RasterFlat, false, false, false},
    {"Shaded", RasterShaded, false, false, true},
    {"Textured", RasterTextured, false, true, false},
    {"TexturedShaded", RasterTexturedShaded, false, true, true},
};

class Raster : public ::testing::Test {
 protected:
  std::vector<uint16_t> target;
  uint16_t* texture = nullptr;
  uint32_t textureKey = 0;

  void SetUp() override {
    target.assign(kW * kH, kBackground);
    SetSoftwareRenderTarget(target.data(), kW, kH);
    gClipRect = {0, 0, kW, kH};
    gHardware3D = 0;
    SetZBufferEnabled(1);
    ResetFrameDepth();
    ClearEdgeTables();
    ReleaseAllTextureKeys();
    // A 128 x 4 texture in a block of exactly its size, so a read outside it
    // is an AddressSanitizer report: texel (u, v) = (u & 31, v + 1, 5) with
    // texel 0 (transparent) at column 7.
    texture = static_cast<uint16_t*>(AllocateMemory(128 * 4 * 2));
    for (int32_t v = 0; v < 4; ++v) {
      for (int32_t u = 0; u < 128; ++u) texture[v * 128 + u] = u == 7 ? 0 : P(u & 31, v + 1, 5);
    }
    textureKey = RegisterTextureKey(texture, 128, 4);
  }
  void TearDown() override {
    ReleaseAllTextureKeys();
    FreeMemory(texture);
    FreeSoftwareZBuffer();
    SetZBufferEnabled(0);
    SetSoftwareRenderTarget(nullptr, 0, 0);
    gClipRect = {0, 0, 0, 0};
  }

  // A triangle in target pixels (the rasterizer takes them relative to the centre).
  PolygonRecord Tri(float x0, float y0, float x1, float y1, float x2, float y2, float z = 0.0f) {
    PolygonRecord p{};
    p.countAndStep = 3;
    float xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
    for (int32_t i = 0; i < 3; ++i) {
      p.screenX[i] = xs[i] - kW / 2;
      p.screenY[i] = ys[i] - kH / 2;
      p.screenZ[i] = z;
      p.red[i] = p.green[i] = p.blue[i] = 255;
    }
    p.textured = POLY_TEXTURED;
    p.textureWidth = p.textureRowLength = 128;
    p.textureHeight = 4;
    p.textureKey = textureKey;
    return p;
  }
  static void SetUv(PolygonRecord* p, int32_t u0, int32_t v0, int32_t u1, int32_t v1, int32_t u2, int32_t v2) {
    p->u[0] = u0, p->v[0] = v0, p->u[1] = u1, p->v[1] = v1, p->u[2] = u2, p->v[2] = v2;
  }
  static void SetColour(PolygonRecord* p, int32_t r, int32_t g, int32_t b) {
    for (int32_t i = 0; i < 3; ++i) p->red[i] = r, p->green[i] = g, p->blue[i] = b;
  }
  uint16_t At(int32_t x, int32_t y) const { return target[y * kW + x]; }
  int16_t DepthAt(int32_t x, int32_t y) const { return gSoftwareZBuffer[y * kW + x]; }
  int32_t Changed() const {
    int32_t n = 0;
    for (uint16_t p : target) n += p != kBackground;
    return n;
  }
  static bool EdgeTablesEmpty() {
    for (int32_t row = 0; row < EDGE_TABLE_ROWS; ++row) {
      if (gLeftEdges[row].x != EDGE_ROW_EMPTY || gRightEdges[row].x != EDGE_ROW_EMPTY) return false;
    }
    return true;
  }
  void Reset() {
    target.assign(kW * kH, kBackground);
    ResetFrameDepth();
  }
};

// How many pixels each member covers for shapes that test the row and span
// rules; the edge tables are empty after every one.
TEST_F(Raster, CoverageOfEveryMemberFollowsOneRule) {
  struct Shape {
    const char* what;
    float x[3], y[3];
    int32_t pixels;
  } shapes[] = {
      {"a right triangle 10 x 10", {10, 20, 10}, {10, 10, 20}, 55},
      {"three corners on one row", {5, 30, 50}, {12, 12, 12.7f}, 0},
      {"a sliver one pixel wide", {10, 11, 10}, {5, 5, 15}, 5},
      {"a span of two pixels", {10, 12, 10}, {5, 5, 6}, 2},
      {"two corners on one pixel", {10, 10.4f, 10}, {5, 5, 9}, 0},
      {"wholly above the clip", {10, 20, 10}, {-30, -30, -2}, 0},
      {"wholly below the clip", {10, 20, 10}, {50, 50, 70}, 0},
      {"wholly left of the clip", {-30, -10, -30}, {5, 5, 15}, 0},
      {"ties on the top row: the lower number is the top", {20, 10, 30}, {10, 10, 20}, 55},
      {"vertex order reversed", {10, 10, 20}, {20, 10, 10}, 55},
  };
  for (const Member& m : kMembers) {
    for (const Shape& s : shapes) {
      Reset();
      PolygonRecord p = Tri(s.x[0], s.y[0], s.x[1], s.y[1], s.x[2], s.y[2]);
      SetUv(&p, 0, 0, 0, 0, 0, 0);  // texel (0, 0): opaque
      m.fn(&p, 0);
      EXPECT_EQ(Changed(), s.pixels) << m.name << ": " << s.what;
      EXPECT_TRUE(EdgeTablesEmpty()) << m.name << ": " << s.what;
    }
  }
}

// Each member's pixel in each mode, against the formulas worked by hand.
TEST_F(Raster, PixelsOfEveryMemberInEveryMode) {
  // Texel (u, v) = (u & 31, v + 1, 5); flat faces take (160, 96, 32) = (20, 12, 4).
  const uint16_t bg = kBackground;  // (8, 8, 8)
  const uint16_t texel = P(12, 1, 5);  // u = 12, v = 0
  struct Case {
    const char* member;
    uint16_t flags;
    int32_t red;  // all corners' red; green 96 and blue 32 for untextured, else all at red
    uint16_t expected;
  } cases[] = {
      // Opaque: the source as it is.
      {"TexturedZ", 0, 255, texel},
      {"Textured", 0, 255, texel},
      {"FlatZ", 0, 160, P(20, 12, 4)},
      {"Flat", 0, 160, P(20, 12, 4)},
      // All corners 128: texel x 128 >> 8 (the modulated members).
      {"TexturedShadedZ", 0, 128, P(6, 0, 2)},
      {"TexturedShaded", 0, 128, P(6, 0, 2)},
      // Translucent: the average of pixel and source.
      {"TexturedZ", POLY_TRANSLUCENT, 255, P(10, 4, 6)},
      {"Textured", POLY_TRANSLUCENT, 255, P(10, 4, 6)},
      {"FlatZ", POLY_TRANSLUCENT, 160, P(14, 10, 6)},
      {"Flat", POLY_TRANSLUCENT, 160, P(14, 10, 6)},
      {"TexturedShaded", POLY_TRANSLUCENT, 128, P(5, 2, 3)},
      // Additive, one formula everywhere: pixel - 2 + source (5-bit), held to 31.
      {"TexturedZ", POLY_ADDITIVE, 255, P(18, 7, 11)},
      {"Textured", POLY_ADDITIVE, 255, P(18, 7, 11)},
      {"FlatZ", POLY_ADDITIVE, 160, P(26, 18, 10)},
      {"Flat", POLY_ADDITIVE, 160, P(26, 18, 10)},
      {"TexturedShadedZ", POLY_ADDITIVE, 128, P(12, 6, 8)},
      {"TexturedShaded", POLY_ADDITIVE, 128, P(12, 6, 8)},
  };
  for (const Case& c : cases) {
    const Member* m = nullptr;
    for (const Member& k : kMembers) {
      if (std::strcmp(k.name, c.member) == 0) m = &k;
    }
    ASSERT_NE(m, nullptr);
    Reset();
    PolygonRecord p = Tri(10, 10, 30, 10, 10, 30);
    p.flags = c.flags;
    SetUv(&p, 12, 0, 12, 0, 12, 0);
    if (m->textured) {
      SetColour(&p, c.red, c.red, c.red);
    } else {
      SetColour(&p, c.red, 96, 32);
    }
    m->fn(&p, 0);
    EXPECT_EQ(At(15, 15), c.expected) << c.member << " flags " << c.flags << " got " << At(15, 15);
    EXPECT_EQ(At(40, 40), bg) << c.member;
    if (m->depth) {
      EXPECT_EQ(DepthAt(15, 15), 32685) << c.member << ": the depth is written in every mode";
    }
  }
}

TEST_F(Raster, ShadedMembersInterpolateTheCornerColours) {
  for (RasterFn fn : {RasterShadedZ, RasterShaded}) {
    Reset();
    PolygonRecord p = Tri(0, 0, 40, 0, 0, 40);
    p.red[0] = 0, p.red[1] = 255, p.red[2] = 0;
    p.green[0] = 0, p.green[1] = 0, p.green[2] = 255;
    p.blue[0] = p.blue[1] = p.blue[2] = 64;
    fn(&p, 0);
    EXPECT_EQ(At(0, 0), P(0, 0, 8));
    EXPECT_EQ(At(20, 0), P(15, 0, 8));   // half way along the top: red 127
    EXPECT_EQ(At(0, 20), P(0, 15, 8));   // half way down the left: green 127
    EXPECT_EQ(At(38, 1), P(31, 0, 8));   // the last pixel snaps to the right edge's colour (30 unsnapped)
  }
}

TEST_F(Raster, BrightnessStepAndShadeBase) {
  struct Case {
    uint8_t countAndStep;
    int32_t base;
    uint16_t flat, texel;
  } cases[] = {
      {3, 0, P(20, 12, 4), P(12, 1, 5)},
      {3 | (2 << 3) | POLY_STEP_BRIGHTEN, 0, P(24, 16, 8), P(16, 5, 9)},  // +4
      // -4: the flat members subtract; TexturedZ darkens through table 2 (-6).
      {3 | (2 << 3), 0, P(16, 8, 0), P(6, 0, 0)},
      {3, -2, P(18, 10, 2), P(8, 0, 1)},  // the base alone: table 1 (-4) for TexturedZ
  };
  for (const Case& c : cases) {
    Reset();
    gSoftShadeBase = c.base;
    PolygonRecord p = Tri(10, 10, 30, 10, 10, 30);
    p.countAndStep = c.countAndStep;
    SetColour(&p, 160, 96, 32);
    RasterFlatZ(&p, 0);
    EXPECT_EQ(At(15, 15), c.flat) << int(c.countAndStep);
    Reset();
    p = Tri(10, 10, 30, 10, 10, 30);
    p.countAndStep = c.countAndStep;
    SetUv(&p, 12, 0, 12, 0, 12, 0);
    RasterTexturedZ(&p, 0);
    EXPECT_EQ(At(15, 15), c.texel) << int(c.countAndStep);
  }
  gSoftShadeBase = 0;
}

TEST_F(Raster, TransparentTexelsLeavePixelAndDepth) {
  for (const Member& m : kMembers) {
    if (!m.textured) continue;
    Reset();
    PolygonRecord p = Tri(10, 10, 30, 10, 10, 30);
    SetUv(&p, 7, 0, 7, 0, 7, 0);  // column 7 is transparent
    m.fn(&p, 0);
    EXPECT_EQ(Changed(), 0) << m.name;
    if (m.depth) {
      EXPECT_EQ(DepthAt(15, 15), SOFTWARE_DEPTH_FAR) << m.name;
    }
  }
}

TEST_F(Raster, DepthTestIsStrictlyLessAndOnlyForOpaqueFaces) {
  struct Case {
    float z;
    uint16_t flags;
    bool drawn;
  } cases[] = {
      {-10.0f, 0, true},   // nearer
      {0.0f, 0, false},    // equal: not drawn
      {10.0f, 0, false},   // farther
      {10.0f, POLY_TRANSLUCENT, true},  // untested
      {10.0f, POLY_ADDITIVE, true},
  };
  for (const Member& m : kMembers) {
    if (!m.depth) continue;
    for (const Case& c : cases) {
      Reset();
      PolygonRecord first = Tri(10, 10, 30, 10, 10, 30, 0.0f);
      SetColour(&first, 80, 80, 80);
      m.fn(&first, 0);
      uint16_t before = At(15, 15);
      PolygonRecord second = Tri(10, 10, 30, 10, 10, 30, c.z);
      second.flags = c.flags;
      SetUv(&second, 12, 0, 12, 0, 12, 0);
      SetColour(&second, 200, 200, 200);
      m.fn(&second, 0);
      EXPECT_EQ(At(15, 15) != before, c.drawn) << m.name << " z " << c.z << " flags " << c.flags;
      int16_t expected = static_cast<int16_t>(c.drawn ? 32685 + static_cast<int32_t>(c.z) : 32685);
      EXPECT_EQ(DepthAt(15, 15), expected) << m.name << " z " << c.z;
    }
  }
  // Without the depth buffer the later face always covers.
  for (const Member& m : kMembers) {
    if (m.depth) continue;
    Reset();
    PolygonRecord a = Tri(10, 10, 30, 10, 10, 30, -100.0f);
    SetColour(&a, 80, 80, 80);
    m.fn(&a, 0);
    uint16_t before = At(15, 15);
    PolygonRecord b = Tri(10, 10, 30, 10, 10, 30, 100.0f);
    SetUv(&b, 12, 0, 12, 0, 12, 0);
    SetColour(&b, 200, 200, 200);
    m.fn(&b, 0);
    EXPECT_NE(At(15, 15), before) << m.name;
  }
}

TEST_F(Raster, ADepthMemberWithoutItsBufferDrawsLikeItsPlainSibling) {
  FreeSoftwareZBuffer();
  PolygonRecord p = Tri(10, 10, 30, 10, 10, 30);
  SetUv(&p, 12, 0, 12, 0, 12, 0);
  RasterTexturedZ(&p, 0);
  EXPECT_EQ(At(15, 15), P(12, 1, 5));
  EXPECT_EQ(Changed(), 210);  // rows 10..29, the bottom row left out: 20 + 19 + ... + 1
}

TEST_F(Raster, ShadowsDarkenOncePerFrameWithDepthAndTwiceWithout) {
  BuildDarkenTables();
  const uint16_t once = gDarkenTables[2 * COLOURS_555 + kBackground];
  const uint16_t twice = gDarkenTables[2 * COLOURS_555 + once];
  for (const Member& m : kMembers) {
    Reset();
    PolygonRecord a = Tri(10, 10, 30, 10, 10, 30);
    PolygonRecord b = Tri(12, 10, 32, 10, 12, 30);
    SetUv(&a, 12, 0, 12, 0, 12, 0);
    SetUv(&b, 12, 0, 12, 0, 12, 0);
    m.fn(&a, -8);  // shadow level 2
    m.fn(&b, -8);
    EXPECT_EQ(At(11, 12), once) << m.name;
    EXPECT_EQ(At(14, 12), m.depth ? once : twice) << m.name;
    if (m.depth) {
      EXPECT_EQ(DepthAt(14, 12), 0x7FFE) << m.name;
    }
  }
  // The level is -(shade / 4), held to 1..15.
  for (int32_t shade : {-1, -200}) {
    Reset();
    PolygonRecord a = Tri(10, 10, 30, 10, 10, 30);
    RasterFlat(&a, shade);
    int32_t level = shade == -1 ? 1 : 15;
    EXPECT_EQ(At(15, 15), gDarkenTables[level * COLOURS_555 + kBackground]) << shade;
  }
}

TEST_F(Raster, HandOffsFollowTheCornerColours) {
  // All white: TexturedZ draws the texel. One value at 254: the modulated
  // member, whose result differs in a channel at 31.
  uint16_t bright = P(31, 1, 5);  // u = 31
  for (int32_t off : {0, 1}) {
    Reset();
    PolygonRecord p = Tri(10, 10, 30, 10, 10, 30);
    SetUv(&p, 31, 0, 31, 0, 31, 0);
    p.red[2] = static_cast<int16_t>(255 - off);
    RasterTexturedZ(&p, 0);
    EXPECT_EQ(At(12, 12), off ? P(30, 0, 4) : bright) << off;
    Reset();
    RasterTextured(&p, 0);
    EXPECT_EQ(At(12, 12), off ? P(30, 0, 4) : bright) << off;
  }
  // Corners that agree go to the flat member, which takes vertex 0's colour.
  Reset();
  PolygonRecord p = Tri(10, 10, 30, 10, 10, 30);
  SetColour(&p, 160, 96, 32);
  RasterShadedZ(&p, 0);
  EXPECT_EQ(At(28, 10), P(20, 12, 4));
}

// Clipped drawing equals unclipped drawing cut to the clip rectangle, at every
// edge of the clip and of the target.
TEST_F(Raster, ClippingAtEveryEdge) {
  struct Clip {
    const char* what;
    ClipRect rect;
  } clips[] = {
      {"left", {20, 0, kW, kH}},   {"right", {0, 0, 25, kH}},       {"top", {0, 18, kW, kH}},
      {"bottom", {0, 0, kW, 22}},  {"all four", {17, 13, 29, 31}},  {"the target", {0, 0, kW, kH}},
      {"wider than the target", {-50, -50, 500, 500}},              {"empty", {30, 30, 30, 30}},
  };
  // A triangle over every edge of the target, and one inside it.
  const float shapes[][6] = {{-20, -15, 90, 5, 10, 70}, {12, 8, 40, 20, 16, 36}};
  for (const Member& m : kMembers) {
    for (const auto& s : shapes) {
      gClipRect = {0, 0, kW, kH};
      Reset();
      PolygonRecord p = Tri(s[0], s[1], s[2], s[3], s[4], s[5]);
      SetUv(&p, 0, 0, 100, 1, 20, 3);
      p.red[1] = 40;
      m.fn(&p, 0);
      std::vector<uint16_t> whole = target;
      for (const Clip& c : clips) {
        gClipRect = c.rect;
        Reset();
        m.fn(&p, 0);
        for (int32_t y = 0; y < kH; ++y) {
          for (int32_t x = 0; x < kW; ++x) {
            bool inside = x >= c.rect.left && x < c.rect.right && y >= c.rect.top && y < c.rect.bottom;
            uint16_t expected = inside ? whole[y * kW + x] : kBackground;
            ASSERT_EQ(At(x, y), expected) << m.name << " clip " << c.what << " at " << x << "," << y;
          }
        }
        EXPECT_TRUE(EdgeTablesEmpty());
      }
    }
  }
  gClipRect = {0, 0, kW, kH};
}

// Two triangles sharing an edge draw each pixel of the pair once: no pixel
// twice (no seam of double blending) and none left out (no gap). Each pair is
// a convex quad cut along one diagonal and then along the other, which must
// cover the same pixels.
TEST_F(Raster, SharedEdgesDrawEachPixelOnce) {
  struct Quad {
    const char* what;
    float x[4], y[4];
  } quads[] = {
      {"a square", {10, 40, 40, 10}, {5, 5, 35, 35}},
      {"a slanted quad", {12, 51, 44, 3}, {2, 9, 41, 30}},
      {"a thin diamond", {30, 33, 30, 27}, {1, 24, 46, 24}},
      {"sub-pixel corners", {10.7f, 40.2f, 38.9f, 9.1f}, {5.5f, 7.9f, 33.3f, 30.6f}},
      {"over the left and top edges", {-12, 30, 25, -20}, {-9, -3, 30, 20}},
      {"a steep sliver pair", {20, 21, 23, 19}, {0, 0, 47, 47}},
  };
  for (const Member& m : kMembers) {
    for (const Quad& q : quads) {
      std::vector<int32_t> cover[2];
      for (int32_t cut = 0; cut < 2; ++cut) {
        cover[cut].assign(kW * kH, 0);
        int32_t tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
        if (cut == 1) {
          int32_t other[2][3] = {{0, 1, 3}, {1, 2, 3}};
          std::memcpy(tri, other, sizeof tri);
        }
        for (const auto& t : tri) {
          Reset();
          PolygonRecord p = Tri(q.x[t[0]], q.y[t[0]], q.x[t[1]], q.y[t[1]], q.x[t[2]], q.y[t[2]]);
          SetUv(&p, 0, 0, 0, 0, 0, 0);
          m.fn(&p, 0);
          for (int32_t i = 0; i < kW * kH; ++i) cover[cut][i] += target[i] != kBackground;
        }
      }
      int32_t total = 0;
      for (int32_t i = 0; i < kW * kH; ++i) {
        ASSERT_LE(cover[0][i], 1) << m.name << ": " << q.what << " pixel " << i % kW << "," << i / kW;
        ASSERT_LE(cover[1][i], 1) << m.name << ": " << q.what << " pixel " << i % kW << "," << i / kW;
        ASSERT_EQ(cover[0][i], cover[1][i]) << m.name << ": " << q.what << " pixel " << i % kW << "," << i / kW;
        total += cover[0][i];
      }
      EXPECT_GT(total, 0) << q.what;
    }
  }
}

// An edge over more than 512 rows, stepped by a truncated per-row slope,
// would fall short of its lower corner by over half a pixel there, so the
// two triangles meeting at that corner would both draw a pixel of its row.
TEST_F(Raster, ATallSharedEdgeMeetsItsCornerExactly) {
  constexpr int32_t w = 16, h = 1200;
  std::vector<uint16_t> tall(w * h, kBackground);
  SetSoftwareRenderTarget(tall.data(), w, h);
  gClipRect = {0, 0, w, h};
  ResetFrameDepth();
  auto at = [&](float x, float y) { return std::pair<float, float>{x - w / 2, y - h / 2}; };
  // Edge (2, 0) - (5, 1100) shared; the corner (5, 1100) is the middle corner of both.
  const std::pair<float, float> a[3] = {at(2, 0), at(5, 1100), at(0, 1150)};
  const std::pair<float, float> b[3] = {at(2, 0), at(5, 1100), at(12, 1150)};
  for (const Member& m : kMembers) {
    std::vector<int32_t> cover(w * h, 0);
    for (const auto* t : {a, b}) {
      std::fill(tall.begin(), tall.end(), kBackground);
      ResetFrameDepth();
      PolygonRecord p{};
      for (int32_t i = 0; i < 3; ++i) {
        p.screenX[i] = t[i].first;
        p.screenY[i] = t[i].second;
        p.red[i] = p.green[i] = p.blue[i] = 255;
      }
      p.textureKey = textureKey;
      p.textureHeight = 4;
      m.fn(&p, 0);
      for (int32_t k = 0; k < w * h; ++k) cover[k] += tall[k] != kBackground;
    }
    for (int32_t k = 0; k < w * h; ++k) ASSERT_LE(cover[k], 1) << m.name << " at " << k % w << "," << k / w;
    EXPECT_EQ(cover[1100 * w + 4] + cover[1100 * w + 5], 2) << m.name;
  }
}

TEST_F(Raster, AFanAroundOnePointLeavesNoGap) {
  // Eight triangles around (32, 24) cover the octagon with every pixel once,
  // and the pixels well inside the octagon are all covered.
  const float cx = 32, cy = 24, r = 20;
  float px[8], py[8];
  for (int32_t i = 0; i < 8; ++i) {
    float a = static_cast<float>(i) * 0.785398f + 0.3f;
    px[i] = cx + r * std::cos(a);
    py[i] = cy + r * std::sin(a);
  }
  for (const Member& m : kMembers) {
    std::vector<int32_t> cover(kW * kH, 0);
    for (int32_t i = 0; i < 8; ++i) {
      Reset();
      PolygonRecord p = Tri(cx, cy, px[i], py[i], px[(i + 1) % 8], py[(i + 1) % 8]);
      m.fn(&p, 0);
      for (int32_t k = 0; k < kW * kH; ++k) cover[k] += target[k] != kBackground;
    }
    for (int32_t y = 0; y < kH; ++y) {
      for (int32_t x = 0; x < kW; ++x) {
        ASSERT_LE(cover[y * kW + x], 1) << m.name << " at " << x << "," << y;
        float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        if (dx * dx + dy * dy < (r - 4) * (r - 4)) {
          ASSERT_EQ(cover[y * kW + x], 1) << m.name << " at " << x << "," << y;
        }
      }
    }
  }
}

// Texel coordinates from a model file may lie anywhere: the textured members
// read only inside the 128 x 4 block (AddressSanitizer watches it); the wrapping
// member repeats the texture, the others hold at its edge.
TEST_F(Raster, TexelReadsStayInsideTheTexture) {
  struct Case {
    int32_t u, v;
    uint16_t wrapped, held;
  } cases[] = {
      {130, 1, P(2, 2, 5), P(31, 2, 5)},      // past the right: u 2 / 127
      {-3, 2, P(29, 3, 5), P(0, 3, 5)},       // left of 0: u 125 / 0
      {12, 6, P(12, 3, 5), P(12, 4, 5)},      // below: v 2 / 3
      {12, -1, P(12, 4, 5), P(12, 1, 5)},     // above: v 3 / 0
      {1000000, -1000000, 0, 0},              // far off: only that nothing leaves the block
      {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 0, 0},
  };
  for (const Member& m : kMembers) {
    if (!m.textured) continue;
    for (const Case& c : cases) {
      Reset();
      PolygonRecord p = Tri(10, 10, 30, 10, 10, 30);
      SetUv(&p, c.u, c.v, c.u, c.v, c.u, c.v);
      m.fn(&p, 0);
      if (c.wrapped == 0) continue;
      uint16_t expected = m.fn == RasterTextured ? c.wrapped : c.held;
      if (m.shaded) continue;  // the same reads; the colour is modulated
      EXPECT_EQ(At(15, 15), expected) << m.name << " u " << c.u << " v " << c.v;
    }
    // A polygon that claims a taller texture than its image reads the image's rows only.
    Reset();
    PolygonRecord p = Tri(10, 10, 30, 10, 10, 30);
    p.textureHeight = 200;
    SetUv(&p, 0, 0, 127, 150, 0, 199);
    m.fn(&p, 0);
  }
}

TEST_F(Raster, ATextureKeyThatFindsNoImageDrawsTheFaceUntextured) {
  PolygonRecord p = Tri(10, 10, 30, 10, 10, 30);
  SetColour(&p, 160, 96, 32);
  ReleaseTextureKey(textureKey);
  RasterTexturedZ(&p, 0);
  EXPECT_EQ(At(15, 15), P(20, 12, 4));
}

TEST_F(Raster, HostileCoordinatesDrawNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float cases[][6] = {
      {nan, 10, 30, 10, 10, 30}, {10, inf, 30, 10, 10, 30}, {10, 10, -inf, 10, 10, 30},
      {1e30f, 10, 30, 10, 10, 30}, {10, 10, 30, 10, 10, -3e9f},
  };
  for (const Member& m : kMembers) {
    for (const auto& c : cases) {
      Reset();
      PolygonRecord p = Tri(c[0], c[1], c[2], c[3], c[4], c[5]);
      m.fn(&p, 0);
      EXPECT_EQ(Changed(), 0) << m.name;
      EXPECT_TRUE(EdgeTablesEmpty());
    }
    Reset();
    PolygonRecord p = Tri(10, 10, 30, 10, 10, 30, nan);
    m.fn(&p, 0);  // a non-finite depth draws nothing in the depth members, and no harm in the others
    if (m.depth) {
      EXPECT_EQ(Changed(), 0) << m.name;
    }
    // Far-off but finite corners: drawn and clipped without overflow.
    Reset();
    p = Tri(-500000, -500000, 500000, 20, 20, 500000);
    SetUv(&p, 0, 0, 0, 0, 0, 0);
    m.fn(&p, 0);
    EXPECT_GT(Changed(), 0) << m.name;
    m.fn(nullptr, 0);
  }
  // Huge vertex colours and depths saturate.
  Reset();
  PolygonRecord p = Tri(10, 10, 30, 10, 10, 30, 1e9f);
  SetColour(&p, 32767, -5, 32767);
  p.red[1] = 0;
  RasterShadedZ(&p, 0);
  EXPECT_EQ(Changed(), 0);  // depth held at 32767: not nearer than the empty buffer
  Reset();
  p = Tri(10, 10, 30, 10, 10, 30, -1e9f);
  SetColour(&p, 32767, -5, 32767);
  p.red[1] = 0;
  RasterShadedZ(&p, 0);
  EXPECT_EQ(DepthAt(15, 15), -32768);
  EXPECT_EQ(At(11, 11), P(31, 0, 31));
}

TEST_F(Raster, NoTargetDrawsNothing) {
  SetSoftwareRenderTarget(nullptr, 0, 0);
  PolygonRecord p = Tri(10, 10, 30, 10, 10, 30);
  for (const Member& m : kMembers) m.fn(&p, 0);
  EXPECT_EQ(Changed(), 0);
}

}  // namespace
