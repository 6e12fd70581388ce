/*
 * Checks the straight-line and route tests on a small painted map with water, a river, a thin
 * cliff and blocked ground. Tables of segments pin down single rules, such as whether the end
 * point is sampled or short lines are let through. The direct line is also compared with
 * DirectLineByPoints, a plain version of its rule, on 4000 random segments. A last group of checks
 * covers the script condition PATHOK, which builds on the direct line.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "mission/scripts/vada_code.h"
#include "mission/scripts/vada_interpreter.h"
#include "mission/scripts/vada_links.h"
#include "mission/scripts/vada_slots.h"
#include "platform/random.h"
#include "world/map/terrain_query.h"
#include "world/map/terrain_types.h"
#include "world/objects/world_units.h"
#include "world/paths/pass_grid.h"
#include "world/paths/line_tests.h"
#include "world/map/tile_store.h"
#include "world/map/terrain_test_support.h"
#include "world/paths/path_following.h"

namespace {

// Ten rows of 20 tiles, 640 by 320 world units. The odd rows stay plain land, which keeps the
// features of one row away from lines along another.
std::vector<std::string> Lines() {
  std::vector<std::string> rows(10, std::string(20, '.'));
  rows[0] = "..........~~~~~b....";  // water to a beach
  rows[2] = "...r................";  // a river
  rows[4] = "......k.............";  // a cliff 5 units wide (pixels set below)
  rows[6] = "XX..........X.......";  // impassable ground
  rows[8] = "~~~~p~~~....pp......";  // PASSABLE in the water and on land
  return rows;
}

// World coordinate of a tile's centre, for either axis: tile 3 covers 96 to 127 and gives 112.
float Mid(int32_t tile) { return static_cast<float>(tile * 32 + 16); }

class LineTestsTest : public TerrainTest {
 protected:
  void SetUp() override {
    TerrainTest::SetUp();
    LoadPaint(2, 1, Lines());
    // Tile 'k' carries cliff as type B on pixel columns 10..14.
    // The reader dropped type B, which no pixel selected.
    gTiles[TileOf('k')].terrainWord |= TERRAIN_CLIFF << 8;
    // Bit 0x8000 makes a pixel use type B. The tile is the seventh of its row, so the cliff lies
    // at x = 202 to 206.
    uint16_t* pixels = gTiles[TileOf('k')].pixels;
    for (int32_t y = 0; y < 32; ++y)
      for (int32_t x = 10; x <= 14; ++x) pixels[y * 32 + x] |= 0x8000;
    jeep_ = AddResource("Jeep", "LAND");
    for (float& f : gResources[jeep_].terrainFactors) f = 1.0f;
    // PASSABLE gets factor 0 like NOPASS, yet the unit tests below expect it to be open, so they
    // show that it is not judged by its factor. The river's 0.04 is above 0 but still blocks.
    gResources[jeep_].terrainFactors[TERRAIN_NOPASS] = 0.0f;
    gResources[jeep_].terrainFactors[TERRAIN_PASSABLE] = 0.0f;
    gResources[jeep_].terrainFactors[TERRAIN_RIVER] = 0.04f;
    ObjectSpec spec;
    spec.resource = jeep_;
    unit_ = AddObject(spec);
    gObjects[unit_].length = 6.0f;
  }
  int32_t jeep_ = 0, unit_ = 0;
};

struct LineCase {
  const char* name;
  float x0, y0, x1, y1;
  int32_t blocked;
};

// The 300-unit cliff case starts at 48, and steps of 8 land on 200 and 208, missing the cliff at
// 202 to 206. It is blocked because long lines read both types of a tile, not just the one under
// the point.
TEST_F(LineTestsTest, DirectLine) {
  const LineCase cases[] = {
      {"water to beach", Mid(10), Mid(0), Mid(15), Mid(0), 0},
      {"land to river", Mid(0), Mid(2), Mid(3), Mid(2), 1},
      {"river to land", Mid(3), Mid(2), Mid(6), Mid(2), 1},
      {"100 units over a 5-unit cliff", 150, Mid(4), 250, Mid(4), 1},
      {"100 units of plain land", 300, Mid(4), 400, Mid(4), 0},
      {"300 units read both types of the cliff tile", 48, Mid(4), 348, Mid(4), 1},
      {"300 units of plain land", 256, Mid(3), 556, Mid(3), 0},
      {"ending on a cliff", 100, Mid(4), 202, Mid(4), 1},
      {"water start, PASSABLE end", Mid(2), Mid(8), Mid(4), Mid(8), 1},
      {"land start, PASSABLE end", Mid(9), Mid(8), Mid(12), Mid(8), 0},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsDirectLineBlocked(c.x0, c.y0, c.x1, c.y1), c.blocked);
  }
}

// The direct-line rule point by point through the full terrain queries: the
// answer every shortcut of the line test must give.
int32_t DirectLineByPoints(float x0, float y0, float x1, float y1) {
  auto classAt = [](float x, float y) { return PassClass(GetTerrainTypeAt(TruncateWorldUnits(x), TruncateWorldUnits(y))); };
  const int32_t s = classAt(x0, y0), e = classAt(x1, y1);
  const bool water = s == PASS_WATER;
  // A line that starts on water is stopped by anything else; one that starts elsewhere is stopped
  // by water, cliff or blocked ground.
  auto stops = [water](int32_t c) {
    return water ? c != PASS_WATER : c == PASS_WATER || c == PASS_CLIFF || c == PASS_BLOCKED;
  };
  // Both ends must be water or neither. The end is judged here because the loops below stop short
  // of it.
  if (water != (e == PASS_WATER) || e == PASS_CLIFF || e == PASS_BLOCKED) return 1;
  const float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
  // Start and end coincide: nothing lies between them, and the division below would be by zero.
  if (!(len > 0.0f)) return 0;
  const float ux = dx / len, uy = dy / len;
  const int32_t n = static_cast<int32_t>(len);
  auto x = [&](int32_t t) { return TruncateWorldUnits(x0 + ux * static_cast<float>(t)); };
  auto y = [&](int32_t t) { return TruncateWorldUnits(y0 + uy * static_cast<float>(t)); };
  // The length is cut to whole units first, so 128.9 still takes the fine steps. For 100 units the
  // samples are 2, 4 and so on up to 98.
  if (n <= 128) {
    for (int32_t t = 2; t < n; t += 2)
      if (stops(PassClass(GetTerrainTypeAt(x(t), y(t))))) return 1;
    return 0;
  }
  // Longer lines take steps of 8 and ask for both terrain types of the tile, so a feature narrower
  // than a step still stops them.
  for (int32_t t = 8; t < n; t += 8) {
    int32_t a, b;
    GetPassClassesAt(x(t), y(t), &a, &b);
    if (stops(a) || stops(b)) return 1;
  }
  return 0;
}

// Segments of every length and direction over water, river, cliff pixels,
// blocked ground, the unit and off the map's edges: the line test's answers
// are those of the rule taken point by point.
TEST_F(LineTestsTest, DirectLineAnswersAsThePointByPointRule) {
  gPlacements[unit_].x = Mid(7);
  gPlacements[unit_].y = Mid(4);
  // A fixed seed gives the same segments on each run, so a reported mismatch can be repeated.
  SeedRandom(11);
  auto coordinate = [](int32_t span) { return static_cast<float>(Random() % (span + 80) - 40) + (Random() % 8) * 0.125f; };
  int32_t blocked = 0;
  for (int32_t i = 0; i < 4000; ++i) {
    const float x0 = coordinate(640), y0 = coordinate(320);
    // Half the segments short (the pixel rule), half long (the tile rule).
    const float reach = i % 2 ? 128.0f : 700.0f;
    // Moves each axis by up to reach either way: a draw of 1500 gives 0.5, which is 64 units for a
    // reach of 128.
    const float x1 = x0 + (static_cast<float>(Random() % 2001) / 1000.0f - 1.0f) * reach;
    const float y1 = y0 + (static_cast<float>(Random() % 2001) / 1000.0f - 1.0f) * reach;
    const int32_t want = DirectLineByPoints(x0, y0, x1, y1);
    blocked += want;
    ASSERT_EQ(IsDirectLineBlocked(x0, y0, x1, y1), want) << x0 << "," << y0 << " to " << x1 << "," << y1;
  }
  // Keeps the comparison meaningful: if nearly all segments had the same answer, a line test that
  // returned a constant would almost pass.
  EXPECT_GT(blocked, 400);
  EXPECT_LT(blocked, 3600);
}

// A script's PATHOK asks the straight line first; only a blocked line leaves
// the answer to path planning.
TEST_F(LineTestsTest, ScriptPathOkAsksTheStraightLineFirst) {
  gPlacements[unit_].x = Mid(0);
  gPlacements[unit_].y = Mid(2);
  // The condition is evaluated for the object in gVadaSelf, which is set back to 0 at the end.
  gVadaSelf = unit_;
  auto pathOk = [](float x, float y) {
    int32_t gate[7] = {VADA_IF, VADA_COND_PATHOK, -2, static_cast<int32_t>(x), static_cast<int32_t>(y), 0, 0};
    return EvaluateVadaCondition(0, gate, true);
  };
  EXPECT_TRUE(pathOk(Mid(2), Mid(2))) << "open land";
  // Compared with the planner's own answer rather than a fixed one, since the river blocks the
  // straight line.
  EXPECT_EQ(pathOk(Mid(6), Mid(2)), VadaCanPlanPath(unit_, static_cast<int32_t>(Mid(6)), static_cast<int32_t>(Mid(2))))
      << "across the river";
  gPlacements[unit_].altitude = 10;
  EXPECT_TRUE(pathOk(Mid(6), Mid(2))) << "the running object flies";
  gPlacements[unit_].altitude = 0;
  gVadaSelf = 0;
}

// Bad ground at the start is forgiven once the line leaves it: from 40 it is out at 64, while 5 to
// 60 never gets out. The 31-unit route ends at 399, inside the blocked tile that begins at 384,
// and is still open.
TEST_F(LineTestsTest, RouteForUnit) {
  const LineCase cases[] = {
      {"leaving a bad start", 40, Mid(6), 240, Mid(6), 0},
      {"crossing bad ground", 300, Mid(6), 500, Mid(6), 1},
      {"never leaving bad ground", 5, Mid(6), 60, Mid(6), 1},
      {"short routes are open", Mid(11), Mid(6), Mid(11) + 31, Mid(6), 0},
      {"PASSABLE never blocks", Mid(9), Mid(8), Mid(14), Mid(8), 0},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsRouteBlockedForUnit(unit_, c.x0, c.y0, c.x1, c.y1), c.blocked);
  }
}

TEST_F(LineTestsTest, LineForUnitSamplesEveryUnitWithTheEnd) {
  EXPECT_EQ(IsLineBlockedForUnit(unit_, 0, Mid(0), Mid(2), Mid(2), Mid(2)), 0);
  // The river begins at 96, so this line touches it only with its last point; ending at 95 leaves
  // it clear.
  EXPECT_EQ(IsLineBlockedForUnit(unit_, 0, Mid(0), Mid(2), 96.0f, Mid(2)), 1) << "the end is on the river";
  EXPECT_EQ(IsLineBlockedForUnit(unit_, 0, Mid(0), Mid(2), 95.0f, Mid(2)), 0);
  EXPECT_EQ(IsLineBlockedForUnit(unit_, 0, Mid(9), Mid(8), Mid(14), Mid(8)), 0) << "PASSABLE";
  gPlacements[unit_].altitude = 11;
  EXPECT_EQ(IsLineBlockedForUnit(unit_, 0, Mid(0), Mid(2), Mid(9), Mid(2)), 0) << "flying";
}

// This test takes no unit and differs from the one above: PASSABLE blocks, and the line to 96 is
// open because its end is not sampled. The 31-unit line runs from 80 to 111, into the river, but
// is too short to be checked.
TEST_F(LineTestsTest, WaterOrNoPass) {
  const LineCase cases[] = {
      {"plain land", Mid(0), Mid(3), Mid(9), Mid(3), 0},
      {"a river", Mid(0), Mid(2), Mid(9), Mid(2), 1},
      {"PASSABLE always blocks", Mid(9), Mid(8), Mid(14), Mid(8), 1},
      {"shorter than 32 units", Mid(2), Mid(2), Mid(2) + 31, Mid(2), 0},
      {"the end point is not sampled", Mid(0), Mid(2), 96.0f, Mid(2), 0},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsLineBlockedByWaterOrNoPass(c.x0, c.y0, c.x1, c.y1), c.blocked);
  }
}

}  // namespace
