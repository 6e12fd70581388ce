// Map bounds, the free-spot spiral around a point ringed by obstacles and at
// the map edge, water spots, the two terrain sets of the drop point, the
// footprint test, the role test and the land-water ring, on writer-made maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/map/map_bounds.h"
#include "world/objects/objects.h"
#include "terrain_test_support.h"

namespace {

class MapBoundsTest : public TerrainTest {
 protected:
  void TearDown() override {
    gBuildSiteStructures = 0;
    TerrainTest::TearDown();
  }
  int32_t Unit(float x, float y, int16_t altitude = 0, float length = 10.0f) {
    if (tank_ == 0) tank_ = AddResource("Tank", "LAND", 3);
    int32_t u = AddObject({tank_, x, y, 0, SIDE_LOCAL, 0, altitude});
    gObjects[u].length = length;
    gObjects[u].width = length;
    return u;
  }
  int32_t tank_ = 0;
};

TEST_F(MapBoundsTest, BoundsTestsKeepTheirOwnEdges) {
  LoadPaint(10, 10, {});
  int32_t u = Unit(100.0f, 100.0f);
  ObjectRecord& o = gObjects[u];
  struct Point {
    int32_t x, y, margin, outside;
  };
  // The map is 3200 x 3200.
  const Point points[] = {{-5, 100, 50, 1},  {0, 100, 0, 1},       {1, 100, 0, 0},    {3199, 3199, 0, 0},
                          {3200, 5, 0, 1},    {3249, 5, 50, 0},     {3250, 5, 50, 1},  {15, 15, -10, 0},
                          {10, 15, -10, 1},   {3189, 15, -10, 0},   {3190, 15, -10, 1}, {15, 3190, -10, 1}};
  for (const Point& p : points) EXPECT_EQ(IsPointOutsideMap(p.x, p.y, p.margin), p.outside) << p.x << " " << p.y;
  const Point inside[] = {{0, 5, 0, 0}, {1, 1, 0, 1}, {3199, 3199, 0, 1}, {3200, 5, 0, 0}, {5, -1, 0, 0}};
  for (const Point& p : inside) EXPECT_EQ(IsPointInsideMap(p.x, p.y), p.outside) << p.x << " " << p.y;
  const Point destinations[] = {{3200, 3200, 0, 0}, {3201, 5, 0, 1},  {0, 5, 0, 1},       {-1, 5, 50, 1},
                                {3250, 5, 50, 0},   {3251, 5, 50, 1}, {15, 3190, -10, 0}, {15, 3191, -10, 1}};
  for (const Point& p : destinations) {
    o.destinationX = o.homeX = p.x;
    o.destinationY = o.homeY = p.y;
    EXPECT_EQ(IsDestinationOutsideMap(u, p.margin), p.outside) << p.x << " " << p.y;
    EXPECT_EQ(IsHomeOutsideMap(u, p.margin), p.outside) << p.x << " " << p.y;
  }
  struct Position {
    float x, y;
    int32_t margin, outside;
  };
  const Position positions[] = {{-9.5f, 5.0f, 10, 0}, {-10.0f, 5.0f, 10, 1},    {3209.9f, 5.0f, 10, 0},
                                {3210.0f, 5.0f, 10, 1}, {5.0f, 5.0f, -10, 1},   {0.0f, 5.0f, 0, 1},
                                {0.5f, 0.5f, 0, 0}};
  for (const Position& p : positions) {
    gPlacements[u].x = p.x;
    gPlacements[u].y = p.y;
    EXPECT_EQ(IsObjectOutsideMap(u, p.margin), p.outside) << p.x;
  }
  EXPECT_EQ(IsObjectOutsideMap(-1, 0), 1);
}

TEST_F(MapBoundsTest, TheSpiralTakesTheFirstFreeHeadingOnTheSmallestRing) {
  LoadPaint(10, 10, {});
  int32_t mover = Unit(0.0f, 0.0f);  // clearance 36: no occupant within 72
  int32_t ox = -1, oy = -1;
  ASSERT_EQ(FindFreeSpotNear(1600, 1600, mover, &ox, &oy), 1);
  EXPECT_EQ(ox, 1600);
  EXPECT_EQ(oy, 1600);
  Unit(1600.0f, 1600.0f);
  ASSERT_EQ(FindFreeSpotNear(1600, 1600, mover, &ox, &oy), 1);
  EXPECT_EQ(ox, 1680);  // ring 80, heading 0
  EXPECT_EQ(oy, 1600);
  Unit(1700.0f, 1600.0f);
  ASSERT_EQ(FindFreeSpotNear(1600, 1600, mover, &ox, &oy), 1);
  EXPECT_EQ(ox, 1644);  // ring 80, heading 640: the first more than 72 from both
  EXPECT_EQ(oy, 1533);
  EXPECT_EQ(gFreeSpotMovingMode, 0);
  // A moving unit's target point is taken too, while the spiral asks.
  int32_t runner = Unit(2500.0f, 2500.0f);
  gObjects[runner].velocityX = 1.0f;
  gObjects[runner].targetX = 1644;
  gObjects[runner].targetY = 1533;
  ASSERT_EQ(FindFreeSpotNear(1600, 1600, mover, &ox, &oy), 1);
  EXPECT_NE(ox * 10000 + oy, 1644 * 10000 + 1533);
  EXPECT_EQ(IsPointNearObject(1644, 1533, 72, mover), 0);  // outside the spiral the mode is off
  // A helicopter keeps 64 from everything: 128 here.
  gObjects[mover].homeBehaviour = 2;
  ASSERT_EQ(FindFreeSpotNear(1600, 1600, mover, &ox, &oy), 1);
  EXPECT_GT((ox - 1600) * (ox - 1600) + (oy - 1600) * (oy - 1600), 128 * 128);
}

TEST_F(MapBoundsTest, AtTheMapEdgeTheSpiralKeepsTenUnitsInside) {
  LoadPaint(2, 2, {});
  int32_t mover = Unit(300.0f, 300.0f);
  int32_t ox = -1, oy = -1;
  ASSERT_EQ(FindFreeSpotNear(5, 5, mover, &ox, &oy), 1);
  EXPECT_EQ(ox, 11);  // ring 16, heading 3328
  EXPECT_EQ(oy, 19);
  ASSERT_EQ(FindFreeSpotNear(640, 640, mover, &ox, &oy), 1);
  EXPECT_LT(ox, 630);
  EXPECT_LT(oy, 630);
}

TEST_F(MapBoundsTest, WithNoFreePointTheSearchAnswersNone) {
  LoadPaint(1, 1, {});
  int32_t big = Unit(160.0f, 160.0f, 0, 300.0f);  // clearance 316: nothing on the map is free
  Unit(160.0f, 160.0f);
  int32_t ox = 77, oy = 88;
  EXPECT_EQ(FindFreeSpotNear(160, 160, big, &ox, &oy), 0);
  EXPECT_EQ(ox, 77);
  EXPECT_EQ(oy, 88);
  EXPECT_EQ(gFreeSpotMovingMode, 0);
  // Far outside the map: no point of the spiral is on it.
  EXPECT_EQ(FindFreeSpotNear(-5000, 100, -1, &ox, &oy), 0);
}

TEST_F(MapBoundsTest, AWaterSpotIsTheFirstOceanPointOfTheSpiral) {
  std::vector<std::string> rows(20, std::string(20, '.'));
  for (int32_t y = 0; y < 20; ++y) rows[y][14] = rows[y][15] = '~';  // x 448..511
  LoadPaint(2, 2, rows);
  int32_t boat = Unit(100.0f, 100.0f);
  int32_t ox = 0, oy = 0;
  ASSERT_EQ(FindFreeWaterSpotNear(400, 320, boat, &ox, &oy), 1);
  EXPECT_EQ(ox, 448);  // ring 48, heading 0
  EXPECT_EQ(oy, 320);
}

TEST_F(MapBoundsTest, TheDropPointsTwoTerrainSets) {
  std::vector<std::string> rows(20, std::string(20, '.'));
  // Row 12 (y 384..415): stream at x 480..607, snow at x 608..639.
  for (int32_t x = 15; x < 19; ++x) rows[12][x] = 's';
  rows[12][19] = 'n';
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 10; ++x) rows[y][x] = '=';  // road: x 0..319
  LoadPaint(2, 2, rows);
  int32_t transport = Unit(300.0f, 300.0f);
  int32_t rider = Unit(400.0f, 400.0f);
  gObjects[rider].carrier = transport + 1;
  int32_t ox = 0, oy = 0;
  // 100 ahead is a stream, which the first try refuses; the fan takes it at 160.
  ASSERT_EQ(FindDropPointNear(400, 400, rider, 160, 0, &ox, &oy), 1);
  EXPECT_EQ(ox, 560);
  EXPECT_EQ(oy, 400);
  // 100 ahead is snow: the first try takes it.
  ASSERT_EQ(FindDropPointNear(520, 400, rider, 64, 0, &ox, &oy), 1);
  EXPECT_EQ(ox, 620);
  // A boarded rider (transport state 3) skips the first try.
  gObjects[rider].transportState = 3;
  ASSERT_EQ(FindDropPointNear(520, 400, rider, 64, 0, &ox, &oy), 1);
  EXPECT_EQ(ox, 584);
  // Only road at every distance of the fan: none.
  ox = oy = 5;
  EXPECT_EQ(FindDropPointNear(160, 400, rider, 64, 1024, &ox, &oy), 0);
  EXPECT_EQ(ox, 5);
  // A unit that rides in nothing is put down straight ahead.
  gObjects[rider].carrier = 0;
  gObjects[rider].transportState = 0;
  ASSERT_EQ(FindDropPointNear(160, 400, rider, 64, 1024, &ox, &oy), 1);
  EXPECT_EQ(ox, 160);
  EXPECT_EQ(oy, 336);
}

