// Attack groups: the per-tick tables count the travelling members by group
// and class with integer means; members close in by waves (a class waits
// while a lower class of its group still travels and it is not far behind
// them), stop at their staging distance, and attack once nobody of their
// group is on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "units/motion_scenario_support.h"
#include "units/groups/attack_groups.h"
#include "world/orders/order_lists.h"

namespace {

// Places members around one enemy at (1400, 960) on an open map and reads back what the group code
// did to them. Most tests set a member's state directly, call SumAttackGroupDistances to build the
// tables and then call one behaviour handler by hand. That order matters, because a handler judges
// its group by the tables of the last summation. The last test lets whole ticks run instead.
class AttackGroupTest : public MotionScenario {
 protected:
  void SetUp() override {
    MotionScenario::SetUp();
    LoadPaint(6, 6, {});
    tank_ = LandType("Tank", 2.0f);
    foot_ = AddResource("Rifles", "LAND", 1);
    gResources[foot_].speed = 1.0f;
    enemy_ = Unit(tank_, kTargetX, kTargetY, 0, SIDE_OTHER);
  }
  // An own member of group key on the handler, at distance d from the enemy
  // in the direction of the angle (degrees; 180 = west).
  int32_t Member(int32_t type, int32_t home, float d, int32_t handler = CONVERGE_ON_TARGET, int32_t key = 7,
                 float degrees = 180.0f) {
    // Map y grows to the south, so the sine is subtracted: 90 degrees puts a member north of the
    // enemy. At 180 degrees and d = 500 the member stands at (900, 960).
    float a = degrees * 3.14159265f / 180.0f;
    int32_t u = Unit(type, kTargetX + d * std::cos(a), kTargetY - d * std::sin(a), 0);
    ObjectRecord& o = gObjects[u];
    o.homeBehaviour = static_cast<uint8_t>(home);
    // Well above the speed at which a unit stops counting as a moving unit; the means test lowers
    // maxSpeed to 0.15 to get below it.
    o.maxSpeed = o.speed = 2.0f;
    o.attackGroupKey = key;
    o.target = enemy_;
    o.targetX = static_cast<int32_t>(kTargetX);
    o.targetY = static_cast<int32_t>(kTargetY);
    // Stored directly, so a handler called by hand sees exactly d. A test that lets the unit move
    // has to refresh this itself.
    o.targetDistance = d;
    o.stageDistance = 100;
    o.behaviourHandler = HandlerIdOf(handler);
    return u;
  }
  // The order the unit was given by an order list entry (0 none).
  int32_t OrderGiven(int32_t u) const {
    // The search matches on the unique id rather than the unit index and returns the first
    // non-zero order code it meets, so a unit with several entries reports only the first in list
    // order.
    for (const OrderSteps& l : gOrderLists)
      for (const auto& step : l.steps)
        for (const CommandRecord& c : step)
          if (c.unitId == gPlacements[u].uniqueId && c.orderCode != 0) return c.orderCode;
    return 0;
  }
  static constexpr float kTargetX = 1400.0f, kTargetY = 960.0f;
  int32_t tank_ = 0, foot_ = 0, enemy_ = 0;
};

TEST_F(AttackGroupTest, MeansAreWholeUnitsTruncatedAfterEveryAddition) {
  // The fractions are chosen so that the place of the truncation shows: 100.7 becomes 100, 100 +
  // 101.6 becomes 201, and 201 / 2 gives 100. Adding first and truncating once would give 202 / 2
  // = 101.
  int32_t a = Member(foot_, 0, 100.7f);
  Member(foot_, 0, 101.6f);
  Member(tank_, 0, 300.0f, TRAVEL_TO_STAGE);
  int32_t waiting = Member(tank_, 0, 50.0f, WAIT_FOR_GROUP_THEN_ATTACK, 9);
  // Never counted: the other side, and units too slow to be moving units.
  int32_t theirs = Member(foot_, 0, 5000.0f);
  // The distance of 5000 makes a wrong count obvious: one such member in the infantry column would
  // lift the mean from 100 to (201 + 5000) / 3 = 1733.
  gPlacements[theirs].side = SIDE_OTHER;
  int32_t slow = Member(foot_, 0, 5000.0f);
  gObjects[slow].maxSpeed = 0.15f;
  SumAttackGroupDistances();
  ASSERT_EQ(FindAttackGroupRow(7), 0);
  EXPECT_EQ(gAttackGroupCounts[0][ATTACK_CLASS_INFANTRY], 2);
  EXPECT_EQ(gAttackGroupDistances[0][ATTACK_CLASS_INFANTRY], 100) << "100 + 100.7 -> 100, + 101.6 -> 201, / 2";
  EXPECT_EQ(gAttackGroupCounts[0][ATTACK_CLASS_GROUND], 1);
  EXPECT_EQ(gAttackGroupDistances[0][ATTACK_CLASS_GROUND], 300);
  EXPECT_EQ(FindAttackGroupRow(9), 1) << "a waiting member's group gets a row";
  // Starts at 1 because word 0 of a row holds the group's key, not a class count. The zeros show
  // that a waiting member opens a row without being counted as travelling.
  for (int32_t c = 1; c < ATTACK_GROUP_WORDS; ++c) EXPECT_EQ(gAttackGroupCounts[1][c], 0);
  // Group 9 loses its only member here, so the next summation has no reason to give it a row.
  // Group 7 keeps both infantry, one of them only through its saved handler.
  gObjects[waiting].behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
  gObjects[a].behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
  gObjects[a].savedHandler = HandlerIdOf(TRAVEL_TO_STAGE);  // on a detour: still travelling
  SumAttackGroupDistances();
  EXPECT_EQ(FindAttackGroupRow(9), -1) << "the tables hold only this tick";
  EXPECT_EQ(gAttackGroupCounts[0][ATTACK_CLASS_INFANTRY], 2);
}

TEST_F(AttackGroupTest, MoreGroupsThanRowsAreNeverWrittenPastTheTables) {
  // Keys rise in the order the members are created, so key 1000 + k is expected in row k. The last
  // five find the table full.
  for (int32_t k = 0; k < ATTACK_GROUP_ROWS + 5; ++k) Member(foot_, 0, 200.0f, CONVERGE_ON_TARGET, 1000 + k);
  SumAttackGroupDistances();
  EXPECT_EQ(FindAttackGroupRow(1000 + ATTACK_GROUP_ROWS - 1), ATTACK_GROUP_ROWS - 1);
  EXPECT_EQ(FindAttackGroupRow(1000 + ATTACK_GROUP_ROWS), -1) << "a key past the rows gets none";
  // Still 1, so the surplus members were not added to the last row either.
  EXPECT_EQ(gAttackGroupCounts[ATTACK_GROUP_ROWS - 1][ATTACK_CLASS_INFANTRY], 1);
}

TEST_F(AttackGroupTest, ClassesByKindInTheirOrder) {
  // The weapon decides before the movement kind, and the movement kind before the resource: the
  // missile carrier has home 1 and is still no plane, while the rifles with home 1 are a plane and
  // not infantry.
  int32_t missile = AddResource("Scud", "LARGEMISSILE");
  struct Case {
    const char* what;
    int32_t type, home, weapon, cls;
  } cases[] = {
      {"infantry", foot_, 0, -1, ATTACK_CLASS_INFANTRY},
      {"tank", tank_, 0, -1, ATTACK_CLASS_GROUND},
      {"helicopter", tank_, 2, -1, ATTACK_CLASS_HELICOPTER},
      {"plane", foot_, 1, -1, ATTACK_CLASS_PLANE},
      {"a long-range missile carrier, even as a plane", tank_, 1, missile, ATTACK_CLASS_MISSILE},
      {"a passenger's weapon", foot_, 0, 0x8000 | 3, ATTACK_CLASS_MISSILE},
      {"a generic object", AddResource("Crate"), 0, -1, ATTACK_CLASS_NONE},
  };
  for (const Case& c : cases) {
    int32_t u = Member(c.type, c.home, 200.0f);
    // Set after creation and read straight from the object. The class depends on this one unit, so
    // the tables need no summation here.
    gObjects[u].weaponType = c.weapon;
    EXPECT_EQ(GetAttackGroupClass(u), c.cls) << c.what;
  }
}

TEST_F(AttackGroupTest, MembersCloseInByWaves) {
  // Infantry 600 away; the tanks wait unless more than 1.4 x 600 behind; the
  // helicopter waits for the ground forces (mean (700 + 900) / 2 = 800).
  struct Case {
    const char* what;
    int32_t type, home;
    float d;
    bool waits;
  };
  // The limit for the tanks is 1.4 x 600 = 840, which 700 stays under and 900 exceeds. For the
  // helicopters, 1000 and 1200 lie on either side of 1.4 x 800 = 1120.
  const Case cases[] = {
      {"infantry never waits", foot_, 0, 600.0f, false},
      {"a tank close behind the infantry waits", tank_, 0, 700.0f, true},
      {"a tank far behind goes at once", tank_, 0, 900.0f, false},
      {"a helicopter waits for the ground forces", tank_, 2, 1000.0f, true},
      {"a helicopter far behind goes", tank_, 2, 1200.0f, false},
  };
  std::vector<int32_t> units;
  for (const Case& c : cases) units.push_back(Member(c.type, c.home, c.d));
  // Summed once, after the last member exists, so each unit is judged against the same means and
  // the order of the handler calls below does not matter.
  SumAttackGroupDistances();
  for (size_t i = 0; i < units.size(); ++i) {
    ConvergeOnTarget(units[i]);
    EXPECT_EQ(OrderGiven(units[i]), cases[i].waits ? 0 : ORDER_STAGE) << cases[i].what;
    EXPECT_NE(gObjects[units[i]].flags & OBJ_FLAG_TICK_MARK_B, 0u) << cases[i].what;
    EXPECT_TRUE(Standing(units[i])) << cases[i].what << ": holds position while converging";
  }
}

TEST_F(AttackGroupTest, WithoutARowAMemberStagesAndAttacksAtOnce) {
  int32_t u = Member(tank_, 0, 700.0f, CONVERGE_ON_TARGET, 42);
  SumAttackGroupDistances();
  // Overwriting the key word makes the lookup of 42 fail although the member is still there. The
  // handler must then act without waiting instead of using a row index of -1.
  gAttackGroupCounts[FindAttackGroupRow(42)][0] = 43;  // the row is gone
  ConvergeOnTarget(u);
  EXPECT_EQ(OrderGiven(u), ORDER_STAGE);
  // Created after the summation, so group 44 has no row at all, the other way to reach the same
  // case.
  int32_t w = Member(tank_, 0, 50.0f, WAIT_FOR_GROUP_THEN_ATTACK, 44);
  WaitForGroupThenAttack(w);
  EXPECT_EQ(OrderGiven(w), ORDER_ATTACK);
}

TEST_F(AttackGroupTest, AWaitingMemberAttacksOnlyWhenNoLowerClassTravels) {
  struct Case {
    const char* what;
    int32_t home;
    int32_t weapon;
    bool holds;
  };
  int32_t missile = AddResource("Scud", "LARGEMISSILE");
  const Case cases[] = {
      {"a helicopter still on its way holds the group", 2, -1, true},
      {"only missiles still on their way do not", 0, missile, false},
  };
  for (const Case& c : cases) {
    FillOrderListSteps(0x64);
    // Gives the rounds different keys, 102 and 100, so the travelling helicopter of the first
    // round cannot hold back the waiting tank of the second.
    int32_t key = c.home + 100;
    int32_t waiting = Member(tank_, 0, 50.0f, WAIT_FOR_GROUP_THEN_ATTACK, key);
    int32_t other = Member(tank_, c.home, 900.0f, TRAVEL_TO_STAGE, key);
    // Must come before the summation, which files the member under its class; with the missile the
    // tank hull no longer counts as ground.
    gObjects[other].weaponType = c.weapon;
    SumAttackGroupDistances();
    WaitForGroupThenAttack(waiting);
    EXPECT_EQ(OrderGiven(waiting), c.holds ? 0 : ORDER_ATTACK) << c.what;
  }
}

TEST_F(AttackGroupTest, AGroupArrivesTogether) {
  // Through the real tick: infantry and tanks ordered as one attack reach
  // their stages and attack in the same tick or later than the last arrival.
  std::vector<int32_t> units = {Member(foot_, 0, 500.0f, CONVERGE_ON_TARGET, 7, 180.0f),
                                Member(foot_, 0, 540.0f, CONVERGE_ON_TARGET, 7, 135.0f),
                                Member(tank_, 0, 620.0f, CONVERGE_ON_TARGET, 7, 225.0f),
                                Member(tank_, 0, 900.0f, CONVERGE_ON_TARGET, 7, 90.0f)};
  for (int32_t u : units) {
    // Member starts its units in a travelling behaviour. They are put back to waiting so that the
    // group order itself has to set them moving.
    gObjects[u].behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
    IssueGroupTravelOrder(u, static_cast<int32_t>(kTargetX), static_cast<int32_t>(kTargetY), enemy_);
  }
  std::vector<int32_t> attackTick(units.size(), -1), arriveTick(units.size(), -1);
  // The farthest member has 800 to cover from 900 to its stage at 100, about 400 ticks at speed 2,
  // which leaves ample time for the waves to wait for each other.
  for (int32_t t = 0; t < 1500; ++t) {
    Ticks(1);
    for (size_t i = 0; i < units.size(); ++i) {
      ObjectRecord& o = gObjects[units[i]];
      o.targetDistance = DistanceTo(units[i], kTargetX, kTargetY);
      if (arriveTick[i] < 0 && RunsBehaviour(units[i], WAIT_FOR_GROUP_THEN_ATTACK)) arriveTick[i] = t;
      // Leaving the waiting behaviour counts as the attack. The arrival has to be seen first,
      // otherwise a member still travelling, which is not waiting either, would be taken for an
      // attacker.
      if (attackTick[i] < 0 && arriveTick[i] >= 0 && !RunsBehaviour(units[i], WAIT_FOR_GROUP_THEN_ATTACK))
        attackTick[i] = t;
    }
  }
  // Needs a pass of its own: the latest arrival is known only after the last member, and each
  // attack tick is compared with it afterwards.
  int32_t lastArrival = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    ASSERT_GE(arriveTick[i], 0) << "member " << i << " reached its stage";
    EXPECT_LT(DistanceTo(units[i], kTargetX, kTargetY), 110.0f) << "member " << i;
    lastArrival = std::max(lastArrival, arriveTick[i]);
  }
  for (size_t i = 0; i < units.size(); ++i) {
    ASSERT_GE(attackTick[i], 0) << "member " << i << " attacked";
    // Equality is allowed, since a member may be released in the very tick in which the last one
    // is seen to arrive.
    EXPECT_GE(attackTick[i], lastArrival) << "member " << i << " waited for the last of its group";
  }
}

}  // namespace
