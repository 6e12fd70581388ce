// Selection by mouse and orders by mouse on a small hand-made world: objects
// get their screen boxes written directly (no drawing), the pointer and
// buttons are set per frame, keys go through the event path.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/fake_net.h"
#include "net/group_order.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_wire.h"
#include "os/os_events.h"
#include "platform/input.h"
#include "platform/graphics/render_target.h"
#include "render/view_transform.h"
#include "shell/mission/mission_frame.h"
#include "shell/mission/mission_interface.h"
#include "shell/mission/mouse_orders.h"
#include "shell/mission/mouse_selection.h"
#include "shell/shell_globals.h"
#include "units/groups/task_forces.h"
#include "world/orders/issue_order.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_interface.h"
#include "world/orders/order_lists.h"
#include "world/orders/queued_commands.h"
#include "world/orders/selection.h"
#include "world_fixture.h"

namespace {

// Backing store for gRenderTarget. SetUp hands out its raw data pointer, so the vector must keep
// its size while the tests run.
std::vector<uint16_t> gPixels(800 * 600);

// Each test plays the frame loop by hand: Unit places objects, Mouse and World set the pointer for
// one frame, then the handlers are called in order. PickObjectUnderMouse comes before the click
// and order handlers, because it fills the hover globals they act on. Nearly all the state is
// global, so a value a test leaves behind would reach the next one unless SetUp or TearDown resets
// it.
class MouseTest : public WorldFixture {
 protected:
  // The table-driven tests also call this directly at the top of each case to get a fresh world.
  // TearDown does not run between those cases, so whatever a case changes has to be reset here or
  // by the case itself.
  void SetUp() override {
    WorldFixture::SetUp();
    OsResetEventsForTest();
    ClearInputState();
    OsSetFocusForTest(1);
    gAppActive = 1;
    gNetMode = 0;
    gChatLineOpen = 0;
    gSelectedObject = -1;
    gMultiSelection = 0;
    gTargetPickMode = gUnitPick = gPendingCommand = 0;
    gCurrentTaskForce = 0;
    gDragActive = 0;
    gWaypointCount = 0;
    gMiniMapBusy = 0;
    gPanelOffsetX = -156;
    gPanelOffsetY = 0;
    gViewWidth = 800;
    gViewHeight = 600;
    gRenderTarget = RenderTarget{gPixels.data(), 800, 600};
    gMouseWorldX = gMouseWorldY = gPointerWorldX = gPointerWorldY = 0;
    ResetMouseSelection();
    ResetMouseOrders();
    ResetShellState();
    FillOrderListSteps(100);
    ClearQueuedCommands();
    tank = AddResource("Tank", "LAND");
    gResources[tank].speed = 2.0f;
    std::strcpy(gResources[tank].description, "Battle tank");
    infantry = AddResource("Rifles", "LAND", 1);
    gResources[infantry].speed = 1.0f;
    truck = AddResource("Truck", "TRANSPORT");
    gResources[truck].speed = 2.0f;
    gResources[truck].passengerCapacity = 4;
    depot = AddResource("Depot", "BUILDING");
    // A first object so that slot 0 (never picked) is taken.
    AddObject({depot, 5000, 5000, 0, SIDE_NEUTRAL});
  }
  // The keys go up through the event path first, while events and focus still work, so a test that
  // stops early with Ctrl or Shift down does not hand it on. Releasing a key that was not pressed
  // is expected here.
  void TearDown() override {
    Key(VK_CONTROL, false);
    Key(VK_SHIFT, false);
    Key('A', false);
    gNetMode = 0;
    OsResetEventsForTest();
    ClearInputState();
    OsSetFocusForTest(-1);
    gSelectedObject = -1;
    gMultiSelection = 0;
  }
  static void Key(int32_t vk, bool down) {
    // Posted and dispatched in one call, so a handler called right afterwards sees the new key
    // state.
    OsPostEvent(OsEvent{down ? OS_EVENT_KEY_DOWN : OS_EVENT_KEY_UP, vk, 0, 0, 0, 0});
    DispatchMessages();
  }
  // A unit at a world point, drawn at a screen point with a box.
  int32_t Unit(int32_t resource, float x, float y, uint8_t side = SIDE_LOCAL, int32_t sx = -200, int32_t sy = -200,
               int32_t w = 16, int32_t h = 16) {
    int32_t u = AddObject({resource, x, y, 0, side});
    ObjectRecord& o = gObjects[u];
    // The default of -200, -200 lies outside the 800 by 600 view. A unit made without a screen
    // position therefore stays out of the way of pointer picks and matters only by its world
    // position.
    o.screenCellX = sx;
    o.screenCellY = sy;
    o.drawnWidth = w;
    o.drawnHeight = h;
    // Tests that need a builder or a carrier overwrite this command after the call.
    o.primaryCommand = 1;
    // The plain slot number. The hover globals hold the slot plus one, with 0 for nothing, so
    // comparisons with them need the + 1.
    return u;
  }
  // A press frame has the button in both held and clicks, a drag frame only in held, and a release
  // frame in neither.
  static void Mouse(int32_t x, int32_t y, uint32_t held, uint32_t clicks) {
    gMouseX = x;
    gMouseY = y;
    gMouseButtons = held;
    gMouseClicks = clicks;
  }
  // Sets the world position without projecting it from the screen, so a test must keep it in step
  // with Mouse itself where both matter.
  static void World(int32_t x, int32_t y) {
    gMouseWorldX = gPointerWorldX = x;
    gMouseWorldY = gPointerWorldY = y;
  }
  // One box from (x0, y0) to (x1, y1): press, drag, release.
  static void Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // The arguments are world corners. The screen points below are the same for every box, (100,
    // 100) to (200, 200), so only the world corners vary between callers.
    World(x0, y0);
    Mouse(100, 100, MOUSE_LEFT, MOUSE_LEFT);
    HandleDragSelection(0);
    World(x1, y1);
    Mouse(200, 200, MOUSE_LEFT, 0);
    HandleDragSelection(0);
    // The world position stays at (x1, y1) for the release frame.
    Mouse(200, 200, 0, 0);
    HandleDragSelection(0);
  }
  // Slots come out in ascending order, so expected lists must name the units in the order they
  // were made.
  static std::vector<int32_t> Selected() {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < gObjectCount; ++i)
      if (gObjects[i].selectionMark > 0) v.push_back(i);
    return v;
  }

  // Indexes into gResources, not object slots; SetUp fills them again for every new world.
  int32_t tank = 0, infantry = 0, truck = 0, depot = 0;
};