TEST_F(MapBoundsTest, ThePointOverObjectTestUsesTheWidenedFootprint) {
  LoadPaint(4, 4, {});
  int32_t builder = Unit(100.0f, 100.0f);
  int32_t block = Unit(500.0f, 500.0f);
  float* b = gObjects[block].bounds;
  b[0] = 480.0f, b[1] = 490.0f, b[2] = 520.0f, b[3] = 510.0f;  // half sizes 20 and 10
  EXPECT_EQ(IsPointOverObject(520, 510, 0, builder), 1);
  EXPECT_EQ(IsPointOverObject(521, 500, 0, builder), 0);
  EXPECT_EQ(IsPointOverObject(525, 500, 5, builder), 1);
  EXPECT_EQ(IsPointOverObject(500, 500, 0, block), 0);  // except
  gPlacements[block].altitude = 5;
  EXPECT_EQ(IsPointOverObject(500, 500, 0, builder), 0);
  gPlacements[block].altitude = 0;
  gResources[tank_].type = RESOURCE_BUILDING;
  EXPECT_EQ(IsPointOverObject(500, 500, 0, builder), 0);
  gBuildSiteStructures = 1;
  EXPECT_EQ(IsPointOverObject(500, 500, 0, builder), 1);
  gResources[tank_].type = RESOURCE_LAND;
  gResources[tank_].armor = 16;
  EXPECT_EQ(IsPointOverObject(500, 500, 0, builder), 0);
  gObjects[builder].primaryCommand = 11;  // a builder counts markers
  EXPECT_EQ(IsPointOverObject(500, 500, 0, builder), 1);
}

