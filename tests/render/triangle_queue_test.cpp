// The triangle queue on the recording device: appends and their corners,
// the colour rule, capacity, and the two-pass flush with its runs and states.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/angles.h"
#include "platform/device3d.h"
#include "platform/graphics/render_target.h"
#include "render/gfx_recorder.h"
#include "render/model_draw.h"
#include "render/texture_pages.h"
#include "render/triangle_queue.h"

namespace {

// Fills the triangle queue through its append functions, then checks the stored vertices, flags,
// textures and clips, or flushes and checks the draws on the recording device. An append copies
// the globals of that moment, such as the clip rectangle, night tint and depth base, into its
// triangles, so tests set these before appending. Triangle i owns vertices 3i to 3i + 2. The flush
// first draws the ordinary triangles, then the glows and rotated tiles, joining neighbours of
// equal state into one draw.
class TriangleQueue : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitAngleMath(); }
  void SetUp() override {
    pixels.assign(32 * 16, 0x7FFF);
    page = CreateTexturePage("t", pixels.data(), 32, 16, 0);
    // Making the page records calls of its own; dropping them leaves just the calls of the test,
    // which the bind count relies on.
    Gfx().calls.clear();
  }
  // The flush takes the count as an argument, so the global is zeroed first and the queue is
  // already empty for new appends.
  void Flush() {
    const int32_t n = gFrameTriangleCount;
    gFrameTriangleCount = 0;
    FlushTriangleQueue(n);
  }
  void ModelFace() {
    QueueVertex c[3] = {};
    c[0].x = 10, c[1].x = 10, c[1].y = 20, c[2].x = 20, c[2].y = 20;
    const int32_t v[3] = {280, 280, 280};
    // Setting colours does not advance the queue, so it comes before the append. A value of 280
    // gives full diffuse.
    SetQueueVertexColours(0, 1.0f, v, v, v);
    QueueTriangle(c, -1, QUEUE_MODE_OPAQUE);
  }
  RecordingDevice device;
  std::vector<uint16_t> pixels;
  int32_t page = 0;
};

// Diffuse is value / 280 x 255, truncated and held to 0..255: 140 gives 127. What exceeds 280 goes
// to specular, also capped at 255. Night scales red, green and blue by 0.4, 0.6 and 0.9, so 280
// becomes 102, 153 and 229.
TEST_F(TriangleQueue, ColourRule) {
  struct Row {
    float value;
    int32_t night;
    int32_t channel;
    int32_t diffuse, specular;
  };
  const Row rows[] = {
      {350, 0, 0, 255, 42}, {-10, 0, 0, 0, 0},    {280, 0, 1, 255, 0}, {140, 0, 2, 127, 0},
      {280, 1, 0, 102, 0},  {280, 1, 1, 153, 0},  {280, 1, 2, 229, 0}, {2000, 0, 0, 255, 255},
  };
  for (const Row& r : rows) {
    gNightTint = r.night;
    int32_t d, s;
    QueueColourOfValue(r.channel, r.value, &d, &s);
    EXPECT_EQ(d, r.diffuse) << r.value << " night " << r.night << " channel " << r.channel;
    EXPECT_EQ(s, r.specular) << r.value << " night " << r.night << " channel " << r.channel;
  }
  gNightTint = 0;
  // The brightness code moves every channel by a x 20 / 256 after the division.
  const int32_t v[3] = {140, 140, 140};
  // Bit 8 brightens and its absence darkens; the low bits are the amount a. With a = 3, 0.5 + 60 /
  // 256 gives 187, and the darker call below gives 67.
  SetQueueVertexColours(8 | 3, 0.4f, v, v, v);
  const uint32_t bright = gQueueVertices[0].diffuse;
  EXPECT_EQ(bright >> 24, 102u) << "alpha 0.4";
  EXPECT_EQ((bright >> 16) & 0xFF, static_cast<uint32_t>((140.0f / 280.0f + 60.0f / 256.0f) * 255.0f));
  SetQueueVertexColours(3, 1.0f, v, v, v);
  EXPECT_EQ(gQueueVertices[0].diffuse & 0xFF, static_cast<uint32_t>((140.0f / 280.0f - 60.0f / 256.0f) * 255.0f));
}

