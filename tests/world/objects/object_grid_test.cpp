/*
 * Exercises the object grid, which gives each grid cell a list of the object slots standing in it.
 * The fixture sets up a 4 by 3 map and allocates its grids, tests add objects through At, and
 * RebuildObjectGrid or InsertObjectInGrid then threads them into lists. A list starts at
 * gObjectGrid[cell] and runs on through gridNext, with a copy of the links in a small table read
 * by ObjectGridNext. Adding an object does not list it, so a rebuild or insert must come before
 * lists are checked.
 */
#include <gtest/gtest.h>

#include "world/behaviour_table.h"
#include "world/map/map_store.h"
#include "world/objects/object_grid.h"
#include "world/objects/object_remove.h"
#include "world/objects/object_slots.h"
#include "world_fixture.h"

namespace {

class ObjectGridTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    unit_ = AddResource("Tank", "LAND");
    SetMapSize(4, 3);
    InitMapGrids();
  }
  void TearDown() override {
    FreeMapGrids();
    SetMapSize(0, 0);
  }
  int32_t At(float x, float y) {
    ObjectSpec spec;
    spec.resource = unit_;
    spec.x = x;
    spec.y = y;
    return AddObject(spec);
  }
  // The slots of a cell's list, walked as every reader walks it.
  std::vector<int32_t> List(int32_t cell) {
    std::vector<int32_t> slots;
    // The walk stops at any value not above 0, so -1 ends a list and slot 0 can never be visited.
    for (int32_t i = gObjectGrid[cell]; i > 0; i = gObjects[i].gridNext) slots.push_back(i);
    return slots;
  }
  int32_t unit_ = 0;
};

TEST_F(ObjectGridTest, CoversOneMapCellMoreThanTheMap) {
  // Two grid cells per map cell, with one map cell added: (4 + 1) * 2 = 10 and (3 + 1) * 2 = 8,
  // hence the 80 cells below.
  EXPECT_EQ(gObjectGridWidth, 10);
  EXPECT_EQ(gObjectGridHeight, 8);
  for (int32_t i = 0; i < 80; ++i) EXPECT_EQ(gObjectGrid[i], -1);
}

TEST_F(ObjectGridTest, ListsRunFromTheHighestSlotDown) {
  while (gObjectCount < 7) At(1000, 1000);
  int32_t a = At(170, 170);
  while (gObjectCount < 12) At(1000, 1000);
  int32_t b = At(300, 300);
  ASSERT_EQ(a, 7);
  ASSERT_EQ(b, 12);
  RebuildObjectGrid();
  // Row times width plus column. 170 and 300 both fall in column 1, while the fillers at 1000 land
  // in another cell and stay out of this list.
  int32_t cell = 1 * 10 + 1;
  EXPECT_EQ(gObjectGrid[cell], 12);
  EXPECT_EQ(gObjects[12].gridNext, 7);
  EXPECT_EQ(gObjects[7].gridNext, -1);
  int32_t head = 0;
  EXPECT_EQ(GetObjectGridCell(200, 200, &head), cell);
  EXPECT_EQ(head, 12);
  EXPECT_EQ(GetObjectGridHeadOfCell(1, 1), 12);
}

TEST_F(ObjectGridTest, ParticlesAndPassengersStayOutButDeckedAircraftCount) {
  At(1000, 1000);  // slot 0 is never walked
  int32_t particle = At(500, 500);
  int32_t passenger = At(500, 500);
  int32_t decked = At(500, 500);
  int32_t plain = At(500, 500);
  gObjects[particle].behaviourHandler = HANDLER_RUN_PARTICLE_SCRIPT;
  // carrier holds a slot index plus one, which leaves 0 to mean not carried.
  gObjects[passenger].carrier = plain + 1;
  gObjects[decked].carrier = plain + 1;
  gObjects[decked].onDeck = 1;
  RebuildObjectGrid();
  EXPECT_EQ(List(3 * 10 + 3), (std::vector<int32_t>{plain, decked}));
}

TEST_F(ObjectGridTest, PositionsTruncateTowardZeroAndStraysGoToCellZero) {
  At(1000, 1000);
  int32_t nearEdge = At(-100.0f, 50.0f);
  int32_t outside = At(-200.0f, 50.0f);
  int32_t farRight = At(5000.0f, 50.0f);
  RebuildObjectGrid();
  // -100 is less than one cell below zero and truncates to column 0, where rounding down would
  // give -1. The other two really lie outside and are put in cell 0 too.
  EXPECT_EQ(List(0), (std::vector<int32_t>{farRight, outside, nearEdge}));
  int32_t head = 99;
  EXPECT_EQ(GetObjectGridCell(-1, 1600, &head), 0);
  EXPECT_EQ(head, 0) << "the outside answer visits nothing";
  // Column 10 is one past the last column, so it answers as an empty cell and does not run on into
  // the next row.
  EXPECT_EQ(GetObjectGridHeadOfCell(10, 0), -1);
  EXPECT_EQ(GetObjectGridHeadOfCell(9, 0), -1) << "column 9 is empty";
}

TEST_F(ObjectGridTest, NoGridNoRebuild) {
  FreeMapGrids();
  At(10, 10);
  RebuildObjectGrid();
  EXPECT_EQ(GetObjectGridHeadOfCell(0, 0), -1);
  int32_t head = 5;
  EXPECT_EQ(GetObjectGridCell(10, 10, &head), 0);
  EXPECT_EQ(head, 0);
}

// The walks read the links from the small table: after every change to the
// lists (a rebuild, an insert, a removal that relinks, one that shifts the
// table down and renumbers, a cleared slot) it holds what the records hold,
// and a walk over it meets the same slots as one over the records.
TEST_F(ObjectGridTest, TheLinkTableFollowsTheRecordsThroughEveryChange) {
  // The steps of 5 and 3 give 15 distinct positions for 24 objects, so nine positions are used
  // twice and lists hold several slots.
  for (int32_t i = 0; i < 24; ++i) At(static_cast<float>(100 + (i % 5) * 70), static_cast<float>(100 + (i % 3) * 90));
  const int32_t cells = gObjectGridWidth * gObjectGridHeight;
  auto check = [&](const char* after) {
    // Free slots are compared too, so a stale link left behind by a removal shows up. A failed
    // assertion leaves only the lambda, and the test goes on to the next change.
    for (int32_t s = 0; s < OBJECT_SLOTS; ++s) ASSERT_EQ(ObjectGridNext(s), gObjects[s].gridNext) << after << ", slot " << s;
    for (int32_t cell = 0; cell < cells; ++cell) {
      std::vector<int32_t> walked;
      for (int32_t i = gObjectGrid[cell]; i > 0; i = ObjectGridNext(i)) walked.push_back(i);
      EXPECT_EQ(walked, List(cell)) << after << ", cell " << cell;
    }
  };
  RebuildObjectGrid();
  check("a rebuild");
  const int32_t lone = At(900, 700);
  InsertObjectInGrid(lone);
  check("an insert");
  gReuseFreeSlots = 1;
  RemoveObject(12);
  check("a removal in play");
  gReuseFreeSlots = 0;
  DestroyObject(7);
  check("a removal that compacts");
  DestroyObject(1);
  check("a removal of the first listed slot");
  // The last slot is the lone object's, moved down by the two compactions, so a listed slot is
  // cleared.
  ClearObjectSlot(gObjectCount - 1);
  check("a cleared slot");
  RebuildObjectGrid();
  check("a second rebuild");
  EXPECT_GT(List(1 * gObjectGridWidth + 1).size(), 2u) << "the lists under test are not empty";
}

}  // namespace