TEST_F(MapBoundsTest, CarrierOrArmedUnitByRole) {
  LoadPaint(1, 1, {});
  int32_t ship = AddResource("Ship", "SEA", 5);
  int32_t heli = AddResource("Heli", "AIR", 7);
  int32_t wall = AddResource("Wall", "BARRIER", 0);
  gResources[ship].ordnanceDamage[0] = 5;
  int32_t s = AddObject({ship, 10.0f, 10.0f});
  gObjects[s].primaryCommand = 12;
  EXPECT_EQ(IsCarrierOrArmedUnit(s), 1);
  gResources[ship].ordnanceDamage[0] = 0;
  EXPECT_EQ(IsCarrierOrArmedUnit(s), 0);
  int32_t h = AddObject({heli, 10.0f, 10.0f});
  gResources[heli].ordnanceDamage[0] = 5;
  gObjects[h].primaryCommand = 12;
  EXPECT_EQ(IsCarrierOrArmedUnit(h), 0);
  gObjects[h].homeBehaviour = 2;
  EXPECT_EQ(IsCarrierOrArmedUnit(h), 1);
  gObjects[h].primaryCommand = 11;
  EXPECT_EQ(IsCarrierOrArmedUnit(h), 0);
  gObjects[h].primaryCommand = 4;
  EXPECT_EQ(IsCarrierOrArmedUnit(h), 0);
  gObjects[h].primaryCommand = 1;
  gObjects[h].weaponType = -1;
  EXPECT_EQ(IsCarrierOrArmedUnit(h), 1);
  gObjects[h].weaponType = wall;
  EXPECT_EQ(IsCarrierOrArmedUnit(h), 0);
  gObjects[h].weaponType = wall | 0x8000;  // fired by a passenger: the same weapon
  EXPECT_EQ(IsCarrierOrArmedUnit(h), 0);
}

TEST_F(MapBoundsTest, TheTerrainRingFindsTheNextShore) {
  std::vector<std::string> rows(30, std::string(30, '.'));
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 20; x < 30; ++x) rows[y][x] = '~';  // ocean from x 640
  LoadPaint(3, 3, rows);
  EXPECT_EQ(MeasureTerrainRing(480, 480), 3);  // the ring reaching 192 samples x 640
  EXPECT_EQ(MeasureTerrainRing(800, 480), 3);  // from the water, the land at 608
  EXPECT_EQ(MeasureTerrainRing(40, 480), 1);   // the map edge
  EXPECT_EQ(MeasureTerrainRing(-40, 480), 1);
}

}  // namespace