TEST_F(MouseTest, PickingFindsTheTopmostObjectUnderThePointer) {
  struct Case {
    const char* what;
    int32_t mouseX, mouseY;
    int32_t wantOwn;  // index into the made objects + 1, 0 none
    int32_t wantTarget;
  };
  // Made in this order (slots 1..): own A at (100, 100) 16 wide (half size 8,
  // the least); own B at (300, 300) 80 wide (half 20); enemy C over B at
  // (300, 300); own D at (500, 10), under the menu bar; a below-ground E
  // over own F at (600, 300).
  const int32_t a = Unit(tank, 10, 10, SIDE_LOCAL, 100, 100, 16, 16);
  // 80 / 4 gives the half size 20, so B reaches x 320. The pointer at 318 hits B but is past C,
  // which ends at 308.
  const int32_t b = Unit(tank, 20, 20, SIDE_LOCAL, 300, 300, 80, 80);
  // Made after B, so it has the higher slot and is the one reported where both boxes are hit.
  const int32_t c = Unit(tank, 30, 30, SIDE_OTHER, 300, 300, 16, 16);
  const int32_t d = Unit(tank, 40, 40, SIDE_LOCAL, 500, 10, 16, 16);
  const int32_t f = Unit(tank, 50, 50, SIDE_LOCAL, 600, 300, 16, 16);
  const int32_t e = Unit(tank, 60, 60, SIDE_OTHER, 600, 300, 16, 16);
  // Being below ground, E in slot 6 does not end the search, and F in slot 5 is found as well.
  // That is why this one case expects both an own object and a target.
  gPlacements[e].altitude = -5;
  const Case cases[] = {
      {"inside A", 104, 96, a + 1, 0},
      {"A's box edge, inclusive", 108, 108, a + 1, 0},
      {"just outside A", 109, 100, 0, 0},
      {"the enemy on top of B wins the tie", 300, 300, 0, c + 1},
      {"B alone beyond the enemy's box", 318, 300, b + 1, 0},
      {"under the menu bar: not picked", 500, 10, 0, 0},
      {"a hit below ground lets the lower slot overwrite", 600, 300, f + 1, e + 1},
      {"open ground", 700, 500, 0, 0},
  };
  (void)d;
  for (const Case& k : cases) {
    Mouse(k.mouseX, k.mouseY, 0, 0);
    // The loop does not clear the hover globals between cases, so a miss straight after a hit also
    // checks that the pick itself resets them.
    PickObjectUnderMouse();
    EXPECT_EQ(gHoverOwnObject, k.wantOwn) << k.what;
    EXPECT_EQ(gHoverTarget, k.wantTarget) << k.what;
  }
}

