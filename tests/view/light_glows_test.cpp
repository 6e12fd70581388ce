/*
 * Steps lights through their frames and checks the values in the light table as well as the pixels
 * or triangles that come out. A light enters through AddLight, UpdateLights works out its current
 * size and colours, and DrawLightGlow draws from those current values, so tests that call
 * DrawLightGlow directly fill them in by hand. UpdateLights has to run first there, because it
 * makes the cell grid in which glows are counted. The last test stands apart and checks how a
 * heading maps to a direction frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/random.h"
#include "platform/device3d.h"
#include "render/lights.h"
#include "render/triangle_queue.h"
#include "render/view_transform.h"
#include "view/light_glows.h"
#include "view/view_art.h"
#include "view/view_test_support.h"
#include "world/map/map_store.h"

namespace {

class LightGlows : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    gGlowImage = FlatImage(16, 16, 0x4210);  // (16, 16, 16) everywhere
  }
  void TearDown() override {
    gGlowImage = ImageRecord{};
    ViewFixture::TearDown();
  }
  // The current sizes of a light, one frame at a time, until it is off or
  // expired (at most limit frames).
  std::vector<int32_t> Sizes(int32_t slot, int32_t limit) {
    std::vector<int32_t> sizes;
    // Both conditions are needed: a free-standing light ends by its state, while an attached one
    // ends with attached at -1 and its state unchanged.
    for (int32_t i = 0; i < limit && gLights[slot].state > LIGHT_OFF && gLights[slot].attached >= 0; ++i) {
      UpdateLights(0);
      // Tested again after the update, so the frame that ends the light adds no size to the list.
      if (gLights[slot].state > LIGHT_OFF && gLights[slot].attached >= 0) sizes.push_back(gLights[slot].currentSize);
    }
    return sizes;
  }
};

TEST_F(LightGlows, AnimationSequences) {
  struct Row {
    const char* what;
    int32_t kind, size;
    std::vector<int32_t> sizes;
  };
  // The size climbs by 30 and is capped at the light's own 100; the fade out then starts from 130,
  // above that size, and falls by 10 a frame.
  std::vector<int32_t> fadeIn = {0, 30, 60, 90, 100};
  for (int32_t s = 130; s >= 10; s -= 10) fadeIn.push_back(s);
  const Row rows[] = {
      {"steady", LIGHT_FREE_STANDING + LIGHT_STEADY, 40, {40, 40, 40, 40, 40}},
      {"fade out", LIGHT_FREE_STANDING + LIGHT_FADE_OUT, 40, {40, 30, 20, 10}},
      {"fade in to 100, then out", LIGHT_FREE_STANDING + LIGHT_FADE_IN, 100, fadeIn},
      {"fade in of size 0 ends at once", LIGHT_FREE_STANDING + LIGHT_FADE_IN, 0, {0}},
  };
  for (const Row& row : rows) {
    ClearLightTable();
    // The arguments are x, y, kind, red, green, blue, size and z; the kind is the animation, plus
    // LIGHT_FREE_STANDING when no object owns the light.
    int32_t slot = AddLight(10, 10, row.kind, 200, 100, 0, row.size, 0);
    // The limit is the length of the expected list, which stops the steady light after five
    // frames. A fading light is still on at that point, and one more update must switch it off.
    EXPECT_EQ(Sizes(slot, static_cast<int32_t>(row.sizes.size())), row.sizes) << row.what;
    if (row.kind != LIGHT_FREE_STANDING + LIGHT_STEADY) {
      UpdateLights(0);
      EXPECT_EQ(gLights[slot].state, LIGHT_OFF) << row.what << " ends";
    }
  }
  // Colours follow the fade: level / (size / colour), a colour of 0 stays 0.
  ClearLightTable();
  int32_t slot = AddLight(10, 10, LIGHT_FREE_STANDING + LIGHT_FADE_OUT, 200, 100, 0, 40, 0);
  UpdateLights(0);
  UpdateLights(0);
  // After two updates the size is 30 of 40. Red: 40 / 200 = 0.2 and 30 / 0.2 = 150; green: 40 /
  // 100 = 0.4 and 30 / 0.4 = 75.
  EXPECT_EQ(gLights[slot].currentRed, 150);
  EXPECT_EQ(gLights[slot].currentGreen, 75);
  EXPECT_EQ(gLights[slot].currentBlue, 0);
}

TEST_F(LightGlows, FlickerUsesItsOwnRandomStream) {
  int32_t slot = AddLight(10, 10, LIGHT_FREE_STANDING + LIGHT_FLICKER, 100, 50, 20, 30, 0);
  SeedRandom(1234);
  gLightFlickerRandom = 99;
  uint32_t stream = 99;
  UpdateLights(1);
  EXPECT_EQ(gRandomState, 1234u) << "the simulation's sequence does not move with the lights in view";
  // The local copy of the stream replays the draws, so these checks must stay in the order size,
  // red, green, blue. The masks leave 0 or 4 for the size, 0 or 2 for a colour.
  EXPECT_EQ(gLights[slot].currentSize, 30 + (RandomFrom(&stream) & 4));
  EXPECT_EQ(gLights[slot].currentRed, 100 + (RandomFrom(&stream) & 2));
  EXPECT_EQ(gLights[slot].currentGreen, 50 + (RandomFrom(&stream) & 2));
  EXPECT_EQ(gLights[slot].currentBlue, 20 + (RandomFrom(&stream) & 2));
}

TEST_F(LightGlows, AttachedLightsExpireAndAreThenSwitchedOff) {
  // No LIGHT_FREE_STANDING in the kind, so this light counts as attached. It takes three updates
  // to go: size 10, then expired, then off.
  int32_t slot = AddLight(10, 10, LIGHT_FADE_OUT, 100, 100, 100, 10, 0);
  UpdateLights(1);
  EXPECT_EQ(gLights[slot].currentSize, 10);
  UpdateLights(1);
  EXPECT_EQ(gLights[slot].attached, -1) << "an attached light that faded out is expired";
  EXPECT_EQ(gLights[slot].state, LIGHT_FADE_OUT) << "and keeps its state until its object drops it";
  UpdateLights(1);
  EXPECT_EQ(gLights[slot].state, LIGHT_OFF);
}

TEST_F(LightGlows, AFourthGlowInOneCellIsNotDrawn) {
  UpdateLights(0);  // makes the cell grid
  ASSERT_NE(gLightCells, nullptr);
  for (int32_t i = 0; i < 4; ++i) {
    int32_t slot = AddLight(40 + i, 40, LIGHT_FREE_STANDING + LIGHT_STEADY, 62, 0, 0, 8, 0);
    gLights[slot].currentSize = 8;
    gLights[slot].currentRed = 62;
  }
  std::vector<uint16_t> after[4];
  // Takes it that the four lights got slots 1 to 4, so the table has to be empty when the test
  // starts.
  for (int32_t slot = 1; slot <= 4; ++slot) {
    DrawLightGlow(slot, 1.0f);
    after[slot - 1] = picture;
  }
  EXPECT_NE(after[2], after[1]) << "the third glow is drawn";
  EXPECT_EQ(after[3], after[2]) << "the fourth in the same cell is not";
  // A glow in the partial band at the bottom right is counted too.
  int32_t edge = AddLight(kWidth - 1, kHeight - 1, LIGHT_FREE_STANDING + LIGHT_STEADY, 62, 0, 0, 8, 0);
  gLights[edge].currentSize = 8;
  gLights[edge].currentRed = 62;
  DrawLightGlow(edge, 1.0f);
  // The index is that of the last cell, bottom right; its count of 1 shows that the grid reaches
  // the picture's last pixel.
  EXPECT_EQ(gLightCells[gLightCellsAcross * gLightCellsDown - 1], 1);
}

TEST_F(LightGlows, GlowsOfSizeOneAndLightsOffAreNotDrawn) {
  AddLight(40, 40, LIGHT_FREE_STANDING + LIGHT_STEADY, 62, 62, 62, 1, 0);
  const std::vector<uint16_t> before = picture;
  UpdateLights(1);
  EXPECT_EQ(picture, before) << "a glow whose current size is 1 is not drawn";
  AddLight(40, 40, LIGHT_FREE_STANDING + LIGHT_STEADY, 62, 62, 62, 20, 0);
  gLightsEnabled = 0;
  UpdateLights(1);
  EXPECT_EQ(picture, before);
  // While lights are disabled AddLight refuses with 0, which is not a usable slot.
  EXPECT_EQ(AddLight(40, 40, LIGHT_STEADY, 1, 1, 1, 20, 0), 0);
  gLightsEnabled = 1;
  // The light of size 20 stayed in the table while lights were disabled, so it shows as soon as
  // they are enabled.
  UpdateLights(1);
  EXPECT_NE(picture, before);
}

TEST_F(LightGlows, AGlowOnTheGroundIsAQuarterWiderThanHigh) {
  // The skewed blit widens the box by 1.45 and flattens it to 0.75 about its
  // centre; what matters here is the box asked for, so compare two glows.
  auto drawnWidth = [&](int32_t z) {
    std::fill(picture.begin(), picture.end(), kGround);
    ClearLightTable();
    UpdateLights(0);
    int32_t slot = AddLight(80, 60, LIGHT_FREE_STANDING + LIGHT_STEADY, 62, 0, 0, 40, z);
    gLights[slot].currentSize = 40;
    gLights[slot].currentRed = 62;
    DrawLightGlow(slot, 1.0f);
    // The limits start outside the picture; if nothing is drawn the width comes out negative
    // rather than 0.
    int32_t minX = kWidth, maxX = -1;
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x)
        if (At(x, y) != kGround) minX = std::min(minX, x), maxX = std::max(maxX, x);
    return maxX - minX + 1;
  };
  SetDrawAltitude(0, 1.0f, 0);
  int32_t ground = drawnWidth(0);
  int32_t raised = drawnWidth(1);
  SetDrawAltitude(1, 1.0f, 0);
  const float scaleUp = gDrawScale;
  // On the ground 40 becomes 40 * 5 / 4 = 50, while the raised glow stays 40 but is enlarged by
  // the altitude's scale. Multiplying by 50 / 40 and dividing by that scale makes the two
  // comparable, give or take 3 pixels of rounding.
  EXPECT_NEAR(ground, raised * 50 / 40 / scaleUp, 3) << "ground " << ground << ", raised " << raised;
}

// With hardware 3D a light's glow is queued as four triangles of the glow
// kind: by day faint (alpha 0.15, 38) at the box asked for, at night the
// translucent kind (alpha 0.4, 102) over twice the box. The stronger kind is
// the screen flash's, not a light's.
TEST_F(LightGlows, HardwareGlowsAreQueuedFaintByDay) {
  struct Row {
    const char* what;
    int32_t night;
    uint32_t alpha;
    float left, right;
  };
  // The edges hold for a draw scale of 1: a box 50 wide reaches 25 to each side of x = 80, and the
  // doubled night box 50.
  const Row rows[] = {{"day", 0, 38u, 80.0f - 25.0f, 80.0f + 25.0f},
                      {"night", 1, 102u, 80.0f - 50.0f, 80.0f + 50.0f}};
  const int32_t savedHardware = gHardware3D, savedNight = gNightMission, savedTexture = gNightGlowImage.texture;
  for (const Row& row : rows) {
    gHardware3D = 1;
    gNightMission = row.night;
    gNightGlowImage.texture = 1;
    // The queue is emptied for each row so that the count is this glow's alone and its vertices
    // start at index 0.
    ResetTriangleQueue();
    ClearLightTable();
    UpdateLights(0);
    SetDrawAltitude(0, 1.0f, 0);
    int32_t slot = AddLight(80, 60, LIGHT_FREE_STANDING + LIGHT_STEADY, 100, 100, 100, 40, 0);
    gLights[slot].currentSize = 40;
    gLights[slot].currentRed = gLights[slot].currentGreen = gLights[slot].currentBlue = 100;
    DrawLightGlow(slot, 1.0f);
    ASSERT_EQ(QueuedTriangleCount(), 4) << row.what;
    float left = 1e9f, right = -1e9f;
    for (int32_t v = 0; v < 12; ++v) {
      // Four triangles of three vertices make 12, and the alpha sits in the top byte of the
      // colour: 0.15 * 255 gives 38, 0.4 * 255 gives 102.
      EXPECT_EQ(gQueueVertices[v].diffuse >> 24, row.alpha) << row.what << " vertex " << v;
      left = std::min(left, gQueueVertices[v].x);
      right = std::max(right, gQueueVertices[v].x);
    }
    // 40 wide on the screen, a quarter wider on the ground: 50.
    const float w = static_cast<float>(static_cast<int32_t>(40.0f * gDrawScale) * 5 / 4);
    const float scale = w / 50.0f;
    EXPECT_NEAR(left, 80.0f - (80.0f - row.left) * scale, 1.0f) << row.what;
    EXPECT_NEAR(right, 80.0f + (row.right - 80.0f) * scale, 1.0f) << row.what;
  }
  ResetTriangleQueue();
  gHardware3D = savedHardware;
  gNightMission = savedNight;
  gNightGlowImage.texture = savedTexture;
  gNightGlows = 0;
}

TEST(DirectionFrames, UnevenBands) {
  // Each pair of rows holds the last heading of one band and the first of the next. Frame 1 spans
  // 512 headings, frame 4 only 412 and frame 5 602; frame 0 wraps round through 4096, and -1 and
  // 4097, just outside the range, also give 0.
  const int32_t table[][2] = {{256, 0},  {257, 1},  {768, 1},  {769, 2}, {1280, 2}, {1281, 3}, {1842, 3},
                              {1843, 4}, {2254, 4}, {2255, 5}, {2856, 5}, {2857, 6}, {3328, 6}, {3329, 7},
                              {3890, 7}, {3891, 0}, {4096, 0}, {-1, 0},   {4097, 0}, {0, 0}};
  for (const auto& row : table) EXPECT_EQ(HeadingToDirectionFrame(row[0]), row[1]) << "heading " << row[0];
}

}  // namespace