TEST_F(TriangleQueue, ScreenQuadCornersAndCoordinates) {
  gClipRect = {5, 6, 300, 200};
  gDepthBase = 0.5f;
  ASSERT_EQ(QueueScreenQuad(page, 10, 20, 30, 40, 0, 0, 32, 16), 1);
  ASSERT_EQ(gFrameTriangleCount, 2);
  const QueueVertex* v = gQueueVertices;
  // For the quad at (10, 20) sized 30 x 40, vertex 1 is bottom-left, 2 bottom-right and 5
  // top-right.
  EXPECT_EQ(v[1].x, 10.0f);
  EXPECT_EQ(v[1].y, 60.0f);
  EXPECT_EQ(v[5].x, 40.0f);
  EXPECT_EQ(v[5].y, 20.0f);
  EXPECT_FLOAT_EQ(v[2].u, 32.0f / 127.0f) << "texels over page size - 1, no half texel";
  EXPECT_FLOAT_EQ(v[2].v, 16.0f / 127.0f);
  EXPECT_EQ(v[0].z, 0.5f);
  EXPECT_EQ(v[0].diffuse, 0xFFFFFFFFu);
  EXPECT_EQ(gQueueFlags[0], QUEUE_POINT_SAMPLED);
  // Handles count from 1 but the queue stores the record index, which leaves -1 for untextured.
  EXPECT_EQ(gQueueTextures[0], page - 1);
  EXPECT_EQ(gQueueClips[1][0], 5);
  EXPECT_EQ(gQueueClips[1][3], 200);
  // Every nonzero request makes the next rectangle translucent, once.
  gTranslucentQuadRequest = 1;
  QueueScreenQuad(page, 0, 0, 1, 1, 0, 0, 1, 1);
  EXPECT_EQ(gQueueFlags[2], QUEUE_MODE_TRANSLUCENT | QUEUE_POINT_SAMPLED);
  // Alpha 0.15 x 255 = 38.25, truncated.
  EXPECT_EQ(gQueueVertices[6].diffuse >> 24, 38u);
  EXPECT_EQ(gTranslucentQuadRequest, 0);
  gNightTint = 1;
  QueueScreenQuad(0, 0, 0, 1, 1, 5, 5, 9, 9);
  // Full alpha over the night factors of white: 102, 153, 229 are 0x66, 0x99, 0xE5.
  EXPECT_EQ(gQueueVertices[12].diffuse, 0xFF6699E5u);
  EXPECT_EQ(gQueueVertices[14].u, 0.0f) << "untextured";
  EXPECT_EQ(gQueueTextures[4], -1);
  gNightTint = 0;
}

TEST_F(TriangleQueue, RotatedQuadAtAngleZeroLandsOnTheOppositeCorners) {
  ASSERT_EQ(QueueRotatedScreenQuad(page, 100, 50, 20, 10, 0), 1);
  const QueueVertex* v = gQueueVertices;
  // Triangle 1: top-right, top-left, bottom-left; each turned onto its opposite corner.
  EXPECT_EQ(v[0].x, 100.0f);
  EXPECT_EQ(v[0].y, 60.0f);
  EXPECT_EQ(v[1].x, 120.0f);
  EXPECT_EQ(v[1].y, 60.0f);
  EXPECT_EQ(v[2].x, 120.0f);
  EXPECT_EQ(v[2].y, 50.0f);
  EXPECT_FLOAT_EQ(v[0].u, 31.5f / 127.0f) << "top-right texel W - 1, half texel";
  EXPECT_FLOAT_EQ(v[2].v, 15.5f / 127.0f);
  EXPECT_EQ(gQueueFlags[0], QUEUE_MODE_GLOW);
  // With three free slots, triangles + 2 stays one below the limit; with two free it equals the
  // limit.
  gFrameTriangleCount = QUEUE_TRIANGLES - 3;
  EXPECT_EQ(QueueRotatedScreenQuad(page, 0, 0, 4, 4, 0), 1);
  gFrameTriangleCount = QUEUE_TRIANGLES - 2;
  EXPECT_EQ(QueueRotatedScreenQuad(page, 0, 0, 4, 4, 0), 0) << "refused when triangles + 2 reach the limit";
}