TEST_F(MouseTest, SlotZeroIsNeverPickedAndLodgmentsUseHalfTheirWidth) {
  gObjects[0].screenCellX = 400;
  gObjects[0].screenCellY = 400;
  // An own object exactly under the pointer, so it is the slot number that has to keep it from
  // being picked.
  gPlacements[0].side = SIDE_LOCAL;
  Mouse(400, 400, 0, 0);
  PickObjectUnderMouse();
  EXPECT_EQ(gHoverOwnObject, 0);
  // Slot 0 made a lodgment of 64 pixels: half size 32 (a dynamic object's is 16).
  gLodgmentCount = 2;
  const int32_t l = Unit(depot, 0, 0, SIDE_LOCAL, 200, 200, 64, 64);
  // A lodgment count of 2 covers slots 0 and 1 only, so the depot must have landed in slot 1 for
  // the next check to mean anything.
  ASSERT_EQ(l, 1);
  // 30 pixels from the centre: inside a half size of 64 / 2 = 32.
  Mouse(230, 200, 0, 0);
  PickObjectUnderMouse();
  EXPECT_EQ(gHoverOwnObject, l + 1);
  // The same object now counts as dynamic, with half size 64 / 4 = 16, so the same pointer
  // position misses it.
  gLodgmentCount = 0;
  PickObjectUnderMouse();
  EXPECT_EQ(gHoverOwnObject, 0);
}

TEST_F(MouseTest, AnEnemyTheSelectedUnitCannotEngageIsNoTarget) {
  const int32_t builder = Unit(truck, 10, 10);
  const int32_t enemy = Unit(tank, 800, 800, SIDE_OTHER, 300, 300);
  gSelectedObject = builder;  // no weapon: no attack range
  Mouse(300, 300, 0, 0);
  PickObjectUnderMouse();
  EXPECT_EQ(gHoverTarget, 0);
  // The pair target still names the enemy, so hover text can be shown for something that cannot be
  // attacked.
  EXPECT_EQ(gHoverPairTarget, enemy + 1);
  // The description starts after a four-byte prefix. The first two prefix bytes are compared as
  // unsigned below because both exceed 127 and would be negative in a signed char.
  EXPECT_STREQ(gHoverText + 4, "Battle tank");
  EXPECT_EQ(static_cast<uint8_t>(gHoverText[0]), 0x84);
  EXPECT_EQ(static_cast<uint8_t>(gHoverText[1]), 232);
}

