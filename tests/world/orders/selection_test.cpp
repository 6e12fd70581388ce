// Clearing a selection mark: the marked objects lose it, and so do the
// members of their task forces, which carry the leader's mark + 1024; a task
// force that was not selected keeps its marks, and so does the single
// selected object.
#include <gtest/gtest.h>

#include "world/objects/objects.h"
#include "world/orders/selection.h"
#include "world/unit_groups.h"
#include "world_fixture.h"

namespace {

class SelectionMarks : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    tank = AddResource("Tank", "LAND");
    savedSelected = gSelectedObject;
    gSelectedObject = -1;
  }
  void TearDown() override {
    gSelectedObject = savedSelected;
    gMultiSelection = 0;
    gCurrentTaskForce = 0;
  }
  // A task force of n objects, its leader first; marked mark as the
  // task-force recall does.
  std::vector<int32_t> TaskForce(int32_t id, int32_t n, int32_t mark) {
    std::vector<int32_t> v;
    for (int32_t k = 0; k < n; ++k) {
      int32_t o = AddObject({tank, 100.0f * static_cast<float>(gObjectCount), 500.0f});
      gObjects[o].taskForceId = id;
      gObjects[o].packageRole = k == 0 ? 1 : 2;
      gObjects[o].taskForceLeader = v.empty() ? o : v[0];
      if (!v.empty()) gObjects[v.back()].taskForceNext = o;
      v.push_back(o);
    }
    gObjects[v[0]].selectionMark = mark;
    PropagateGroupNumber(v[0]);
    return v;
  }
  int32_t tank = 0, savedSelected = -1;
};

TEST_F(SelectionMarks, ClearingAMarkClearsTheTaskForceMembersToo) {
  const std::vector<int32_t> selected = TaskForce(4, 3, 1);
  const std::vector<int32_t> other = TaskForce(5, 2, 2);
  ASSERT_EQ(gObjects[selected[1]].selectionMark, 1 + 1024) << "members carry the mark + 1024";
  gCurrentTaskForce = 4;
  gMultiSelection = 1;
  ClearSelectionMarks(1);
  for (int32_t o : selected) EXPECT_EQ(gObjects[o].selectionMark, 0) << "slot " << o;
  EXPECT_EQ(gObjects[other[0]].selectionMark, 2);
  EXPECT_EQ(gObjects[other[1]].selectionMark, 2 + 1024);
  EXPECT_EQ(gCurrentTaskForce, 0);
  EXPECT_EQ(gMultiSelection, 0);
}

TEST_F(SelectionMarks, TheSingleSelectedObjectKeepsItsMark) {
  const std::vector<int32_t> tf = TaskForce(4, 2, 1);
  gSelectedObject = tf[0];
  ClearSelectionMarks(1);
  EXPECT_EQ(gObjects[tf[0]].selectionMark, 1);
  EXPECT_EQ(gObjects[tf[1]].selectionMark, 1 + 1024) << "nothing cleared, nothing passed on";
}

}  // namespace
