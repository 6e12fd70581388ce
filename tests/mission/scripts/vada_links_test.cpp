// Every placeholder that scripts call until its real module exists, with the
// answer it gives meanwhile. When a module lands, its row changes here.
#include "mission/scripts/vada_links.h"
#include "mission/vada_test_world.h"
#include "world/paths/path_following.h"

namespace {

class VadaLinks : public VadaFixture {};

TEST_F(VadaLinks, PlaceholdersAndTheirAnswers) {
  int32_t unit = Unit(10, 20, SIDE_OTHER);
  // Path planning.
  EXPECT_FALSE(VadaCanPlanPath(unit, 0, 0));
  // (The phase, the trigger outcome, the trigger groups, the trigger-check
  // switch, the kill ring and the unit, search and build commands have their
  // owners now.)
  // The supply option.
  EXPECT_EQ(VadaSupplyAmountOption(), 0);
}

}  // namespace