TEST_F(MouseTest, AClickSelectsAnOwnUnitAndCtrlAddsAndRemoves) {
  const int32_t a = Unit(tank, 100, 100, SIDE_LOCAL, 100, 100);
  const int32_t b = Unit(tank, 200, 200, SIDE_LOCAL, 200, 200);
  Mouse(100, 100, MOUSE_LEFT, MOUSE_LEFT);
  PickObjectUnderMouse();
  HandleUnitSelectionClick();
  EXPECT_EQ(gSelectedObject, a);
  EXPECT_EQ(gMultiSelection, 0);
  Key(VK_CONTROL, true);
  Mouse(200, 200, MOUSE_LEFT, MOUSE_LEFT);
  PickObjectUnderMouse();
  HandleUnitSelectionClick();
  // Adding a second unit turns the single selection into a group: gSelectedObject goes to -1, and
  // membership is then held by the selection marks alone.
  EXPECT_EQ(gSelectedObject, -1);
  EXPECT_EQ(gMultiSelection, 1);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{a, b}));
  // Ctrl is still down and A is already marked, so this click takes it out and leaves B.
  Mouse(100, 100, MOUSE_LEFT, MOUSE_LEFT);
  PickObjectUnderMouse();
  HandleUnitSelectionClick();
  EXPECT_EQ(Selected(), (std::vector<int32_t>{b}));
  Key(VK_CONTROL, false);
  // A right click drops the selection.
  Mouse(400, 300, MOUSE_RIGHT, MOUSE_RIGHT);
  // The drop happens inside the pick; the selection click handler is not called in this frame.
  PickObjectUnderMouse();
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(gMultiSelection, 0);
}

TEST_F(MouseTest, InfantryClickedOntoAPickUpCarrierBoardsIt) {
  const int32_t rifles = Unit(infantry, 100, 100, SIDE_LOCAL, 100, 100);
  const int32_t carrier = Unit(truck, 300, 300, SIDE_LOCAL, 300, 300);
  gObjects[carrier].primaryCommand = ROLE_PICKUP;
  gSelectedObject = rifles;
  gObjects[rifles].selectionMark = 1;
  Mouse(300, 300, MOUSE_LEFT, MOUSE_LEFT);
  PickObjectUnderMouse();
  HandleUnitSelectionClick();
  EXPECT_EQ(gObjects[rifles].target, carrier);  // ordered onto it (move with the carrier as target)
  EXPECT_EQ(gSelectedObject, carrier);          // the selection goes to the carrier
  EXPECT_EQ(gObjects[rifles].selectionMark, 0);
  // With Ctrl held the same click joins the carrier to a group only when its
  // command lets it.
  gSelectedObject = rifles;
  gObjects[rifles].selectionMark = 1;
  // Put back to -1 so that a second boarding order would show.
  gObjects[rifles].target = -1;
  Key(VK_CONTROL, true);
  // The pointer and the left click are still those set for the first click; only Ctrl and the
  // selection differ.
  PickObjectUnderMouse();
  HandleUnitSelectionClick();
  EXPECT_EQ(gObjects[rifles].target, -1);
  EXPECT_EQ(gObjects[carrier].selectionMark, 0);  // command 13 without pick-up counters
  // With the move command in place of the pick-up role, the Ctrl click is allowed to add the
  // carrier to the group.
  gObjects[carrier].primaryCommand = ORDER_MOVE;
  gSelectedObject = rifles;
  PickObjectUnderMouse();
  HandleUnitSelectionClick();
  EXPECT_EQ(gObjects[carrier].selectionMark, 1);
  EXPECT_EQ(gMultiSelection, 1);
}

TEST_F(MouseTest, AMovingUnitStaysClickableForItsStickyFrames) {
  const int32_t u = Unit(tank, 100, 100, SIDE_LOCAL, 100, 100);
  gObjects[u].velocityX = 9.0f;
  // A speed of 9 gives four frames. The hover below stores that count, three empty frames use up
  // part of it, and the click in the fourth still reaches the unit.
  EXPECT_EQ(StickyHoverFrames(u), 4);
  Mouse(100, 100, 0, 0);
  PickObjectUnderMouse();
  HandleUnitSelectionClick();
  EXPECT_EQ(gStickyHoverFrames, 4);
  Mouse(400, 400, 0, 0);
  for (int32_t f = 0; f < 3; ++f) {
    PickObjectUnderMouse();
    HandleUnitSelectionClick();
  }
  Mouse(400, 400, MOUSE_LEFT, MOUSE_LEFT);  // the fourth frame after leaving it
  PickObjectUnderMouse();
  HandleUnitSelectionClick();
  EXPECT_EQ(gSelectedObject, u);
  // Cleared so that the next call, which sees the same click with no frames left, would show a
  // wrong selection.
  gSelectedObject = -1;
  gObjects[u].selectionMark = 0;
  HandleUnitSelectionClick();  // run out
  EXPECT_EQ(gSelectedObject, -1);
  gObjects[u].velocityX = 0.0f;
  EXPECT_EQ(StickyHoverFrames(u), 0);
}