TEST_F(TriangleQueue, GlowsLieNearerEachTimeAndDoubleAtNight) {
  for (int32_t i = 0; i < 10; ++i) QueueTranslucentGlowQuad(page, 100, 100, 40, 20, 1, 2, 3);
  EXPECT_EQ(gFrameTriangleCount, 40);
  // A glow is four triangles, so the tenth starts at triangle 36 and lies nine steps nearer:
  // 0.000255.
  EXPECT_FLOAT_EQ(gQueueVertices[36 * 3].z, 0.0003f - 9 * 0.000005f);
  EXPECT_EQ(gDepthBase, 0.95f) << "restored";
  const QueueVertex* g = gQueueVertices;
  EXPECT_EQ(g[0].x, 120.0f) << "centre";
  EXPECT_EQ(g[1].x, 140.0f) << "top-right";
  EXPECT_EQ(g[0].diffuse >> 24, 102u) << "alpha 0.4 for flag 0x80";
  // The first glow's centre red is 64 / 280 x 255 = 58 and its corners' 14, so the light fades
  // outwards.
  EXPECT_EQ((g[0].diffuse >> 16) & 0xFF, static_cast<uint32_t>(64.0f / 280.0f * 255.0f));
  EXPECT_EQ((g[1].diffuse >> 16) & 0xFF, static_cast<uint32_t>(16.0f / 280.0f * 255.0f)) << "corners a quarter";
  ResetTriangleQueue();
  // Starts the glow numbering again for the night case.
  gGlowCount = 0;
  gNightGlows = 1;
  QueueGlowQuad(page, 100, 100, 40, 20, 1, 1, 1);
  // The centre is (120, 110). Doubling 40 x 20 to 80 x 40 moves the top-left corner from (100,
  // 100) to (80, 90).
  EXPECT_EQ(gQueueVertices[2].x, 80.0f) << "doubled about the centre";
  EXPECT_EQ(gQueueVertices[2].y, 90.0f);
  EXPECT_EQ((gQueueVertices[0].diffuse >> 16) & 0xFF, static_cast<uint32_t>(84.0f / 280.0f * 255.0f));
  gNightGlows = 0;
  QueueGlowQuad(page, 0, 0, 4, 4, 1, 1, 1);
  EXPECT_EQ(gQueueVertices[12].diffuse >> 24, 38u) << "alpha 0.15 for flag 0x800 by day";
}

TEST_F(TriangleQueue, CapacityDropsWhatDoesNotFit) {
  gFrameTriangleCount = QUEUE_TRIANGLES - 1;
  // One slot is free and a rectangle needs two: it is refused whole, with the count unchanged. The
  // polygon after it takes the last slot.
  EXPECT_EQ(QueueScreenQuad(page, 0, 0, 1, 1, 0, 0, 1, 1), 0);
  EXPECT_EQ(gFrameTriangleCount, QUEUE_TRIANGLES - 1);
  PolygonRecord p{};
  EXPECT_EQ(QueuePolygon(&p, 0, nullptr), 1);
  EXPECT_EQ(gFrameTriangleCount, QUEUE_TRIANGLES);
  EXPECT_EQ(QueuePolygon(&p, 0, nullptr), 0);
  QueueVertex c[3] = {};
  EXPECT_EQ(QueueTriangle(c, -1, 0), 0);
  EXPECT_EQ(gFrameTriangleCount, QUEUE_TRIANGLES);
}

TEST_F(TriangleQueue, ShadowPolygons) {
  PolygonRecord p{};
  p.textured = POLY_TEXTURED;
  p.textureKey = 7;
  p.flags = POLY_POINT_SAMPLED;
  p.screenX[1] = 4;
  p.screenZ[1] = 3276.8f;
  p.u[1] = 31;
  ImageRecord image{pixels.data(), 32, 16, 0, 0, 0, page};
  gShadowModeFlag = 0;
  QueuePolygon(&p, 1, &image);
  // The flag matters at the append, so the queued triangle keeps its mode when the flag changes
  // here.
  gShadowModeFlag = 1;
  EXPECT_EQ(gQueueFlags[0], QUEUE_MODE_TRANSLUCENT | QUEUE_POINT_SAMPLED);
  // The page comes from the image passed in, although key 7 matches no page.
  EXPECT_EQ(gQueueTextures[0], page - 1);
  EXPECT_EQ(gQueueVertices[0].diffuse, (15u << 24) | 0x3F3F3Fu) << "alpha trunc(0.06 x 255)";
  EXPECT_FLOAT_EQ(gQueueVertices[1].u, 31.5f / 127.0f);
  // screenZ is divided by 32768 and added to the depth base: 3276.8 / 32768 = 0.1.
  EXPECT_FLOAT_EQ(gQueueVertices[1].z, 0.1f + 0.95f);
  QueuePolygon(&p, 0, nullptr);
  EXPECT_EQ(gQueueFlags[1], QUEUE_MODE_SHADOW_SHARED | QUEUE_POINT_SAMPLED);
  EXPECT_EQ(gQueueTextures[1], -1) << "an unknown key finds no page";
}

