// Formations: the slot geometry of every kind, the grouping of a selection
// into like units that can reach each other, the station keeping of members,
// a formation of nine that keeps its slots through a turn and around an
// obstacle, and nothing at all
// in a network game.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "units/motion_scenario_support.h"
#include "net/net_services.h"
#include "units/groups/formations.h"
#include "world/paths/pass_grid.h"
#include "world/orders/selection.h"

namespace {

// Entry 0 is the leader and the offsets are relative to it. Group fills a ring of eight at 45
// degree steps, so entry 8 is 30 x 0.7071 = 21.2132 on both axes, and entry 9 opens the next ring
// at 60. The wing falls back a third of the spacing per pair, giving -10 for the first and -30 for
// the third. Entry 7 begins its second row, and the inverted wing changes the sign of that step.
TEST(FormationSlots, OffsetsOfEveryKind) {
  // Spacing 30, leader heading 0 (east: +x ahead, -y to the h+1024 side).
  struct Case {
    int32_t kind, i;
    float x, y;
  } cases[] = {
      {FORMATION_FOLLOW, 0, 0, 0},          {FORMATION_FOLLOW, 2, -60, 0},
      {FORMATION_COLUMN, 3, -90, 0},        {FORMATION_GROUP, 1, 30, 0},
      {FORMATION_GROUP, 3, 0, -30},         {FORMATION_GROUP, 5, -30, 0},
      {FORMATION_GROUP, 8, 21.2132f, 21.2132f}, {FORMATION_GROUP, 9, 60, 0},
      {FORMATION_ABREAST_3, 1, 0, 30},      {FORMATION_ABREAST_3, 2, 0, -30},
      {FORMATION_ABREAST_3, 3, -30, 30},    {FORMATION_ABREAST_3, 4, -30, 0},
      {FORMATION_ABREAST_3, 5, -30, -30},   {FORMATION_ABREAST_3, 6, -60, 30},
      {FORMATION_ABREAST_5, 3, 0, 60},      {FORMATION_ABREAST_5, 4, 0, -60},
      {FORMATION_ABREAST_5, 5, -30, 60},    {FORMATION_ABREAST_5, 9, -30, -60},
      {FORMATION_WING, 1, -10, 30},         {FORMATION_WING, 2, -10, -30},
      {FORMATION_WING, 5, -30, 90},         {FORMATION_WING, 7, -30, 0},
      {FORMATION_WING, 8, -40, 30},         {FORMATION_INVERTED_WING, 1, 10, 30},
      {FORMATION_INVERTED_WING, 6, 30, -90}, {FORMATION_INVERTED_WING, 9, -20, -30},
      {FORMATION_NONE, 4, 0, 0},            {99, 4, 0, 0},
  };
  for (const Case& c : cases) {
    // Starting at 1 proves that both outputs are written even when the answer is 0, as for the
    // leader, for no formation and for the unknown kind 99.
    float x = 1.0f, y = 1.0f;
    FormationSlotOffset(c.kind, c.i, 30.0f, 0, &x, &y);
    EXPECT_NEAR(x, c.x, 1e-3f) << "kind " << c.kind << " entry " << c.i;
    EXPECT_NEAR(y, c.y, 1e-3f) << "kind " << c.kind << " entry " << c.i;
  }
  // The geometry turns with the leader: facing north (1024), Group's first
  // slot is straight ahead (-y).
  float x = 0.0f, y = 0.0f;
  // A full turn is 4096 heading units, so 1024 is a quarter turn and moves the offset from (30, 0)
  // to (0, -30).
  FormationSlotOffset(FORMATION_GROUP, 1, 30.0f, 1024, &x, &y);
  EXPECT_NEAR(x, 0.0f, 1e-3f);
  EXPECT_NEAR(y, -30.0f, 1e-3f);
}

// Until the waiting behaviours have their bodies: a waiting unit on the
// ground stops, as they do.
int32_t WaitStoppedForTests(int32_t obj) {
  // An altitude of 2 or more counts as flying, and such a unit keeps its velocity.
  if (gPlacements[obj].altitude < 2) gObjects[obj].velocityX = gObjects[obj].velocityY = 0.0f;
  return 1;
}

// Adds selected units, and the globals that formations depend on, to the motion scenario. A test
// marks units as selected and calls SetFormation, which groups them; LayOutFormations, called
// directly or reached through a tick, then gives out ranks and slots, and FollowFormation steers
// the members. Handlers and modes are global, so whatever SetUp changes has to be put back in
// TearDown.
class FormationTest : public MotionScenario {
 protected:
  void SetUp() override {
    MotionScenario::SetUp();
    for (int32_t slot : {WAIT_FOR_ORDERS, WAIT_FOR_ORDERS_AND_SCAN}) {
      // Only slots that still hold a placeholder are replaced. A slot with a real body keeps it,
      // and nothing is saved for it.
      if (IsPlaceholderSlot(slot)) {
        saved_.push_back({slot, gBehaviourHandlers[slot]});
        gBehaviourHandlers[slot] = WaitStoppedForTests;
      }
    }
    gNetMode = 0;
    gMultiSelection = 1;
    gFormationGroupCounter = 0;
  }
  void TearDown() override {
    for (const auto& [slot, body] : saved_) gBehaviourHandlers[slot] = body;
    gNetMode = 0;
    gMultiSelection = 0;
    MotionScenario::TearDown();
  }
  // The slot and its former body. GoogleTest builds a new fixture object for each test, so the
  // list starts empty.
  std::vector<std::pair<int32_t, BehaviourHandler>> saved_;
  int32_t Selected(int32_t type, float x, float y, int32_t heading = 0) {
    int32_t u = Unit(type, x, y, heading);
    gObjects[u].selectionMark = 1;
    // The group split compares maxSpeed, so units of one type must start out equal; a test that
    // wants a slower one changes it afterwards.
    gObjects[u].speed = gObjects[u].maxSpeed = gResources[type].speed;
    return u;
  }
  // Clears only the mark. The units stay in the formation they have, while the next SetFormation
  // passes over them.
  void Deselect(const std::vector<int32_t>& units) {
    for (int32_t u : units) gObjects[u].selectionMark = 0;
  }
};

TEST_F(FormationTest, NineTanksInGroupFormationStandOnARingAroundTheLeader) {
  LoadPaint(4, 4, {});
  int32_t tank = LandType("Tank", 2.0f);
  std::vector<int32_t> units;
  // Ten units, the leader and nine members, in two rows of five: i = 7 starts at (340, 320). None
  // starts on its slot, which does not matter here because no tick runs.
  for (int32_t i = 0; i < 10; ++i) units.push_back(Selected(tank, 300.0f + 20.0f * (i % 5), 300.0f + 20.0f * (i / 5)));
  gObjects[units[4]].length = 12.0f;  // the spacing follows the longest member
  SetFormation(FORMATION_GROUP);
  const ObjectRecord& leader = gObjects[units[0]];
  EXPECT_EQ(leader.formationRank, 0) << "the ordered slots lay the formation out again next tick";
  // SetFormation leaves the rank at 0, meaning grouped but not placed. This call turns that into
  // ranks from 1 and writes the slots.
  LayOutFormations();
  ASSERT_EQ(leader.formationRank, 1);
  // 36, taken from the one member lengthened to 12, although it is neither the leader nor the
  // first member.
  float s = 3.0f * 12.0f;
  for (int32_t i = 1; i < 10; ++i) {
    const ObjectRecord& m = gObjects[units[i]];
    // Ranks count from 1 with the leader, slot entries from 0, so entry i carries rank i + 1.
    EXPECT_EQ(m.formationRank, i + 1);
    EXPECT_EQ(m.formationLeader, units[0]);
    EXPECT_EQ(m.formationId, leader.formationId);
    float dx = 0.0f, dy = 0.0f;
    FormationSlotOffset(FORMATION_GROUP, i, s, gPlacements[units[0]].heading, &dx, &dy);
    // The leader's position is truncated first, then the sum. With the leader at x 300 and heading
    // 0, entry 8 adds 36 x 0.7071 = 25.46, and 325.46 is stored as 325.
    EXPECT_EQ(m.formationX, static_cast<int32_t>(std::trunc(std::trunc(gPlacements[units[0]].x) + dx))) << i;
    EXPECT_EQ(m.formationY, static_cast<int32_t>(std::trunc(std::trunc(gPlacements[units[0]].y) + dy))) << i;
  }
  EXPECT_EQ(gCurrentFormation, FORMATION_GROUP);
}

TEST_F(FormationTest, GroupsSplitByTypeSpeedAndBlockedLine) {
  // A river (column 'r') runs north-south through x 480..511.
  std::vector<std::string> rows(10, std::string(15, '.') + "r");
  LoadPaint(3, 1, rows);
  // The jeep is as fast as the tank, so only its type can separate it.
  int32_t tank = LandType("Tank", 2.0f), jeep = LandType("Jeep", 2.0f);
  int32_t heli = LandType("Heli", 3.0f);
  int32_t a = Selected(tank, 300.0f, 100.0f), b = Selected(tank, 340.0f, 100.0f);
  int32_t otherType = Selected(jeep, 320.0f, 140.0f);
  int32_t slower = Selected(tank, 360.0f, 140.0f);
  gObjects[slower].maxSpeed = 1.5f;
  // Same type and speed as the first two, so only the river between them can put it in another
  // group.
  int32_t acrossRiver = Selected(tank, 700.0f, 100.0f);
  SetFormation(FORMATION_ABREAST_3);
  EXPECT_EQ(gObjects[a].formationId, gObjects[b].formationId);
  // Unit b is left out because it shares a's group. Four units then have to yield four different
  // ids, and the check for 0 below makes sure that none of them simply has no formation.
  std::set<int32_t> ids;
  for (int32_t u : {a, otherType, slower, acrossRiver}) ids.insert(gObjects[u].formationId);
  EXPECT_EQ(ids.size(), 4u) << "type, speed and the river each split a group";
  for (int32_t u : {a, b, otherType, slower, acrossRiver}) EXPECT_EQ(gObjects[u].formationKind, FORMATION_ABREAST_3);
  EXPECT_EQ(ids.count(0), 0u);
  // Aircraft are never split by the ground between them.
  Deselect({a, b, otherType, slower, acrossRiver});
  // The two stand on opposite sides of the same river, 400 apart, so the line that split the tanks
  // lies between them as well.
  int32_t h1 = Selected(heli, 300.0f, 200.0f), h2 = Selected(heli, 700.0f, 200.0f);
  // LandType made this a land resource. It has to become an air one before SetFormation runs,
  // since the category is taken from the selected units at that moment.
  gResources[heli].type = RESOURCE_AIR;
  for (int32_t h : {h1, h2}) gObjects[h].homeBehaviour = 2;
  SetFormation(FORMATION_WING);
  EXPECT_EQ(gObjects[h1].formationId, gObjects[h2].formationId);
  EXPECT_NE(gObjects[h1].formationId, 0);
}

TEST_F(FormationTest, MixedLandAndAirHasNoCategoryAndGetsNoFormation) {
  LoadPaint(2, 2, {});
  int32_t tank = LandType("Tank", 2.0f);
  int32_t plane = AddResource("Plane", "AIR");
  int32_t a = Selected(tank, 100.0f, 100.0f), p = Selected(plane, 200.0f, 100.0f);
  EXPECT_EQ(GetFormationCategory(), 0);
  SetFormation(FORMATION_GROUP);
  // The rank tells the stages apart: -1 for a unit that was given no formation, 0 for one grouped
  // but not placed, 1 and up for one with a slot.
  EXPECT_EQ(gObjects[a].formationRank, -1);
  EXPECT_EQ(gObjects[p].formationRank, -1);
  EXPECT_EQ(gObjects[a].formationKind, 0);
  // The category follows the marks alone: 1 with only the tank selected, 2 with only the plane,
  // and 0 for both together.
  gObjects[p].selectionMark = 0;
  EXPECT_EQ(GetFormationCategory(), 1);
  gObjects[a].selectionMark = 0;
  gObjects[p].selectionMark = 1;
  EXPECT_EQ(GetFormationCategory(), 2);
}

TEST_F(FormationTest, AGroupOfOneNeverGetsASlot) {
  LoadPaint(2, 2, {});
  int32_t tank = LandType("Tank", 2.0f);
  int32_t a = Selected(tank, 100.0f, 100.0f);
  // Written by hand, so the lone unit reaches the layout in the state of a grouped unit awaiting
  // its slot.
  gObjects[a].formationKind = FORMATION_GROUP;
  gObjects[a].formationId = 5;
  // Repeated because each layout starts from the rank the last one left; a lone unit must not gain
  // a slot on a later pass.
  for (int32_t k = 0; k < 3; ++k) {
    LayOutFormations();
    EXPECT_EQ(gObjects[a].formationRank, 0);
    EXPECT_EQ(gObjects[a].formationLeader, 0);
  }
}

TEST_F(FormationTest, StationKeepingBands) {
  LoadPaint(2, 2, {});
  int32_t tank = LandType("Tank", 2.0f);
  // With a speed of 2 the bands end at 2.2, 3 and 4 units from the slot. The distances 2.1, 2.6
  // and 3.5 fall into the first three, and 50 is far beyond the last. The faster two give 1.2 x 2
  // = 2.4 and 1.6 x 2 = 3.2.
  struct Case {
    const char* what;
    float d;  // east of the member to its slot
    bool moves;
    float velocity;  // length
    bool leadersHeading;
  } cases[] = {
      {"within 1.1 x speed: left to its handler", 2.1f, false, 0.0f, false},
      {"between 1.1 and 1.5: drifts at 0.8 with the leader's heading", 2.6f, true, 0.8f, true},
      {"between 1.5 and 2: 1.2 x speed", 3.5f, true, 2.4f, false},
      {"2 x speed and more: 1.6 x speed", 50.0f, true, 3.2f, false},
  };
  for (const Case& c : cases) {
    // The leader's heading of 512 differs from the member's 0, so taking over the leader's heading
    // can be told from keeping or choosing one.
    int32_t l = Selected(tank, 100.0f, 300.0f, 512);
    int32_t m = Selected(tank, 200.0f - c.d, 300.0f, 0);
    for (int32_t u : {l, m}) {
      gObjects[u].formationKind = FORMATION_GROUP;
      gObjects[u].formationId = 77;
    }
    gObjects[l].formationRank = 1;
    gObjects[m].formationRank = 2;
    gObjects[m].formationLeader = l;
    gObjects[m].formationX = 200;
    gObjects[m].formationY = 300;
    // Cleared so that the first band, where FollowFormation returns false and must not touch the
    // unit, can be checked as a velocity of 0.
    gObjects[m].velocityX = gObjects[m].velocityY = 0.0f;
    EXPECT_EQ(FollowFormation(m), c.moves) << c.what;
    float v = std::hypot(gObjects[m].velocityX, gObjects[m].velocityY);
    EXPECT_NEAR(v, c.velocity, 1e-3f) << c.what;
    if (c.moves) {
      EXPECT_GT(gObjects[m].velocityX, 0.0f) << c.what << ": toward the slot";
    }
    EXPECT_EQ(gPlacements[m].heading == 512, c.leadersHeading) << c.what;
    EXPECT_FALSE(FollowFormation(l)) << "a leader keeps its own handler";
    // Each case places its pair on much the same ground under the same formation id, so the old
    // pair has to go first.
    for (int32_t u : {l, m}) ClearObjectSlot(u);
  }
}

TEST_F(FormationTest, NothingHappensInANetworkGame) {
  LoadPaint(2, 2, {});
  int32_t tank = LandType("Tank", 2.0f);
  int32_t a = Selected(tank, 100.0f, 100.0f), b = Selected(tank, 140.0f, 100.0f);
  gNetMode = 1;
  SetFormation(FORMATION_GROUP);
  EXPECT_EQ(gObjects[a].formationRank, -1);
  EXPECT_EQ(gObjects[a].formationKind, 0);
  // SetFormation did nothing, so the grouped state is written by hand. Outside a network game the
  // layout would give this pair ranks 1 and 2.
  for (int32_t u : {a, b}) {
    gObjects[u].formationKind = FORMATION_GROUP;
    gObjects[u].formationId = 3;
    gObjects[u].formationRank = 0;
  }
  LayOutFormations();
  EXPECT_EQ(gObjects[a].formationRank, 0);
  EXPECT_EQ(gObjects[b].formationRank, 0);
  gObjects[b].formationRank = 2;
  gObjects[b].formationLeader = a;
  // The slot is 260 east of the member, far outside the band in which a unit is left alone, so
  // only the net mode can explain the refusal.
  gObjects[b].formationX = 400;
  EXPECT_FALSE(FollowFormation(b));
  EXPECT_EQ(IsFormationMember(b), 0);
  // The same unit with the same fields now follows, which shows that nothing else in its state was
  // holding it back.
  gNetMode = 0;
  EXPECT_TRUE(FollowFormation(b));
  EXPECT_EQ(IsFormationMember(b), 1);
}

TEST_F(FormationTest, ANineUnitFormationKeepsItsSlotsThroughATurn) {
  LoadPaint(6, 6, {});
  int32_t tank = LandType("Tank", 2.0f);
  std::vector<int32_t> units;
  // Tanks longer than wide, so the spacing (3 x length) leaves room beyond
  // the push-apart distance (3 x width); they start in a file west of the
  // leader.
  for (int32_t i = 0; i < 9; ++i) {
    int32_t u = Selected(tank, 700.0f - 50.0f * i, 900.0f);
    gObjects[u].length = 16.0f;
    gObjects[u].width = 6.0f;
    units.push_back(u);
  }
  SetFormation(FORMATION_COLUMN);  // a file behind the leader, which turns clear of it
  Ticks(150);  // the members take their slots
  Deselect(units);
  int32_t leader = units[0];
  Order(leader, 1300, 900);
  // The 600 units take the leader about 300 ticks at speed 2; the rest lets the file close up
  // behind it.
  Ticks(450);
  for (size_t i = 1; i < units.size(); ++i) {
    const ObjectRecord& m = gObjects[units[i]];
    EXPECT_LT(DistanceTo(units[i], static_cast<float>(m.formationX), static_cast<float>(m.formationY)), 4.0f)
        << "member " << i << " kept its slot on the straight leg";
  }
  Order(leader, 1300, 400);  // a quarter turn to the north
  // Stops the run partway: 200 ticks cover about 400 of the 500 units north. The asserts below
  // confirm that the leader is past the corner and still moving, because a finished trip would not
  // test the turn.
  Ticks(200);
  ASSERT_GT(DistanceTo(leader, 1300.0f, 400.0f), 16.0f) << "still on its way";
  ASSERT_LT(std::abs(static_cast<float>(gPlacements[leader].x) - 1300.0f), 4.0f) << "heading north";
  for (size_t i = 1; i < units.size(); ++i) {
    const ObjectRecord& m = gObjects[units[i]];
    ASSERT_EQ(m.formationLeader, leader) << i;
    // Wider than the 4 allowed on the first leg, because these slots are still moving with the
    // leader.
    EXPECT_LT(DistanceTo(units[i], static_cast<float>(m.formationX), static_cast<float>(m.formationY)), 12.0f)
        << "member " << i << " on its slot after the turn";
  }
  // The slots turned with the leader: the first member stands behind it.
  float dx = 0.0f, dy = 0.0f;
  // The spacing is 3 x 16 = 48. Facing north, the first column slot lies 48 to the south, so its x
  // offset is close to 0; the tolerance leaves room for slots kept in whole units.
  FormationSlotOffset(FORMATION_COLUMN, 1, 48.0f, gPlacements[leader].heading, &dx, &dy);
  EXPECT_NEAR(static_cast<float>(gObjects[units[1]].formationX) - std::trunc(gPlacements[leader].x), dx, 1.5f);
}

TEST_F(FormationTest, ANineUnitFormationGoesAroundAnObstacleAndTakesItsSlotsAgain) {
  // A block of impassable ground (x 1024..1151, y 832..991) lies across the
  // leader's straight line east along y 900.
  std::vector<std::string> rows(60, std::string(60, '.'));
  for (int32_t y = 26; y <= 30; ++y)
    for (int32_t x = 32; x <= 35; ++x) rows[y][x] = 'X';
  LoadPaint(6, 6, rows);
  // The grid describes the ground that was just painted, so it is built after LoadPaint and before
  // any unit is sent on its way.
  CreatePassGrid();
  int32_t tank = LandType("Tank", 2.0f);
  std::vector<int32_t> units;
  for (int32_t i = 0; i < 9; ++i) {
    int32_t u = Selected(tank, 700.0f - 50.0f * i, 900.0f);
    gObjects[u].length = 16.0f;
    gObjects[u].width = 6.0f;
    units.push_back(u);
  }
  SetFormation(FORMATION_COLUMN);
  Ticks(150);
  Deselect(units);
  int32_t leader = units[0];
  Order(leader, 1700, 900);
  // The far edges are excluded, so a unit exactly at x 1152 or y 992 stands on open ground.
  auto onBlock = [](int32_t u) {
    float x = gPlacements[u].x, y = gPlacements[u].y;
    return x >= 1024.0f && x < 1152.0f && y >= 832.0f && y < 992.0f;
  };
  bool wentAround = false;
  for (int32_t t = 0; t < 1400; ++t) {
    Ticks(1);
    // Checked after each tick, since a member cutting a corner of the block for a moment would be
    // gone from it by the end.
    for (size_t i = 0; i < units.size(); ++i) ASSERT_FALSE(onBlock(units[i])) << "member " << i << " tick " << t;
    // The assertion above has just ruled out the block itself, so an x within its width means that
    // the leader is passing north or south of it.
    if (gPlacements[leader].x > 1024.0f && gPlacements[leader].x < 1152.0f) wentAround = true;
  }
  EXPECT_TRUE(wentAround) << "the leader passed the block";
  EXPECT_LT(DistanceTo(leader, 1700.0f, 900.0f), 8.0f);
  for (size_t i = 1; i < units.size(); ++i) {
    const ObjectRecord& m = gObjects[units[i]];
    ASSERT_EQ(m.formationLeader, leader) << i;
    EXPECT_LT(DistanceTo(units[i], static_cast<float>(m.formationX), static_cast<float>(m.formationY)), 8.0f)
        << "member " << i << " back on its slot beyond the block";
    // Being near a slot does not show which side it is on. After the final eastward leg a column
    // must trail to the west.
    EXPECT_LT(gPlacements[units[i]].x, gPlacements[leader].x) << "member " << i << " behind the leader";
  }
}

}  // namespace