TEST_F(MouseTest, DragBoxes) {
  struct Case {
    const char* what;
    int32_t x0, y0, x1, y1;
    std::vector<float> unitXs;  // own tanks at (x, 500)
    bool ctrl;
    std::vector<int32_t> preselected;  // indexes into the units
    std::vector<int32_t> want;         // indexes into the units
    int32_t wantSingle;                // index, -1 a group or nothing
  };
  // In the Ctrl case the box from 100 to 300 covers the units at 150, 200 and 250. The first two
  // were marked and drop out, the third is added, and the marked one at 400 lies outside and
  // stays, which leaves indexes 2 and 3.
  const Case cases[] = {
      {"5 left of the left edge is inside, 5 right of the right edge is not", 100, 400, 300, 600,
       {95, 200, 305}, false, {}, {0, 1}, -1},
      {"one unit in the box becomes the single selection", 100, 400, 300, 600, {200, 400}, false, {}, {0}, 0},
      {"a release within 16 on one axis keeps the old selection", 100, 400, 110, 600, {105, 400}, false, {1}, {1}, -1},
      {"a Ctrl box inverts membership", 100, 400, 300, 600, {150, 200, 250, 400}, true, {0, 1, 3}, {2, 3}, -1},
  };
  for (const Case& k : cases) {
    SetUp();
    std::vector<int32_t> units;
    for (float x : k.unitXs) units.push_back(Unit(tank, x, 500));
    for (int32_t p : k.preselected) gObjects[units[p]].selectionMark = 1;
    // Even one preselected unit is set up as a group here, with gSelectedObject left at -1.
    gMultiSelection = k.preselected.empty() ? 0 : 1;
    Key(VK_CONTROL, k.ctrl);
    // The narrow case is 10 world units wide while the pointer still moves 100 pixels, so the
    // limit of 16 applies to world distance, not to screen distance.
    Box(k.x0, k.y0, k.x1, k.y1);
    Key(VK_CONTROL, false);
    std::vector<int32_t> want;
    for (int32_t w : k.want) want.push_back(units[w]);
    EXPECT_EQ(Selected(), want) << k.what;
    EXPECT_EQ(gSelectedObject, k.wantSingle < 0 ? -1 : units[k.wantSingle]) << k.what;
    EXPECT_EQ(gDragActive, 0) << k.what;
  }
}

TEST_F(MouseTest, ABoxOverThreeHundredUnitsSelectsTheFirst256) {
  std::vector<int32_t> units;
  // A grid of 20 by 15, x 200 to 219 and y 500 to 514, lies wholly inside the box, so only the
  // limit on the selection can leave units out.
  for (int32_t k = 0; k < 300; ++k) units.push_back(Unit(tank, 200.0f + static_cast<float>(k % 20), 500.0f + static_cast<float>(k / 20)));
  Box(100, 400, 300, 600);
  const std::vector<int32_t> got = Selected();
  // An ASSERT, because front and back below are undefined on an empty vector.
  ASSERT_EQ(got.size(), 256u);
  EXPECT_EQ(got.front(), units[0]);
  EXPECT_EQ(got.back(), units[255]);
  EXPECT_EQ(gMultiSelection, 1);
}

