#include <gtest/gtest.h>

#include "render/view_transform.h"

namespace {

class ViewTransform : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitAngleMath(); }
};

TEST_F(ViewTransform, SetDrawAltitudeTable) {
  struct { int32_t altitude; float zoom; int32_t offset; float scale; int32_t lift, shade; } cases[] = {
      {0, 1.0f, 0, 1.0f, 0, -14},
      {0, 1.0f, 60, 1.078125f, 0, -14},
      {-50, 1.0f, 0, 1.0f, 0, -14},
      {0, 2.0f, -13, 1.96875f, 0, -14},  // -13 / 6 truncates toward zero to -2
      {59, 1.0f, 0, 1.0f, 14, -12},
      {60, 1.0f, 0, 1.0333333f, 15, -11},
      {219, 1.0f, 0, 1.1f, 60, -4},
      {240, 1.0f, 0, 1.1333333f, 68, -2},
      {1000, 1.0f, 0, 1.5333333f, 383, -2},
      {1001, 1.0f, 0, 1.5555556f, 388, -2},
  };
  for (auto& c : cases) {
    SetDrawAltitude(c.altitude, c.zoom, c.offset);
    EXPECT_FLOAT_EQ(gDrawScale, c.scale) << c.altitude;
    EXPECT_EQ(gDrawLift, c.lift) << c.altitude;
    EXPECT_EQ(gShadowShade, c.shade) << c.altitude;
  }
}

TEST_F(ViewTransform, ZeroOffsetStaysZero) {
  float x = 0, y = 0, z = 0;
  TransformOffsetToView(&x, &y, &z, 300, 1234, 77);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(z, 0.0f);
}

TEST_F(ViewTransform, HeadingsZeroAndOneTurnAgree) {
  float a[3] = {-160, 10, -30}, b[3] = {-160, 10, -30};
  TransformOffsetToView(&a[0], &a[1], &a[2], 20, 0, 40);
  TransformOffsetToView(&b[0], &b[1], &b[2], 20, 4096, 40);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i], b[i]) << i;
}

TEST_F(ViewTransform, TiltAppliesAtZeroAngles) {
  // With no rotation the view tilt alone acts: x stays, y and z turn about X.
  float x = 10, y = 20, z = -30;
  TransformOffsetToView(&x, &y, &z, 0, 0, 0);
  const Matrix3& t = gViewTiltMatrix;
  EXPECT_FLOAT_EQ(x, 10.0f);
  EXPECT_FLOAT_EQ(y, t.m[4] * 20.0f + t.m[5] * -30.0f);
  EXPECT_FLOAT_EQ(z, t.m[7] * 20.0f + t.m[8] * -30.0f);
}

TEST_F(ViewTransform, MuzzleAtQuarterTurnFollowsTheScreenHeading) {
  // A muzzle 100 units ahead of a unit facing -y: the screen heading of 1024 is
  // 1024, so the offset points to -y before the tilt shortens it.
  float x = 100, y = 0, z = 0;
  TransformOffsetToView(&x, &y, &z, 0, 1024, 0);
  float c = gViewTiltMatrix.m[4];
  float s = gViewTiltMatrix.m[5];
  EXPECT_NEAR(x, 0.0f, 1e-4f);
  EXPECT_NEAR(y, -100.0f * c, 1e-3f);
  EXPECT_NEAR(z, 100.0f * s, 1e-3f);
  // The order is Z x X x Y: a bank about X applied after the heading leaves x
  // unchanged for a forward offset, a pitch about Y tips it up.
  float px = 100, py = 0, pz = 0;
  TransformOffsetToView(&px, &py, &pz, 1024, 0, 0);
  EXPECT_NEAR(px, 0.0f, 1e-4f);
  float bx = 100, by = 0, bz = 0;
  TransformOffsetToView(&bx, &by, &bz, 0, 0, 1024);
  EXPECT_NEAR(bx, 100.0f, 1e-4f);
  // Pitch a quarter turn, then heading a quarter turn: Y acts first and lifts
  // the offset onto +z, which the heading about Z no longer moves.
  float qx = 100, qy = 0, qz = 0;
  TransformOffsetToView(&qx, &qy, &qz, 1024, 1024, 0);
  EXPECT_NEAR(qx, 0.0f, 1e-4f);
  EXPECT_NEAR(qy, gViewTiltMatrix.m[5] * 100.0f, 1e-3f);
  EXPECT_NEAR(qz, gViewTiltMatrix.m[8] * 100.0f, 1e-3f);
}

}  // namespace
