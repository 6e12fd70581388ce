// The ring of stored routes: interning, the whole-route comparison and the
// wrap of the 1024 slots.
#include <gtest/gtest.h>

#include "world/paths/waypoint_lists.h"

namespace {

struct Route {
  int32_t words[WAYPOINT_LIST_WORDS] = {};
};

Route MakeRoute(int32_t seed) {
  Route r;
  for (int32_t i = 0; i < WAYPOINT_LIST_WORDS; ++i) r.words[i] = seed * 1000 + i + 1;
  return r;
}

class WaypointRing : public ::testing::Test {
 protected:
  void SetUp() override { ClearWaypointLists(); }
};

TEST_F(WaypointRing, TheSameRouteTwiceGetsTheSameNumber) {
  Route a = MakeRoute(1);
  int32_t n = InternWaypointList(a.words);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(InternWaypointList(a.words), 1);
  EXPECT_EQ(gWaypointListWriteIndex, 1);
  ASSERT_NE(GetWaypointList(n), nullptr);
  EXPECT_EQ(GetWaypointList(n)->words[31], a.words[31]);
}

TEST_F(WaypointRing, ARouteDifferingOnlyInItsLastWordIsAnother) {
  Route a = MakeRoute(2);
  Route b = a;
  b.words[WAYPOINT_LIST_WORDS - 1] += 1;
  EXPECT_EQ(InternWaypointList(a.words), 1);
  EXPECT_EQ(InternWaypointList(b.words), 2);
  EXPECT_EQ(InternWaypointList(a.words), 1);
  EXPECT_EQ(InternWaypointList(b.words), 2);
}

TEST_F(WaypointRing, OnlyTheLastEightStoresAreSearched) {
  Route a = MakeRoute(3);
  EXPECT_EQ(InternWaypointList(a.words), 1);
  for (int32_t i = 0; i < 7; ++i) InternWaypointList(MakeRoute(10 + i).words);
  EXPECT_EQ(InternWaypointList(a.words), 1);  // eighth most recent
  InternWaypointList(MakeRoute(20).words);
  EXPECT_EQ(InternWaypointList(a.words), 10);  // now ninth: stored again
}

TEST_F(WaypointRing, TheRingWrapsAfterSlot1024) {
  gWaypointListWriteIndex = WAYPOINT_LIST_SLOTS - 1;
  Route a = MakeRoute(4);
  Route b = MakeRoute(5);
  EXPECT_EQ(InternWaypointList(a.words), 1024);
  EXPECT_EQ(gWaypointListWriteIndex, 0);
  EXPECT_EQ(InternWaypointList(b.words), 1);
  // The search window reaches back over the wrap.
  EXPECT_EQ(InternWaypointList(a.words), 1024);
  // A write position from a save outside the ring is wrapped first.
  gWaypointListWriteIndex = 5000;
  EXPECT_EQ(InternWaypointList(MakeRoute(6).words), 5000 % 1024 + 1);
  EXPECT_EQ(GetWaypointList(0), nullptr);
  EXPECT_EQ(GetWaypointList(1025), nullptr);
}

}  // namespace
