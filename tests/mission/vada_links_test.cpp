// Every placeholder that scripts call until its real module exists, with the
// answer it gives meanwhile. When a module lands, its row changes here.
#include "mission/vada_links_standin.h"
#include "vada_test_world.h"
#include "world/path_following.h"
#include "world/combat.h"

namespace {

class VadaLinks : public VadaFixture {};

TEST_F(VadaLinks, PlaceholdersAndTheirAnswers) {
  int32_t unit = Unit(10, 20, SIDE_OTHER);
  // Path planning.
  EXPECT_FALSE(VadaCanPlanPath(unit, 0, 0));
  // Kill ring. (The phase, the trigger outcome, the trigger groups and the
  // trigger-check switch are the trigger tables' own now.)
  EXPECT_FALSE(VadaTakeKilledResource(1));
  // The supply option.
  EXPECT_EQ(VadaSupplyAmountOption(), 0);
  // The unit, search and build commands: advance by their length.
  int32_t code[] = {VADA_MOVE_UNIT, -2, 1, 2, 0, VADA_END};
  bool again = true;
  EXPECT_EQ(VadaRunUnitCommand(0, code, 0, true, &again), 5);
  EXPECT_FALSE(again);
  EXPECT_EQ(gVadaLinkLog.lastUnitOpcode, VADA_MOVE_UNIT);
}

}  // namespace