TEST_F(MouseTest, ATargetBoxOverALargeTaskForceStopsAtItsEnd) {
  // 509 single enemies, then a task force of 20 members: the list holds 512.
  for (int32_t k = 0; k < 509; ++k) Unit(tank, 200.0f + static_cast<float>(k % 50), 500.0f + static_cast<float>(k / 50), SIDE_OTHER);
  std::vector<int32_t> force;
  // Made after the 509 single enemies and inside the box too, so the force meets a list with three
  // places left.
  for (int32_t k = 0; k < 20; ++k) force.push_back(Unit(tank, 290, 590, SIDE_OTHER));
  for (size_t k = 0; k < force.size(); ++k) {
    ObjectRecord& o = gObjects[force[k]];
    o.taskForceId = 7;
    o.taskForceLeader = force[0];
    // 0 ends the chain. That works because slot 0 holds the neutral depot and is no member.
    o.taskForceNext = k + 1 < force.size() ? force[k + 1] : 0;
    o.packageRole = k == 0 ? 1 : 2;
  }
  const int32_t own = Unit(tank, 100, 100);
  gSelectedObject = own;
  gObjects[own].selectionMark = 1;
  // Makes the box collect enemies as targets instead of selecting own units.
  gTargetPickMode = 1;
  Box(100, 400, 300, 600);
  EXPECT_EQ(gDragTargetCount, DRAG_TARGET_SLOTS);
  EXPECT_EQ(gObjects[force[2]].selectionMark, MARK_TARGET);
  EXPECT_EQ(gObjects[force[3]].selectionMark, 0);  // 509 + 3 = 512: the rest stay out
  EXPECT_EQ(gObjects[own].target, gDragTargets[0]);  // the selection attacks the first
}

TEST_F(MouseTest, TheTaskForceSharesTheLeadersMark) {
  const int32_t lead = Unit(tank, 100, 100), m1 = Unit(tank, 110, 100), m2 = Unit(tank, 120, 100);
  const int32_t chain[] = {lead, m1, m2};
  for (int32_t k = 0; k < 3; ++k) {
    gObjects[chain[k]].taskForceId = 3;
    gObjects[chain[k]].taskForceLeader = lead;
    gObjects[chain[k]].taskForceNext = k < 2 ? chain[k + 1] : 0;
    gObjects[chain[k]].packageRole = k == 0 ? 1 : 2;
  }
  // 1030 is 1024 + 6. The call leaves the leader with 6, while the members receive the full 1030.
  gObjects[lead].selectionMark = 1030;
  PropagateGroupNumber(lead);
  EXPECT_EQ(gObjects[lead].selectionMark, 6);
  EXPECT_EQ(gObjects[m1].selectionMark, 1030);
  gObjects[m2].taskForceNext = lead;  // a cycle from a bad save ends
  // The chain now runs m1, m2, lead and back to m1. The call has to return in spite of the ring,
  // and m2 must have taken the 0 from m1.
  gObjects[m1].selectionMark = 0;
  PropagateGroupNumber(m1);
  EXPECT_EQ(gObjects[m2].selectionMark, 0);
}

