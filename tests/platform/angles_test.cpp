/*
 * Checks the integer angle math, in which 4096 units make a full turn, 0 points along +x and 1024
 * toward -y. After one shared setup, the tests compare single angles, tables and matrix products
 * with worked values. Checksums over the tables and a grid of angles notice a change in a single
 * entry, so results must match bit for bit on each platform.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/angles.h"

namespace {

class Angles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitAngleMath(); }
};

// FNV-1a over 32-bit words: a platform-drift guard for network play.
uint32_t HashWord(uint32_t h, uint32_t w) {
  for (int i = 0; i < 4; ++i) {
    // Shifting takes the lowest byte first on any host, so byte order cannot change the hash.
    h ^= (w >> (8 * i)) & 0xFF;
    h *= 16777619u;
  }
  return h;
}

uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// Compares bytes with no tolerance, so 0.0 and -0.0 count as different.
bool SameMatrix(const Matrix3& a, const Matrix3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Fractions are dropped, not rounded: (1000, 1) lies near 4095.35 and yields 4095. The diagonals
// with positive dy come out one below their exact 2560 and 3584.
TEST_F(Angles, AngleFromDeltaEdgeCases) {
  struct { int32_t dx, dy, angle; } cases[] = {
      {0, 0, 0},       {5, 0, 0},        {-5, 0, 2048},    {0, -5, 1024},   {0, 5, 3072},
      {1000, -1, 0},   {1000, 1, 4095},  {1, -1, 512},     {-1, -1, 1536},  {-1, 1, 2559},
      {1, 1, 3583},    {-1000, -1, 2047}, {-1000, 1, 2048}, {1, -1000, 1023}, {-1, 1000, 3071},
  };
  for (auto& c : cases) EXPECT_EQ(AngleFromDelta(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;
}

// Components smaller than 0.001 count as zero: (0.0009, -0.0009) yields 0, as a zero vector does,
// while (0.001, -0.001) still yields 512.
TEST_F(Angles, AngleFromVectorTruncatesBeforeTheAxisRules) {
  struct { float x, y; int32_t angle; } cases[] = {
      {0.0009f, -0.0009f, 0}, {0.0009f, 5.0f, 3072}, {-0.0009f, 0.0009f, 0},
      {-2.0f, 0.0f, 2048},    {0.001f, -0.001f, 512}, {-1.0f, 1.0f, 2559},
  };
  for (auto& c : cases) EXPECT_EQ(AngleFromVector(c.x, c.y), c.angle) << c.x << "," << c.y;
}

TEST_F(Angles, AngleFromDeltaStaysInOneTurnOnAGrid) {
  uint32_t h = 2166136261u;
  for (int32_t dy = -300; dy <= 300; ++dy) {
    for (int32_t dx = -300; dx <= 300; ++dx) {
      int32_t a = AngleFromDelta(dx * 7, dy * 7);
      ASSERT_GE(a, 0);
      ASSERT_LT(a, 4096);
      // The hash depends on the order of visits, so swapping the loops or changing the step of 7
      // needs a new golden value.
      h = HashWord(h, static_cast<uint32_t>(a));
    }
  }
  EXPECT_EQ(h, 1241214850u) << "golden checksum of AngleFromDelta";
}

TEST_F(Angles, ArcTangentMatchesTheLibraryClosely) {
  for (int32_t dy = -50; dy <= 50; ++dy) {
    for (int32_t dx = -50; dx <= 50; ++dx) {
      // The origin has no direction to compare.
      if (dx == 0 && dy == 0) continue;
      EXPECT_NEAR(ArcTangent2(dy, dx), std::atan2(static_cast<double>(dy), static_cast<double>(dx)), 1e-15);
    }
  }
}

TEST_F(Angles, ScreenHeadingTableCardinalsAndChecksum) {
  EXPECT_EQ(gScreenHeadingTable[0], 0);
  EXPECT_EQ(gScreenHeadingTable[1024], 1024);
  EXPECT_EQ(gScreenHeadingTable[2048], 2048);
  EXPECT_EQ(gScreenHeadingTable[3072], 3072);
  uint32_t h = 2166136261u;
  for (int32_t v : gScreenHeadingTable) h = HashWord(h, static_cast<uint32_t>(v));
  EXPECT_EQ(h, 1012812065u) << "golden checksum of gScreenHeadingTable";
}

TEST_F(Angles, RotationTablesChecksum) {
  uint32_t h = 2166136261u;
  for (auto& axis : gRotationTables)
    for (auto& m : axis)
      for (float f : m.m) h = HashWord(h, FloatBits(f));
  EXPECT_EQ(h, 1535769557u) << "golden checksum of gRotationTables";
}

TEST_F(Angles, GetRotationMatrixWrapsWholeTurns) {
  Matrix3 a, b, c, d;
  GetRotationMatrix(&a, AXIS_Z, -1);
  GetRotationMatrix(&b, AXIS_Z, 4095);
  // 8191 is one turn plus 4095, and -1 is one unit short of a turn, so all three calls must pick
  // the same matrix.
  GetRotationMatrix(&c, AXIS_Z, 8191);
  EXPECT_TRUE(SameMatrix(a, b));
  EXPECT_TRUE(SameMatrix(a, c));
  GetRotationMatrix(&d, AXIS_Z, -4096);
  EXPECT_TRUE(SameMatrix(d, gRotationTables[AXIS_Z][0]));
  // Axis numbers 3 and -1 must leave the output alone; the nines reveal a write.
  Matrix3 untouched{{9, 9, 9, 9, 9, 9, 9, 9, 9}};
  Matrix3 out = untouched;
  GetRotationMatrix(&out, 3, 100);
  EXPECT_TRUE(SameMatrix(out, untouched));
  BuildAxisRotation(&out, -1, 100);
  EXPECT_TRUE(SameMatrix(out, untouched));
}

TEST_F(Angles, BuildAxisRotationReducesAngles) {
  Matrix3 a, b;
  BuildAxisRotation(&a, AXIS_Y, 5000);
  BuildAxisRotation(&b, AXIS_Y, 5000 - 4096);
  EXPECT_TRUE(SameMatrix(a, b));
  BuildAxisRotation(&a, AXIS_Y, -100);
  BuildAxisRotation(&b, AXIS_Y, 3996);
  EXPECT_TRUE(SameMatrix(a, b));
  BuildAxisRotation(&a, AXIS_X, INT32_MIN);  // no overflow on the most negative angle
  EXPECT_FLOAT_EQ(a.m[0], 1.0f);
}

TEST_F(Angles, ZRotationTurnsTowardMinusY) {
  // A quarter turn carries +x onto -y (1024 points toward -y).
  Matrix3 m;
  GetRotationMatrix(&m, AXIS_Z, 1024);
  float x = 1, y = 0, z = 0;
  RotateVector(m, &x, &y, &z);
  EXPECT_NEAR(x, 0.0f, 1e-6f);
  EXPECT_NEAR(y, -1.0f, 1e-6f);
  // The rotated x may be a tiny remainder instead of 0. AngleFromVector drops it, so the angle can
  // be compared exactly.
  EXPECT_EQ(AngleFromVector(x, y), 1024);
  // Turning back with the transpose restores the vector.
  TransposeMatrix(&m);
  RotateVector(m, &x, &y, &z);
  EXPECT_NEAR(x, 1.0f, 1e-6f);
  EXPECT_NEAR(y, 0.0f, 1e-6f);
}

TEST_F(Angles, MultiplyMatrixAllowsAliasedOutput) {
  Matrix3 a = gRotationTables[AXIS_X][300];
  Matrix3 b = gRotationTables[AXIS_Y][1234];
  // The reference product is built without overlap. Writing an element before all factors are read
  // would spoil the aliased calls below, and two different axes make a swapped factor order
  // visible.
  Matrix3 expected;
  MultiplyMatrix(&expected, a, b);
  Matrix3 intoA = a;
  MultiplyMatrix(&intoA, intoA, b);
  EXPECT_TRUE(SameMatrix(intoA, expected));
  Matrix3 intoB = b;
  MultiplyMatrix(&intoB, a, intoB);
  EXPECT_TRUE(SameMatrix(intoB, expected));
  Matrix3 inPlace = a;
  MultiplyMatrixInPlace(&inPlace, b);
  EXPECT_TRUE(SameMatrix(inPlace, expected));
}

TEST_F(Angles, ScreenTiltScalesOnlyY) {
  Matrix3 tilt;
  GetRotationMatrix(&tilt, AXIS_X, 374);
  EXPECT_TRUE(SameMatrix(tilt, gScreenTiltMatrix));
  EXPECT_EQ(ScreenAngleFromDelta(5, 0), 0);
  EXPECT_EQ(ScreenAngleFromDelta(0, 5), 3072);
}

TEST_F(Angles, ScreenAngleDoublesYBeforeTheTilt) {
  // (1, -1): y is doubled, then shortened by the cosine of 374 units.
  double c = std::cos(374 * 0.001533980787841797);
  // The cosine is about 0.84, so the slope is about 1.68 and the angle about 674 units, against
  // 512 for the unscaled diagonal.
  double expected = std::atan2(2.0 * c, 1.0) * 4096.0 / (2.0 * 3.14159265358979);
  int32_t angle = ScreenAngleFromDelta(1000, -1000);
  EXPECT_NEAR(angle, expected, 1.0);
  // Mirror images keep their relation on screen.
  EXPECT_NEAR(ScreenAngleFromDelta(-1000, -1000), 2048 - angle, 1);
  EXPECT_NEAR(ScreenAngleFromDelta(-1000, 1000), 2048 + angle, 1);
}

}  // namespace