TEST_F(TriangleQueue, EqualRectanglesShareOneDraw) {
  QueueScreenQuad(page, 0, 0, 10, 10, 0, 0, 31, 15);
  QueueScreenQuad(page, 20, 0, 10, 10, 0, 0, 31, 15);
  Flush();
  const auto draws = Gfx().Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].a, 0);
  // Two rectangles of two triangles each: 4 x 3 = 12 vertices, starting at 0.
  EXPECT_EQ(draws[0].b, 12);
  EXPECT_EQ(Gfx().vertices.size(), 12u) << "one upload per flush";
}

TEST_F(TriangleQueue, AClipChangeSplitsTheRunAndSetsTheClip) {
  QueueScreenQuad(page, 0, 0, 10, 10, 0, 0, 31, 15);
  gClipRect = {10, 20, 110, 70};
  QueueScreenQuad(page, 20, 0, 10, 10, 0, 0, 31, 15);
  Flush();
  const auto draws = Gfx().Draws();
  ASSERT_EQ(draws.size(), 2u);
  const size_t second = Gfx().IndexOfDraw(1);
  GfxCall clip{};
  // Keeps the last clip set before the second draw, which is the one in force. The device takes a
  // width and height: 110 - 10 = 100 and 70 - 20 = 50.
  for (size_t i = 0; i < second; ++i)
    if (Gfx().calls[i].kind == GFX_CLIP) clip = Gfx().calls[i];
  EXPECT_EQ(clip.a, 10);
  EXPECT_EQ(clip.b, 20);
  EXPECT_EQ(clip.c, 100);
  EXPECT_EQ(clip.d, 50);
}

TEST_F(TriangleQueue, GlowsAndRotatedTilesAreDrawnLast) {
  QueueTranslucentGlowQuad(page, 0, 0, 8, 8, 1, 1, 1);
  ModelFace();
  QueueRotatedScreenQuad(page, 0, 0, 8, 8, 100);
  QueueTranslucentGlowQuad(page, 0, 0, 8, 8, 1, 1, 1);
  Flush();
  const auto draws = Gfx().Draws();
  ASSERT_EQ(draws.size(), 3u);
  // Queue order is glow 0..3, face 4, tile 5..6, glow 7..10. Draws take ranges of one vertex
  // upload, so the face, though drawn earlier, still parts the first glow from the rest.
  EXPECT_EQ(draws[0].a, 4 * 3) << "the model face first";
  EXPECT_EQ(draws[0].b, 3);
  EXPECT_EQ(draws[1].a, 0) << "then the first glow";
  EXPECT_EQ(draws[1].b, 12);
  EXPECT_EQ(draws[2].a, 5 * 3) << "the rotated tile and the second glow: one state";
  EXPECT_EQ(draws[2].b, 6 * 3);
  // The glows are tested less-or-equal, the face less.
  EXPECT_EQ(Gfx().StateBefore(Gfx().IndexOfDraw(0), OS_GFX_DEPTH_FUNC), OS_GFX_LESS);
  EXPECT_EQ(Gfx().StateBefore(Gfx().IndexOfDraw(1), OS_GFX_DEPTH_FUNC), OS_GFX_LESS_EQUAL);
  // The flush also puts back the depth base and the glow count, so the next frame's glows start
  // from the first step.
  EXPECT_EQ(gDepthBase, 0.95f);
  EXPECT_EQ(gGlowCount, 0);
}

TEST_F(TriangleQueue, EachRunKeepsItsModesStatesAndStateCarriesIntoPassTwo) {
  PolygonRecord p{};
  gShadowModeFlag = 0;
  QueuePolygon(&p, 0, nullptr);
  QueuePolygon(&p, 0, nullptr);
  gClipRect = {1, 1, 50, 50};
  QueuePolygon(&p, 0, nullptr);  // a second shadow run
  gShadowModeFlag = 1;
  QueueRotatedScreenQuad(page, 0, 0, 8, 8, 0);
  Flush();
  // The clip change splits the three shadows into runs of two and one; the tile is the third draw.
  ASSERT_EQ(Gfx().Draws().size(), 3u);
  EXPECT_EQ(Gfx().StateBefore(Gfx().IndexOfDraw(1), OS_GFX_DEPTH_FUNC), OS_GFX_LESS_EQUAL)
      << "a repeated shadow run keeps its own depth test";
  // Texture and filter are set only where they change.
  size_t binds = 0;
  for (const GfxCall& c : Gfx().calls) binds += c.kind == GFX_BIND ? 1 : 0;
  EXPECT_EQ(binds, 2u) << "untextured shadows, then the tile's page";
  const size_t last = Gfx().IndexOfDraw(2);
  EXPECT_EQ(Gfx().StateBefore(last, OS_GFX_POINT), 0);
}

}  // namespace
