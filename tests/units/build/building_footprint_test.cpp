// The footprint test of an ordinary building: the map edges, the ground
// under the sampled opaque pixels of its image (or a square grid without
// one), objects in the way, and the sampling step; and the site search that
// relies on it finding no site on water for a land building.
#include "units/script_world.h"

namespace {

class BuildingFootprint : public ScriptWorld {};

struct FootprintCase {
  const char* name;
  int32_t x, y;
  int32_t expect;
};

// The depot's 128 x 128 image is centred on the point; the ocean strip
// starts at x 1920.
TEST_F(BuildingFootprint, TheImageMustStandOnGroundThatCarriesIt) {
  const FootprintCase cases[] = {
      {"open ground", 1000, 1000, 1},
      {"in the water", 2080, 1000, 0},
      {"last sampled column over water", 1860, 1000, 0},
      {"just clear of the water", 1850, 1000, 1},
      {"beyond the water", 2400, 1000, 1},
      {"a corner off the map", 60, 1000, 0},
      {"off the map", -200, 1000, 0},
  };
  for (const FootprintCase& c : cases) {
    gPlacementStep = 32;
    EXPECT_EQ(IsFootprintClear(0, c.x, c.y, 60, FOOTPRINT_ORDINARY, depot), c.expect) << c.name;
    EXPECT_EQ(gPlacementStep, PLACEMENT_STEP_DEFAULT) << "the step is put back at every exit";
  }
}

TEST_F(BuildingFootprint, TransparentPixelsOverWaterDoNotCount) {
  // The right quarter of the depot's picture is see-through: it may hang over water.
  ImageRecord& image = gResources[depot].image;
  for (uint32_t row = 0; row < image.height; ++row)
    for (uint32_t column = 96; column < image.width; ++column) image.pixels[row * image.width + column] = 0;
  EXPECT_EQ(IsFootprintClear(0, 1880, 1000, 60, FOOTPRINT_ORDINARY, depot), 1);
  EXPECT_EQ(IsFootprintClear(0, 1900, 1000, 60, FOOTPRINT_ORDINARY, depot), 0);
}

TEST_F(BuildingFootprint, PavementAndRocksRefuseABuilding) {
  LoadPaint(10, 10, {std::string(30, '.') + "="});  // a road tile at tile x 30, row 0
  EXPECT_EQ(IsFootprintClear(0, 980, 64, 60, FOOTPRINT_ORDINARY, depot), 0);
  EXPECT_EQ(IsFootprintClear(0, 980, 400, 60, FOOTPRINT_ORDINARY, depot), 1);
}

TEST_F(BuildingFootprint, WithoutAnImageASquareGridIsTested) {
  int32_t plain = AddResource("Plain", "LAND");
  EXPECT_EQ(IsFootprintClear(0, 1800, 1000, 100, FOOTPRINT_ORDINARY, plain), 1);
  EXPECT_EQ(IsFootprintClear(0, 1830, 1000, 100, FOOTPRINT_ORDINARY, plain), 0);
  EXPECT_EQ(IsFootprintClear(0, 1830, 1000, 100, 5, plain), 1) << "other modes test only the objects";
}

TEST_F(BuildingFootprint, AnObjectInTheWayRefusesTheSite) {
  int32_t truck = Unit(tank, 1050, 1000);
  ComputeObjectBounds(truck);
  EXPECT_EQ(IsFootprintClear(0, 1000, 1000, 60, FOOTPRINT_ORDINARY, depot), 0);
  EXPECT_EQ(IsFootprintClear(0, 1200, 1000, 60, FOOTPRINT_ORDINARY, depot), 1);
}

// A finer step samples fewer pixels: a single opaque pixel between the
// samples of step 32 is seen at step 64.
TEST_F(BuildingFootprint, TheStepSetsTheSampling) {
  ImageRecord& image = gResources[depot].image;
  for (uint32_t i = 0; i < image.width * image.height; ++i) image.pixels[i] = 0;
  image.pixels[6 * image.width + 6] = 0x1234;  // step 64: stride 3 reaches (6, 6); step 32: stride 5 does not
  int32_t x = 1920 + 64 - 6 + 4, y = 1000;      // that pixel lies over water
  EXPECT_EQ(IsFootprintClear(0, x, y, 60, FOOTPRINT_ORDINARY, depot), 0);
  gPlacementStep = 32;
  EXPECT_EQ(IsFootprintClear(0, x, y, 60, FOOTPRINT_ORDINARY, depot), 1);
}

TEST_F(BuildingFootprint, NoSiteOnWaterForALandBuilding) {
  int32_t builder = Builder(2080, 1000);
  int32_t x = 2080, y = 1000;
  EXPECT_EQ(FindBuildSite(builder, 100, depot, &x, &y, 0), 0);
  EXPECT_EQ(gBuildSearchImpossible, 0) << "not impossible: a larger ring may reach land";
  x = 2080;
  EXPECT_EQ(FindBuildSite(builder, 300, depot, &x, &y, 0), 1);
  EXPECT_GT(x, 2240 + 60);
}

// Next to the base: the first ring around the builder on open ground.
TEST_F(BuildingFootprint, ASiteNextToTheBase) {
  int32_t builder = Builder(1000, 1000);
  int32_t x = 1000, y = 1000;
  ASSERT_EQ(FindBuildSite(builder, 160, depot, &x, &y, 0), 1);
  EXPECT_EQ(x, 1160);
  EXPECT_EQ(y, 1000);
  EXPECT_EQ(IsFootprintClear(0, x, y, 60, FOOTPRINT_ORDINARY, depot), 1);
}

}  // namespace