TEST_F(MouseTest, TargetsAreDealtInTurnUnlessAIsHeld) {
  struct Case {
    const char* what;
    int32_t mode;
    std::vector<int32_t> want;  // target index per unit
  };
  const Case cases[] = {
      {"plain: in turn", 0, {0, 1, 2, 3, 0, 1, 2, 3}},
      {"A: all on the first", TARGET_ORDER_ALL_ON_FIRST, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& k : cases) {
    SetUp();
    std::vector<int32_t> units, targets;
    for (int32_t u = 0; u < 8; ++u) {
      units.push_back(Unit(tank, 100.0f + static_cast<float>(u) * 20, 100));
      gObjects[units.back()].selectionMark = 1;
    }
    for (int32_t t = 0; t < 4; ++t) targets.push_back(Unit(tank, 900, 100.0f + static_cast<float>(t) * 50, SIDE_OTHER));
    // The target list is filled by hand, as a target box would leave it.
    gDragTargetCount = 4;
    for (int32_t t = 0; t < 4; ++t) gDragTargets[t] = targets[t];
    gMultiSelection = 1;
    gTargetOrderMode = k.mode;
    // Read before the order, since the order stamps this key on units and targets and then moves
    // the counter on by one.
    const int32_t key = gAttackGroupKey;
    // -1 names no single target, so the units draw on gDragTargets. With four targets, unit 5 gets
    // target 5 - 4 = 1 in the plain mode.
    OrderSelectionOnTarget(1, -1);
    for (size_t u = 0; u < units.size(); ++u) {
      EXPECT_EQ(gObjects[units[u]].target, targets[k.want[u]]) << k.what << " unit " << u;
      EXPECT_EQ(gObjects[units[u]].attackGroupKey, key) << k.what;
    }
    // The last target carries the key in both modes, even when all units were sent at the first.
    EXPECT_EQ(gObjects[targets[3]].attackGroupKey, key) << k.what;
    EXPECT_EQ(gAttackGroupKey, key + 1) << k.what;
    EXPECT_EQ(gSelectedObject, -1) << k.what;
    EXPECT_EQ(gGroupOrderActive, 0) << k.what;
  }
}

// The group messages a host sent to its one client: mode, common x, y and
// target, count, then the unit ids.
std::vector<std::vector<uint8_t>> GroupMessagesSent() {
  // Group messages wait in a queue, so without this the lookup would miss those not yet sent.
  SendQueuedMessages();
  return MessagesSentTo(2, MSG_GROUP_ORDER);
}

TEST_F(MouseTest, UnarmedUnitsMoveToTheTargetOnlyInSinglePlayer) {
  for (int32_t net = 0; net <= 1; ++net) {
    SetUp();
    const int32_t armed = Unit(tank, 100, 100), unarmed = Unit(tank, 200, 100);
    // The role makes the unit count as unarmed, although it is built from the tank resource like
    // the other.
    gObjects[unarmed].primaryCommand = ROLE_BUILD;
    gObjects[armed].selectionMark = gObjects[unarmed].selectionMark = 1;
    const int32_t enemy = Unit(tank, 900, 900, SIDE_OTHER);
    // A value no order writes here: 0 afterwards means the unit was given a move, -7 that it was
    // left alone.
    gObjects[unarmed].target = -7;
    if (net) StartFakeSession(2, 0);
    OrderSelectionOnTarget(1, enemy);
    // Collected before the session ends. The single-player pass asks as well and must find
    // nothing, which is why the expected count equals net.
    std::vector<std::vector<uint8_t>> sent = GroupMessagesSent();
    EndFakeSession();
    EXPECT_EQ(gObjects[armed].target, enemy);
    EXPECT_EQ(gObjects[unarmed].target, net ? -7 : 0) << "net " << net;
    ASSERT_EQ(static_cast<int32_t>(sent.size()), net) << "net " << net;
    if (net) {
      const uint8_t* m = sent[0].data();
      EXPECT_EQ(NetGet(m, 48), ORDER_ATTACK);
      // Objects are named by uniqueId in the message, not by slot.
      EXPECT_EQ(NetGetU32(m, 60), gObjects[enemy].uniqueId);
      EXPECT_EQ(NetGet(m, 64), 1);  // only the armed unit is carried
      EXPECT_EQ(NetGetU32(m, 72), gObjects[armed].uniqueId);
    }
  }
}

TEST_F(MouseTest, AShiftQueuedGroupOrderSendsNoMessage) {
  const int32_t a = Unit(tank, 100, 100), b = Unit(tank, 150, 100);
  gObjects[a].selectionMark = gObjects[b].selectionMark = 1;
  StartFakeSession(2, 0);
  Key(VK_SHIFT, true);
  // With Shift down the order is queued on this machine, which gLastOrderQueued records below.
  MoveSelectionInFormation(1, 600, 600, FORMATION_MODE_MOVE);
  Key(VK_SHIFT, false);
  EXPECT_TRUE(GroupMessagesSent().empty());
  EXPECT_EQ(gLastOrderQueued, 1);
  // The same call without Shift must send one message carrying both units, which shows that the
  // session would have delivered the first one too.
  MoveSelectionInFormation(1, 600, 600, FORMATION_MODE_MOVE);
  std::vector<std::vector<uint8_t>> sent = GroupMessagesSent();
  EndFakeSession();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(NetGet(sent[0].data(), 48), ORDER_MOVE);
  EXPECT_EQ(NetGet(sent[0].data(), 64), 2);
}

TEST_F(MouseTest, TheFormationScale) {
  struct Case {
    float ring, dmax, dmean;
    bool inside;
    float want;
  };
  // For a ring of 100 and a spread of 200 the scale is 100 / 200 = 0.5, and a destination inside
  // the spread halves it again to 0.25.
  const Case cases[] = {
      {1024, 200, 200, true, 0.5f},   // spread 200, destination inside, ring wider: half offsets
      {1024, 200, 200, false, 1.0f},  // outside the spread: the offsets kept
      {1024, 60, 50, true, 1.0f},     // close together: kept
      {100, 200, 200, false, 0.5f},   // the ring narrower than the spread
      {100, 200, 200, true, 0.25f},
  };
  for (const Case& k : cases) EXPECT_FLOAT_EQ(FormationScale(k.ring, k.dmax, k.dmean, k.inside), k.want);
}

TEST_F(MouseTest, AGroundPressOrdersOnlyAtTheReleaseAndABoxOrdersNothing) {
  const int32_t u = Unit(tank, 100, 100, SIDE_LOCAL, 100, 100);
  gSelectedObject = u;
  gObjects[u].selectionMark = 1;
  World(600, 400);
  Mouse(600, 400, MOUSE_LEFT, MOUSE_LEFT);
  PickObjectUnderMouse();
  HandleOrderInput();
  EXPECT_EQ(gPendingGroundClick, 1);
  // Nothing may be ordered while the button is down, since the press can still grow into a box.
  EXPECT_EQ(gObjects[u].destinationX, 0);
  Mouse(600, 400, 0, 0);
  HandleOrderInput();
  EXPECT_EQ(gPendingGroundClick, 0);
  EXPECT_EQ(gObjects[u].target, 0);
  EXPECT_EQ(gLastOrderList, 0);  // the move went into an order list
  // Mouse passed no clicks for this frame, so the bit was set by HandleOrderInput itself.
  EXPECT_EQ(gMouseClicks & MOUSE_LEFT, MOUSE_LEFT);  // the injected click
  // A press that grows into a box: the box clears the waiting press.
  gLastOrderList = ORDER_LISTS;
  Mouse(600, 400, MOUSE_LEFT, MOUSE_LEFT);
  // The order handler runs before the drag handler in each frame: it first notes the waiting
  // press, and the drag clears it once the box has grown.
  HandleOrderInput();
  HandleDragSelection(0);
  World(700, 500);
  Mouse(700, 500, MOUSE_LEFT, 0);
  HandleOrderInput();
  HandleDragSelection(0);
  EXPECT_EQ(gPendingGroundClick, 0);
  Mouse(700, 500, 0, 0);
  HandleOrderInput();
  // Still the value set before the press, so the release put nothing into an order list.
  EXPECT_EQ(gLastOrderList, ORDER_LISTS);
}

TEST_F(MouseTest, AClickOnAnEnemyOrdersTheSelectedUnitToAttack) {
  const int32_t u = Unit(tank, 100, 100, SIDE_LOCAL, 100, 100);
  const int32_t enemy = Unit(tank, 400, 300, SIDE_OTHER, 400, 300);
  // Gives the tank a weapon range in one slot, as the resource made in SetUp sets none.
  gObjects[u].slotRange[3] = 300;
  gObjects[u].slotFlags[3] = 1;
  gSelectedObject = u;
  gObjects[u].selectionMark = 1;
  Mouse(400, 300, 0, 0);
  PickObjectUnderMouse();
  // Filled in by hand if the pick refuses the enemy, so the test covers the order step whatever
  // the range check decides. The pick must not run again after this, or it would overwrite the
  // value.
  if (gHoverTarget == 0) gHoverTarget = enemy + 1;  // the range rules are the units'
  Mouse(400, 300, MOUSE_LEFT, MOUSE_LEFT);
  // An attack is ordered on the press itself, unlike a ground move, which waits for the release.
  HandleOrderInput();
  EXPECT_EQ(gObjects[u].target, enemy);
  EXPECT_EQ(gObjects[enemy].attackRepeatTicks, 48);
  EXPECT_EQ(gLastAttackTarget, enemy);
  EXPECT_EQ(gTargetPickMode, 0);
  EXPECT_EQ(gPendingCommand, 0);
}

}  // namespace
