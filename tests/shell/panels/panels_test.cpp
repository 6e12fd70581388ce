// The command, task-force and deploy panels and the panel displays on a small
// painted map: buttons are clicked by setting the pointer and the click bits
// of a frame, hotkeys by the key-press table, and a map click by the world
// point with the frame's click flag. Orders are read back from the order lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "mission/blocks/build_lists.h"
#include "mission/blocks/mission_packages.h"
#include "net/net_services.h"
#include "os/os_events.h"
#include "platform/input.h"
#include "platform/graphics/render_target.h"
#include "render/view_transform.h"
#include "shell/mission/camera_keys.h"
#include "shell/panels/command_panel.h"
#include "shell/panels/deploy_panel.h"
#include "shell/game_options.h"
#include "shell/mission/mission_frame.h"
#include "shell/mission/mission_interface.h"
#include "shell/mission/mouse_orders.h"
#include "shell/mission/mouse_selection.h"
#include "shell/panels/panel_art.h"
#include "shell/panels/panel_displays.h"
#include "shell/panels/production_rules.h"
#include "shell/shell_globals.h"
#include "shell/mission/waypoint_store.h"
#include "units/unit_services.h"
#include "view/mini_map.h"
#include "view/view_requests.h"
#include "world/deliveries.h"
#include "world/orders/issue_order.h"
#include "world/map/map_store.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_interface.h"
#include "world/orders/order_lists.h"
#include "world/orders/queued_commands.h"
#include "world/orders/selection.h"
#include "world/map/terrain_test_support.h"
#include "world/paths/waypoint_lists.h"
#include "world/world_switches.h"
#include "world/world_tick.h"

namespace {

std::vector<uint16_t> gPixels(800 * 600);

// The deliveries waiting in the table, and the newest of them (the highest
// record in use), as the deploy panel left them.
int32_t PendingDeliveries() {
  int32_t n = 0;
  for (const DeliveryRecord& d : gDeliveries) n += d.item != 0;
  return n;
}
const DeliveryRecord& NewestDelivery() {
  for (int32_t k = DELIVERY_SLOTS - 1; k > 0; --k)
    if (gDeliveries[k].item != 0) return gDeliveries[k];
  return gDeliveries[0];
}

class Panels : public TerrainTest {
 protected:
  void SetUp() override {
    TerrainTest::SetUp();
    LoadFilled(10, 10, [](int32_t, int32_t) { return '.'; });
    OsResetEventsForTest();
    ClearInputState();
    OsSetFocusForTest(1);
    gAppActive = 1;
    gNetMode = 0;
    gChatLineOpen = 0;
    gSelectedObject = -1;
    gMultiSelection = 0;
    gTargetPickMode = gUnitPick = gPendingCommand = 0;
    gLastPanelCommand = -1;
    gPanelOffsetX = -156;
    gPanelOffsetY = 0;
    gViewWidth = 800;
    gViewHeight = 600;
    gRenderTarget = RenderTarget{gPixels.data(), 800, 600};
    gPointerOverMap = 1;
    gReconTargetClick = 0;
    gCameraMode = 0;
    ResetMouseSelection();
    ResetMouseOrders();
    ResetPanels();
    ResetGameOptions();
    ResetUnitServices();
    ClearWaypointLists();
    ClearDeliveries();
    ClearBuildLists();
    // Earlier tests may leave a lodgment count behind; every object here is dynamic.
    gLodgmentCount = 0;
    gReuseFreeSlots = 0;
    ResetWorldSwitches();
    ClearQueuedCommands();
    FillOrderListSteps(0x64);
    StepOrderLists();
    gQueueNextOrder = gIssueNoQueue = gIssueLocal = 0;
    gSideSupply[0] = 1000;
    tank = AddResource("Tank", "LAND");
    gResources[tank].speed = 2.0f;
    bunker = AddStructureResource("Bunker", RESOURCE_BUILDING, 64, 64);
    gResources[bunker].visualRange = 32;
    gResources[bunker].objectMask = bunker;
    engineer = AddResource("Engineer", "LAND");
    gResources[engineer].speed = 2.0f;
    gResources[engineer].buildingList = 0;
    factoryType = AddResource("Factory", "LANDBASE");
    gResources[factoryType].buildingList = 1;
    AddObject({tank, 3000, 3000, 0, SIDE_NEUTRAL});  // slot 0, never picked
    gBuildListCount = 2;
  }
  void TearDown() override {
    std::memset(gKeyPressed, 0, sizeof gKeyPressed);
    for (int32_t vk : {VK_SHIFT, VK_CONTROL, VK_MENU, static_cast<int32_t>('P')}) Key(vk, false);
    ClearBuildLists();
    ClearDeliveries();
    gSelectedObject = -1;
    gMultiSelection = 0;
    OsResetEventsForTest();
    ClearInputState();
    OsSetFocusForTest(-1);
    TerrainTest::TearDown();
  }
  static void Key(int32_t vk, bool down) {
    OsPostEvent(OsEvent{down ? OS_EVENT_KEY_DOWN : OS_EVENT_KEY_UP, vk, 0, 0, 0, 0});
    DispatchMessages();
  }
  static void Press(int32_t vk) {
    std::memset(gKeyPressed, 0, sizeof gKeyPressed);
    gKeyPressed[vk] = 1;
  }
  static void Mouse(int32_t x, int32_t y, uint32_t clicks = 0, uint32_t held = 0) {
    gMouseX = x;
    gMouseY = y;
    gMouseClicks = clicks;
    gMouseButtons = held | clicks;
  }
  static void Idle() {
    std::memset(gKeyPressed, 0, sizeof gKeyPressed);
    Mouse(700, 100);
    gReconTargetClick = 0;
  }
  // The centre of shown button p of the command panel.
  static void ClickButton(int32_t p) {
    int32_t x, y;
    CommandButtonRect(p, &x, &y);
    Mouse(x + 10, y + 10, MOUSE_LEFT);
  }
  static void MapClick(int32_t x, int32_t y) {
    Mouse(700, 100, MOUSE_LEFT);
    gMouseWorldX = x;
    gMouseWorldY = y;
    gReconTargetClick = 1;
  }
  int32_t Unit(int32_t resource, float x, float y, uint8_t side = SIDE_LOCAL) {
    const int32_t u = AddObject({resource, x, y, 0, side});
    gObjects[u].primaryCommand = resource == engineer ? ROLE_BUILD : 1;
    gObjects[u].maxSpeed = 2.0f;
    return u;
  }
  void Select(int32_t u) {
    gSelectedObject = u;
    gObjects[u].selectionMark = MARK_SELECTED;
  }
  static const CommandRecord* OrderOf(int32_t unit) {
    for (const OrderSteps& l : gOrderLists)
      for (const auto& step : l.steps)
        for (const CommandRecord& c : step)
          if (c.unitId == gPlacements[unit].uniqueId && c.orderCode != 0) return &c;
    return nullptr;
  }
  int32_t Entry(int32_t list, const char* name, int32_t type, int32_t mode, int32_t cost,
                std::initializer_list<std::pair<int32_t, int32_t>> reqs = {}) {
    if (gBuildLists[list].entryCount == 0) gBuildLists[list].firstEntry = static_cast<uint16_t>(gBuildEntryCount);
    const int32_t n = gBuildEntryCount++;
    BuildEntryRecord& e = gBuildEntries[n];
    e = BuildEntryRecord{};
    std::strncpy(e.typeName, name, BUILD_NAME_SIZE - 1);
    e.mode = mode;
    e.number = cost;
    e.resolvedType = type;
    int32_t k = 0;
    for (auto [value, t] : reqs) {
      e.requirementValues[k] = value;
      e.resolved[k].index = t;
      ++k;
    }
    ++gBuildLists[list].entryCount;
    return n;
  }
  void Frame(int32_t drawn = 0) {
    UpdateTaskForcePanel(drawn);
    UpdateCommandPanel(drawn);
  }

  int32_t tank = 0, bunker = 0, engineer = 0, factoryType = 0;
};

TEST_F(Panels, EveryCommandButtonOfATankIssuesItsOrder) {
  const int32_t friendOf = Unit(tank, 600, 600);
  // Row 0: Track (p0), Attack (p1), Patrol (p2), Move/Base (p3), Return (p4), Protect (p5).
  {
    const int32_t u = Unit(tank, 100, 100);
    Select(u);
    ClickButton(3);
    Frame();
    EXPECT_EQ(gPendingCommand, SLOT_MOVE);
    Idle();
    Frame();
    EXPECT_EQ(OrderOf(u), nullptr);  // waits for the map click
    MapClick(400, 500);
    Frame();
    ASSERT_NE(OrderOf(u), nullptr);
    EXPECT_EQ(OrderOf(u)->orderCode, ORDER_MOVE);
    EXPECT_EQ(OrderOf(u)->x, 400);
    EXPECT_EQ(OrderOf(u)->y, 500);
    EXPECT_EQ(gPendingCommand, 0);
  }
  {
    const int32_t u = Unit(tank, 120, 100);
    gObjects[u].homeX = 50;
    gObjects[u].homeY = 60;
    Select(u);
    ClickButton(4);
    Frame();
    Idle();
    Frame();
    ASSERT_NE(OrderOf(u), nullptr);
    EXPECT_EQ(OrderOf(u)->orderCode, ORDER_RETURN_TO_BASE);
    EXPECT_EQ(OrderOf(u)->x, 50);
  }
  {
    const int32_t u = Unit(tank, 140, 100);
    Select(u);
    ClickButton(5);
    Frame();
    Idle();
    Frame();
    EXPECT_EQ(gUnitPick, 1);  // "Select Unit!"
    gUnitPick = friendOf + 1;  // the pick names the unit
    Frame();
    ASSERT_NE(OrderOf(u), nullptr);
    EXPECT_EQ(OrderOf(u)->orderCode, ORDER_PROTECT);
    EXPECT_EQ(gUnitPick, 0);
  }
  {
    const int32_t u = Unit(tank, 160, 100);
    Select(u);
    ClickButton(1);
    Frame();
    Idle();
    Frame();
    EXPECT_EQ(gTargetPickMode, 1);
    EXPECT_EQ(gPendingCommand, PENDING_TARGET_PICK);
  }
  {
    gTargetPickMode = 0;
    gPendingCommand = 0;
    const int32_t u = Unit(tank, 180, 100);
    Select(u);
    ClickButton(0);
    Frame();
    Idle();
    Frame();
    EXPECT_EQ(gCameraMode, 1);
    EXPECT_EQ(gCameraTargetObject, u);
  }
  {
    const int32_t u = Unit(tank, 200, 100);
    Select(u);
    ClickButton(2);
    Frame();
    const int32_t route = gWaypointListWriteIndex + 1;
    MapClick(800, 900);
    Frame();
    ASSERT_NE(OrderOf(u), nullptr);
    EXPECT_EQ(OrderOf(u)->orderCode, ORDER_PATROL);
    EXPECT_EQ(OrderOf(u)->x, route);
    EXPECT_EQ(GetWaypointList(route)->words[0], 800);
  }
}

// The buttons of the other rows: each shown button, clicked, then completed
// by a map click (or a unit pick), gives its own order.
TEST_F(Panels, TheButtonsOfTheOtherLayoutsIssueTheirOrders) {
  struct Case {
    const char* what;
    int32_t command, state;  // the unit's primary command and state byte
    int32_t row, button;     // the layout row chosen and the shown button clicked
    int32_t slot;
    bool pick;               // completed by a unit pick instead of a map click
    int32_t order, x;        // the order given and its x (-1: the unit's home)
  };
  const Case cases[] = {
      {"Drop", 12, 0, 1, 3, SLOT_BUILD, false, ORDER_BUILD, 700},
      {"Sabotage", ROLE_RECON, 0, 17, 4, SLOT_SPECIAL, false, ORDER_RECON, 700},
      // A supply unit's recon, protect and return orders go into its list as
      // its supply run, at the point, the unit picked or its home.
      {"Supply Location", ROLE_SUPPLY, 0, 14, 2, SLOT_SPECIAL, false, ORDER_SUPPLY_ROLE, 700},
      {"Supply A Unit", ROLE_SUPPLY, 0, 14, 3, SLOT_PROTECT, true, ORDER_SUPPLY_ROLE, 600},
      {"Move/Base of a supply unit", ROLE_SUPPLY, 0, 14, 1, SLOT_MOVE, false, ORDER_MOVE, 700},
      {"Quit Supply", ROLE_SUPPLY, 2, 15, 1, SLOT_RETURN, false, ORDER_SUPPLY_ROLE, -1},
  };
  const int32_t friendOf = Unit(tank, 600, 600);
  float y = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t u = Unit(tank, 100, y += 30);
    gObjects[u].primaryCommand = c.command;
    gObjects[u].transportState = static_cast<uint8_t>(c.state);
    gObjects[u].homeX = 40;
    gObjects[u].homeY = 50;
    ASSERT_EQ(ChooseCommandLayout(u), c.row);
    Select(u);
    gPendingCommand = 0;
    gLastPanelCommand = -1;
    ClickButton(c.button);
    Frame();
    EXPECT_EQ(gPendingCommand, c.slot);
    Idle();
    Frame();
    if (c.pick) {
      EXPECT_EQ(gUnitPick, 1);
      gUnitPick = friendOf + 1;
      Frame();
    } else if (c.slot != SLOT_RETURN) {
      EXPECT_EQ(OrderOf(u), nullptr) << "waits for the map click";
      MapClick(700, 800);
      Frame();
    }
    ASSERT_NE(OrderOf(u), nullptr);
    EXPECT_EQ(OrderOf(u)->orderCode, c.order);
    EXPECT_EQ(OrderOf(u)->x, c.x < 0 ? 40 : c.x);
    EXPECT_EQ(gPendingCommand, 0);
    if (c.command == ROLE_SUPPLY && c.slot == SLOT_MOVE) {
      EXPECT_EQ(gObjects[u].homeX, 700) << "a new home";
    }
    gSelectedObject = -1;
    gObjects[u].selectionMark = 0;
  }
}

TEST_F(Panels, HotkeysArmTheSameSlotsAsTheButtons) {
  const int32_t u = Unit(tank, 100, 100);
  Select(u);
  struct Case {
    int32_t key, slot;
  };
  for (const Case& c : {Case{'M', SLOT_MOVE}, Case{'P', SLOT_PATROL}, Case{'R', SLOT_RETURN}, Case{'F', SLOT_TRACK},
                        Case{'O', SLOT_PROTECT}, Case{'A', SLOT_ATTACK}}) {
    gPendingCommand = 0;
    Idle();
    CheckCommandHotkeys(kCommandLayouts[0]);
    EXPECT_EQ(gPendingCommand, 0);
    Press(c.key);
    CheckCommandHotkeys(kCommandLayouts[0]);
    EXPECT_EQ(gPendingCommand, c.slot) << static_cast<char>(c.key);
  }
  // M then a map click: the same move as the button gives.
  gPendingCommand = 0;
  Press('M');
  Frame();
  MapClick(300, 320);
  Frame();
  ASSERT_NE(OrderOf(u), nullptr);
  EXPECT_EQ(OrderOf(u)->orderCode, ORDER_MOVE);
  // The keys of the other rows' buttons: D drops, S sabotages, Space quits supply.
  struct RowKey {
    int32_t row, key, slot;
  };
  for (const RowKey& k : {RowKey{1, 'D', SLOT_BUILD}, RowKey{17, 'S', SLOT_SPECIAL}, RowKey{15, VK_SPACE, SLOT_RETURN},
                          RowKey{27, 'S', SLOT_SPECIAL}}) {
    gPendingCommand = 0;
    Press(k.key);
    CheckCommandHotkeys(kCommandLayouts[k.row]);
    EXPECT_EQ(gPendingCommand, k.slot) << "row " << k.row;
  }
  // Space picks the later of two blank-key slots; Ctrl turns the hotkeys off.
  gPendingCommand = 0;
  Press(VK_SPACE);
  CheckCommandHotkeys(kCommandLayouts[14]);
  EXPECT_EQ(gPendingCommand, SLOT_PROTECT);
  gPendingCommand = 0;
  Key(VK_CONTROL, true);
  Press('M');
  CheckCommandHotkeys(kCommandLayouts[0]);
  EXPECT_EQ(gPendingCommand, 0);
  Key(VK_CONTROL, false);
}

TEST_F(Panels, TheLayoutRowFollowsWhatTheUnitIsAndCarries) {
  const int32_t mine = AddResource("Mine", "BARRIER");
  const int32_t shell = AddResource("Shell", "PROJECTILE");
  struct Case {
    const char* what;
    int32_t command;
    int32_t weapon0, weapon1;
    int32_t passengers, home, state;
    int32_t row;
  };
  const Case cases[] = {
      {"plain tank", 1, 0, 0, 0, 0, 0, 0},
      {"a mine layer", 12, mine, 0, 0, 0, 0, 1},
      {"a mine layer with a gun", 12, mine, shell, 0, 0, 0, 25},
      {"recon", ROLE_RECON, 0, 0, 0, 0, 0, 17},
      {"fire support", 30, 0, 0, 0, 0, 0, 24},
      {"silo", 19, 0, 0, 0, 0, 0, 23},
      {"empty pickup", ROLE_PICKUP, 0, 0, 0, 0, 0, 2},
      {"armed empty pickup", ROLE_PICKUP, shell, 0, 0, 0, 0, 5},
      {"loaded pickup", ROLE_PICKUP, 0, 0, 3, 0, 0, 4},
      {"armed loaded pickup", ROLE_PICKUP, shell, 0, 3, 0, 0, 7},
      {"overloaded pickup", ROLE_PICKUP, 0, 0, 9, 0, 0, 3},
      {"empty helicopter pickup", ROLE_PICKUP, 0, 0, 0, 1, 0, 8},
      {"armed loaded helicopter", ROLE_PICKUP, shell, 0, 2, 1, 0, 13},
      {"dropper", 12, 0, 0, 0, 0, 0, 1},
      {"mover", ORDER_MOVE, 0, 0, 0, 0, 0, 22},
      {"supply", ROLE_SUPPLY, 0, 0, 0, 0, 0, 14},
      {"supply at work", ROLE_SUPPLY, 0, 0, 0, 0, 2, 15},
      {"unloading", 1, 0, 0, 0, 0, 4, 16},
  };
  for (const Case& c : cases) {
    const int32_t u = Unit(tank, 100, 100);
    ObjectRecord& o = gObjects[u];
    o.primaryCommand = c.command;
    o.slotWeapon[0] = c.weapon0;
    o.slotWeapon[1] = c.weapon1;
    o.passengerCount = static_cast<uint8_t>(c.passengers);
    o.homeBehaviour = static_cast<uint8_t>(c.home);
    o.transportState = static_cast<uint8_t>(c.state);
    EXPECT_EQ(ChooseCommandLayout(u), c.row) << c.what;
  }
  // Builders: mobile or not, and whether the selected item is delivered.
  Entry(0, "Tank", tank, BUILD_MODE_SPAWNED, 10);
  Entry(0, "Bunker", bunker, BUILD_MODE_BUILD, 10);
  const int32_t b = Unit(engineer, 100, 100);
  EXPECT_EQ(ChooseCommandLayout(b), 20);
  gObjects[b].buildMenuItem = 1;
  EXPECT_EQ(ChooseCommandLayout(b), 18);
  gObjects[b].maxSpeed = 0.0f;
  EXPECT_EQ(ChooseCommandLayout(b), 19);
  gObjects[b].buildMenuItem = 99;  // from a save: clamped to the last item
  EXPECT_EQ(ChooseCommandLayout(b), 19);
}

TEST_F(Panels, ShiftRearmsOnlyCommandsThatWaitForMoreClicks) {
  const int32_t u = Unit(tank, 100, 100);
  Select(u);
  struct Case {
    int32_t pending, last;
    bool rearmed;
  };
  const Case cases[] = {{0, SLOT_ATTACK, true},  {0, SLOT_SPECIAL, true}, {0, SLOT_BUILD, true},
                        {0, SLOT_MOVE, false},   {0, SLOT_PATROL, false}, {0, SLOT_TRACK, false},
                        {0, -1, false},          {SLOT_MOVE, SLOT_ATTACK, false}};
  Key(VK_SHIFT, true);
  for (const Case& c : cases) {
    Idle();
    gPendingCommand = c.pending;
    gLastPanelCommand = c.last;
    gTargetPickMode = 0;
    UpdateCommandPanel(0);
    const bool rearmed = gLastPanelCommand == c.last && c.pending == 0 ? gPendingCommand != 0 : gPendingCommand == c.last && c.pending != c.last;
    EXPECT_EQ(rearmed, c.rearmed) << c.pending << " " << c.last;
    gPendingCommand = 0;
  }
  Key(VK_SHIFT, false);
}

TEST_F(Panels, APatrolRouteCollectsPointsWhilePIsHeld) {
  const int32_t u = Unit(tank, 100, 100);
  Select(u);
  Key('P', true);
  gPendingCommand = SLOT_PATROL;
  for (int32_t k = 0; k < 20 && gPendingCommand == SLOT_PATROL; ++k) {
    MapClick(200 + 40 * k, 300);
    UpdateCommandPanel(0);
  }
  Key('P', false);
  ASSERT_NE(OrderOf(u), nullptr);
  const WaypointList* route = GetWaypointList(OrderOf(u)->x);
  ASSERT_NE(route, nullptr);
  // 16 clicks end the route even with P held; the closing point is dropped.
  EXPECT_EQ(route->words[2 * 14], 200 + 40 * 14);
  EXPECT_EQ(route->words[2 * 15], 0);
  // A single click keeps its only point.
  const int32_t v = Unit(tank, 140, 100);
  Select(v);
  gPendingCommand = SLOT_PATROL;
  MapClick(640, 480);
  UpdateCommandPanel(0);
  ASSERT_NE(OrderOf(v), nullptr);
  EXPECT_EQ(GetWaypointList(OrderOf(v)->x)->words[0], 640);
  EXPECT_EQ(GetWaypointList(OrderOf(v)->x)->words[1], 480);
}

TEST_F(Panels, ABuilderPlacesOnAClearSiteAndIsRefusedOnABlockedOne) {
  Entry(0, "Bunker", bunker, BUILD_MODE_BUILD, 100);
  const int32_t b = Unit(engineer, 200, 200);
  Select(b);
  // Ordered from the deploy panel: the item arms slot 9 of the command panel.
  OrderDeployItem(b, gBuildLists[0].firstEntry, 0);
  EXPECT_EQ(gPendingCommand, SLOT_BUILD);
  // A tank stands on the first site: refused, and slot 9 stays armed.
  const int32_t blocker = Place(tank, 1000, 1000);
  const float box[4] = {990, 990, 1010, 1010};
  std::memcpy(gObjects[blocker].bounds, box, sizeof box);
  MapClick(1000, 1000);
  UpdateCommandPanel(0);
  EXPECT_EQ(gPlacementState, PLACEMENT_REFUSED);
  EXPECT_EQ(OrderOf(b), nullptr);
  EXPECT_EQ(gPendingCommand, SLOT_BUILD);
  // Open ground: the build order at the point.
  MapClick(1600, 1600);
  UpdateCommandPanel(0);
  EXPECT_EQ(gPlacementState, PLACEMENT_ALLOWED);
  ASSERT_NE(OrderOf(b), nullptr);
  EXPECT_EQ(OrderOf(b)->orderCode, ORDER_BUILD);
  EXPECT_EQ(OrderOf(b)->x, 1600);
  EXPECT_EQ(gBuildOrderGiven, 1);
  EXPECT_EQ(gPendingCommand, 0);
  // Off the map nothing is placed either.
  EXPECT_EQ(CanPlaceSelectedBuilding(b, -400, 100, 32, 0), 0);
}

TEST_F(Panels, AReplaceWithNothingUnderThePointerOrdersNothing) {
  Entry(0, "Bunker", bunker, BUILD_MODE_REPLACE, 100);
  const int32_t b = Unit(engineer, 200, 200);
  Select(b);
  gPendingCommand = SLOT_BUILD;
  MapClick(2000, 2000);
  UpdateCommandPanel(0);
  EXPECT_EQ(gPlacementState, PLACEMENT_REPLACE);
  EXPECT_EQ(OrderOf(b), nullptr);
}

TEST_F(Panels, ABuilderThatCanNoLongerPayIsDeselectedTheNextFrame) {
  Entry(0, "Bunker", bunker, BUILD_MODE_BUILD, 100);
  const int32_t b = Unit(engineer, 200, 200);
  Select(b);
  gPendingCommand = SLOT_BUILD;
  gSideSupply[0] = 50;
  Idle();
  // The pending command becomes -1 (drop the selection), which the same
  // pass of the panel then carries out.
  UpdateCommandPanel(0);
  EXPECT_EQ(gSelectedObject, -1);
  EXPECT_EQ(gPendingCommand, 0);
  EXPECT_EQ(gLastPanelCommand, PENDING_DESELECT);
}

TEST_F(Panels, TheGroundFlatnessDiamond) {
  std::vector<int8_t> heights(static_cast<size_t>(gMapWidth) * HEIGHTS_PER_CELL * gMapHeight * HEIGHTS_PER_CELL, 0);
  int8_t* saved = gHeightGrid;
  gHeightGrid = heights.data();
  const int32_t across = static_cast<int32_t>(gMapWidth * HEIGHTS_PER_CELL);
  // A ridge 40 high one height cell north of (320, 320): cells of y 288..303.
  for (int32_t cx = 0; cx < across; ++cx) heights[static_cast<size_t>(9) * across + cx] = 40;
  struct Case {
    int32_t size;
    int32_t want;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{16, 1}, Case{30, 0}, Case{60, 0}})
    EXPECT_EQ(IsGroundFlatForBuilding(320, 320, c.size), c.want) << c.size;
  // Size 1 looks at the two cells left of and at the point on the row above:
  // a raised point (320, 336) differs from (319, 335); size 0 looks at nothing.
  heights[static_cast<size_t>(11) * across + 10] = 40;
  EXPECT_EQ(IsGroundFlatForBuilding(320, 336, 1), 0);
  EXPECT_EQ(IsGroundFlatForBuilding(320, 336, 0), 1);
  gHeightGrid = saved;
}

TEST_F(Panels, CapsAndRequirementsGreyOutDeployItems) {
  const int32_t airfield = AddResource("Airfield", "BUILDING");
  const int32_t capped = Entry(1, "Tank", tank, BUILD_MODE_SPAWNED, 100, {{-2, tank}});
  const int32_t needs = Entry(1, "Gunship", tank, BUILD_MODE_SPAWNED, 100, {{0, airfield}});
  const int32_t f = Unit(factoryType, 500, 500);
  Select(f);
  UpdateProductionAvailability(f);
  EXPECT_EQ(IsProductionItemAvailable(capped), 1);
  EXPECT_EQ(gRemainingBuildCount, 2);
  EXPECT_EQ(IsProductionItemAvailable(needs), 0);
  Unit(tank, 700, 700);
  Unit(tank, 720, 700);
  UpdateProductionAvailability(f);
  EXPECT_EQ(IsProductionItemAvailable(capped), 0);
  Unit(airfield, 900, 900);
  UpdateProductionAvailability(f);
  EXPECT_EQ(IsProductionItemAvailable(needs), 1);
  // A class switched off greys the item whatever its requirements say.
  gGameOptions[0].value = 0;
  UpdateProductionAvailability(f);
  EXPECT_EQ(IsProductionItemAvailable(needs), 0);
  // As drawn: the capped item darkened by 12 on each channel, the one the
  // side cannot pay for by (10, 8, 10), the one that can be ordered as it is.
  gGameOptions[0].value = 1;
  Entry(1, "Heavy", tank, BUILD_MODE_SPAWNED, 5000);
  std::fill(gPixels.begin(), gPixels.end(), static_cast<uint16_t>(16 << 10 | 16 << 5 | 16));
  ImageRecord screen{gPixels.data(), 800, 600, 0, 0, 0, 0};
  SetRenderTargetToImage(&screen);
  SetClipRect(0, 0, 800, 600);
  Idle();
  UpdateDeployPanel(1);
  FollowBackBuffer();
  struct Box {
    int32_t position;
    int32_t r, g, b;
  };
  for (const Box& box : {Box{0, 4, 4, 4}, Box{1, 16, 16, 16}, Box{2, 6, 8, 6}}) {
    const int32_t bx = -156 + 169 + 52 * box.position, by = 491;
    const uint16_t p = gPixels[static_cast<size_t>(by + 2) * 800 + static_cast<size_t>(bx + 46)];
    EXPECT_EQ((p >> 10) & 31, box.r) << "item " << box.position;
    EXPECT_EQ((p >> 5) & 31, box.g) << "item " << box.position;
    EXPECT_EQ(p & 31, box.b) << "item " << box.position;
  }
}

TEST_F(Panels, AClickOnADeployItemOrdersItsDelivery) {
  Entry(1, "Tank", tank, BUILD_MODE_SPAWNED, 150);
  Entry(1, "Jeep", tank, BUILD_MODE_T_SPAWNED, 60);
  const int32_t f = Unit(factoryType, 500, 500);
  Select(f);
  // The second box: (X + 169 + 52, Y + 491).
  Mouse(-156 + 169 + 52 + 20, 491 + 20, MOUSE_LEFT);
  UpdateDeployPanel(0);
  ASSERT_EQ(PendingDeliveries(), 1);
  EXPECT_EQ(NewestDelivery().producerId, gObjects[f].uniqueId);
  EXPECT_EQ(NewestDelivery().item, tank);
  EXPECT_EQ(NewestDelivery().cost, 60);
  EXPECT_EQ(NewestDelivery().mode, 1);
  EXPECT_EQ(gSideSupply[0], 1000 - 60);
  EXPECT_EQ(gObjects[f].buildMenuItem, 1);
  // Too dear: a unit item is not ordered, even with Shift.
  gSideSupply[0] = 10;
  Key(VK_SHIFT, true);
  UpdateDeployPanel(0);
  Key(VK_SHIFT, false);
  EXPECT_EQ(PendingDeliveries(), 1);
  // Seven deliveries on their way block the grid.
  gSideSupply[0] = 1000;
  for (int32_t k = 0; k < DEPLOY_QUEUE_LIMIT; ++k) {
    gDeliveries[k].item = tank;
    gDeliveries[k].producerId = gDeliveries[k].producerKey = gObjects[f].uniqueId;
    gDeliveries[k].side = SIDE_LOCAL;
    gDeliveries[k].remaining = 100 + k;
    gDeliveries[k].delay = 100;
  }
  UpdateDeployPanel(0);
  EXPECT_EQ(PendingDeliveries(), DEPLOY_QUEUE_LIMIT);
}

TEST_F(Panels, AltAndALetterOrderAnItemOutOfView) {
  for (int32_t k = 0; k < 12; ++k) Entry(1, "Tank", tank, BUILD_MODE_SPAWNED, 10);
  const int32_t f = Unit(factoryType, 500, 500);
  Select(f);
  Idle();
  UpdateDeployPanel(0);
  gDeployScroll = 5;
  Key(VK_MENU, true);
  Press('T');  // the fifth item
  UpdateDeployPanel(0);
  Key(VK_MENU, false);
  EXPECT_EQ(PendingDeliveries(), 1);
  EXPECT_EQ(gObjects[f].buildMenuItem, 4);
  EXPECT_EQ(gDeployScroll, 0);
  // The down arrow steps by five while the step stays inside the list.
  Idle();
  Mouse(-156 + 432 + 5, 559 + 5, MOUSE_LEFT);
  UpdateDeployPanel(0);
  EXPECT_EQ(gDeployScroll, 5);
  UpdateDeployPanel(0);
  EXPECT_EQ(gDeployScroll, 10);
  UpdateDeployPanel(0);
  EXPECT_EQ(gDeployScroll, 10);
}

TEST_F(Panels, CancellingADeliveryBringsTheLaterOnesForward) {
  const int32_t f = Unit(factoryType, 500, 500);
  const uint32_t id = gObjects[f].uniqueId;
  const int32_t times[3] = {300, 150, 450};
  for (int32_t k = 0; k < 3; ++k) {
    gDeliveries[k].item = tank;
    gDeliveries[k].producerId = gDeliveries[k].producerKey = id;
    gDeliveries[k].side = SIDE_LOCAL;
    gDeliveries[k].remaining = times[k];
    gDeliveries[k].delay = 150;
    gDeliveries[k].cost = 40;
  }
  ASSERT_EQ(ListProducerDeliveries(f), 3);
  EXPECT_EQ(gProducerDeliveries[0], 1);  // soonest first
  EXPECT_EQ(gProducerDeliveries[2], 2);
  gSideSupply[0] = 100;
  CancelDelivery(gProducerDeliveries[0]);
  EXPECT_EQ(gSideSupply[0], 140);
  EXPECT_EQ(gDeliveries[1].item, 0);
  EXPECT_EQ(gDeliveries[0].remaining, 150);
  EXPECT_EQ(gDeliveries[2].remaining, 300);
  EXPECT_EQ(ListProducerDeliveries(f), 2);
}

TEST_F(Panels, ATaskForceIsNamedAndCommandedAsAGroup) {
  const int32_t a = Unit(tank, 100, 100), b = Unit(tank, 160, 100);
  gObjects[a].selectionMark = gObjects[b].selectionMark = MARK_SELECTED;
  gMultiSelection = MARK_SELECTED;
  gCurrentTaskForce = 2;
  EXPECT_STREQ(TaskForceName(gCurrentTaskForce), "Bravo.");
  ClickButton(3);  // Move/Base
  Frame();
  EXPECT_EQ(gPendingCommand, SLOT_MOVE);
  EXPECT_EQ(gLastPanelCommand, -1);  // the group panel never writes it
  MapClick(1200, 1200);
  Frame();
  ASSERT_NE(OrderOf(a), nullptr);
  ASSERT_NE(OrderOf(b), nullptr);
  EXPECT_EQ(OrderOf(a)->orderCode, ORDER_MOVE);
  EXPECT_EQ(OrderOf(b)->orderCode, ORDER_MOVE);
  EXPECT_EQ(gPendingCommand, 0);
  // Track follows the first marked unit in slot order.
  gPendingCommand = SLOT_TRACK;
  Idle();
  Frame();
  EXPECT_EQ(gCameraTargetObject, a);
  // With one unit selected the group panel does nothing.
  gSelectedObject = a;
  gPendingCommand = SLOT_RETURN;
  UpdateTaskForcePanel(0);
  EXPECT_EQ(gPendingCommand, SLOT_RETURN);
}

TEST_F(Panels, AStoredRouteIsReused) {
  gWaypoints[0] = {100, 100};
  gWaypoints[1] = {110, 105};  // within 16 of the first: merged
  gWaypoints[2] = {400, 100};
  gWaypointCount = 3;
  const int32_t first = StoreWaypointList();
  const WaypointList* l = GetWaypointList(first);
  EXPECT_EQ(l->words[2], 400);
  EXPECT_EQ(l->words[4], 0);
  EXPECT_EQ(gWaypointCount, 0);
  // The same route arriving with an order is not stored again.
  int32_t route[WAYPOINT_LIST_WORDS] = {100, 100, 400, 100};
  EXPECT_EQ(InternWaypointList(route), first);
  // Equal in the first eight points but parting later: a route of its own.
  for (int32_t k = 0; k < 16; ++k) {
    route[2 * k] = 100 + 30 * k;
    route[2 * k + 1] = 100;
  }
  const int32_t a = InternWaypointList(route);
  route[31] = 900;
  const int32_t b = InternWaypointList(route);
  EXPECT_NE(a, b);
  // A patrol order names a stored route that the next unit can use again.
  const int32_t u = Unit(tank, 100, 100);
  Select(u);
  gPendingCommand = SLOT_PATROL;
  MapClick(2000, 2000);
  UpdateCommandPanel(0);
  const int32_t named = OrderOf(u)->x;
  EXPECT_EQ(GetWaypointList(named)->words[0], 2000);
  int32_t again[WAYPOINT_LIST_WORDS] = {2000, 2000};
  EXPECT_EQ(InternWaypointList(again), named);
  // A count from a save beyond 16 stores 16 points and no more.
  gWaypointCount = 400;
  StoreWaypointList();
  EXPECT_EQ(gWaypointCount, 0);
  // The ring wraps: the last slot is named 1024 and the next goes to slot 0.
  gWaypointListWriteIndex = WAYPOINT_LIST_SLOTS - 1;
  EXPECT_EQ(StoreWaypointList(), WAYPOINT_LIST_SLOTS);
  EXPECT_EQ(StoreWaypointList(), 1);
}

TEST_F(Panels, TheResourceListSortAndItsClicks) {
  // A package member of resource 5 followed by a plain object of resource 1
  // ends with the plain object first.
  const int32_t r1 = tank;  // the lower resource index
  const int32_t member = Unit(engineer, 100, 100);
  gObjects[member].packageIndex = 5;
  const int32_t plain = Unit(r1, 120, 100);
  int32_t list[2] = {member, plain};
  SortResourceList(list, 2);
  EXPECT_EQ(list[0], plain);
  EXPECT_EQ(list[1], member);
  // Ctrl + click joins a unit of command 1 to the group, not a builder.
  gSelectionCycleType = RESOURCE_LAND;
  const int32_t fighter = Unit(tank, 300, 300);
  const int32_t builder = Unit(engineer, 320, 300);
  Key(VK_CONTROL, true);
  DrawResourceListPanel(0);
  std::vector<int32_t> shown(gResourceList, gResourceList + gResourceListCount);
  auto clickEntry = [&](int32_t obj) {
    DrawResourceListPanel(0);
    for (int32_t e = 0; e < gResourceListCount; ++e)
      if (gResourceList[e] == obj) {
        Mouse(-156 + 507 + (e / 3) * 36 + 10, 484 + (e % 3) * 30 + 10, MOUSE_LEFT);
        DrawResourceListPanel(0);
        Idle();
      }
  };
  clickEntry(fighter);
  EXPECT_GT(gObjects[fighter].selectionMark, 0);
  clickEntry(builder);
  EXPECT_LE(gObjects[builder].selectionMark, 0);
  Key(VK_CONTROL, false);
}

TEST_F(Panels, TitlesSplitAndKillRanks) {
  struct Split {
    const char* name;
    const char* want;
  };
  for (const Split& s : {Split{"ReconGroup", "Recon\nGroup"}, Split{"Heavy_Armor-Unit", "Heavy\nArmor\nUnit"},
                         Split{"M1 Tank", "M1\nTank"}, Split{"ABC", "ABC"}, Split{" ", ""}}) {
    char out[64];
    SplitTitle(s.name, out, sizeof out);
    EXPECT_STREQ(out, s.want) << s.name;
  }
  struct Rank {
    int16_t kills, vehicles;
    int32_t rank;
  };
  for (const Rank& r : {Rank{1, 0, 0}, Rank{8, 0, 1}, Rank{10, 6, 2}, Rank{100, 100, 2}, Rank{4, -30000, 0}})
    EXPECT_EQ(KillRank(r.kills, r.vehicles), r.rank);
  EXPECT_STREQ(KillRankName(KillRank(16, 0)), "Warrior.");
}

TEST_F(Panels, FindGroundUnitAtAnswersZeroForNone) {
  const int32_t u = Unit(tank, 500, 500);
  EXPECT_EQ(FindGroundUnitAt(520, 480, -1), u);
  EXPECT_EQ(FindGroundUnitAt(520, 480, u), 0);
  EXPECT_EQ(FindGroundUnitAt(540, 500, -1), 0);
}

TEST_F(Panels, TheOptionsPanelTogglesRowsOnlyForTheHostOrAlone) {
  LoadOptionsPanelImages(300, 200);
  // Row 1 ("Air Resources.") lies at y 100 - 0 + 4 + 18 .. + 15.
  Mouse(150, 100 + 4 + 18 + 6, MOUSE_LEFT);
  gNetMode = 2;  // a client
  EXPECT_EQ(DrawGameOptionsPanel(100, 100), 0);
  EXPECT_EQ(gGameOptions[1].value, 1);
  gNetMode = 0;
  EXPECT_EQ(DrawGameOptionsPanel(100, 100), 1);
  EXPECT_EQ(gGameOptions[1].value, 0);
  // The payload slider stores 0..4 from its 100 pixels.
  Mouse(100 + 99, 100 + 200 + 10, 0, MOUSE_LEFT);
  DrawGameOptionsPanel(100, 100);
  EXPECT_EQ(gSupplyAmountOption, 4);
  Mouse(100 + 2, 100 + 200 + 10, 0, MOUSE_LEFT);
  DrawGameOptionsPanel(100, 100);
  EXPECT_EQ(gSupplyAmountOption, 0);
  FreeOptionsPanelImages();
}

// A left click in the mini-map window is completed by the real panels: the
// command panel for one unit, the task-force panel for a group.
TEST_F(Panels, AMiniMapClickOrdersTheSelectionThroughThePanels) {
  gMiniMapShown = 1;
  gMiniMapPlace = 0;
  gMiniMapDragging = 0;
  FreeMiniMap();
  SetMiniMapPosition(100, 400);
  float zoom = 1.0f, step = 0.0f;
  int32_t cameraX = 0, cameraY = 0;
  ResetMiniMapZoom(&zoom);
  auto input = [&] { RunMiniMapWindow(-1, &zoom, &cameraX, &cameraY, &step); };
  input();  // the first use renders the picture: 128 x 128 for the 10 x 10 cells
  const int32_t x = gMiniMapX, y = gMiniMapY;
  const int32_t u = Unit(tank, 500, 500);
  Select(u);
  Mouse(x + 64, y + 32, MOUSE_LEFT);
  input();
  ASSERT_NE(OrderOf(u), nullptr);
  EXPECT_EQ(OrderOf(u)->orderCode, ORDER_MOVE);
  EXPECT_EQ(OrderOf(u)->x, 1600);
  EXPECT_EQ(OrderOf(u)->y, 800);
  EXPECT_EQ(gPendingCommand, 0);
  // A group: each member moves into its place of the formation around the point.
  gSelectedObject = -1;
  gObjects[u].selectionMark = 0;
  int32_t group[2];
  for (int32_t i = 0; i < 2; ++i) {
    group[i] = Unit(tank, 700.0f + 40.0f * static_cast<float>(i), 700);
    gObjects[group[i]].selectionMark = MARK_SELECTED;
  }
  gMultiSelection = MARK_SELECTED;
  Idle();
  Mouse(x + 32, y + 96, MOUSE_LEFT);
  input();
  for (int32_t g : group) {
    ASSERT_NE(OrderOf(g), nullptr) << g;
    EXPECT_EQ(OrderOf(g)->orderCode, ORDER_MOVE) << g;
    EXPECT_NEAR(OrderOf(g)->x, 800, 300) << g;
    EXPECT_NEAR(OrderOf(g)->y, 2400, 300) << g;
  }
  EXPECT_EQ(gPendingCommand, 0);
  FreeMiniMap();
  SetMiniMapPosition(10, -1);
}

TEST_F(Panels, TheListSortIsExactlyTheTwoBubbleSorts) {
  // The passes written out as the list has always shown them.
  auto bubble = [](std::vector<int32_t> v) {
    const int32_t n = static_cast<int32_t>(v.size());
    for (int32_t k = 1; k < n; ++k)
      for (int32_t j = 1; j <= n - k; ++j)
        if (static_cast<uint32_t>(gObjects[v[j - 1]].packageIndex) < static_cast<uint32_t>(gObjects[v[j]].packageIndex))
          std::swap(v[j], v[j - 1]);
    for (int32_t k = 1; k < n; ++k)
      for (int32_t j = 1; j <= n - k; ++j)
        if (gObjects[v[j]].packageIndex < 3 && gObjects[v[j]].resourceIndex < gObjects[v[j - 1]].resourceIndex)
          std::swap(v[j], v[j - 1]);
    return v;
  };
  const int32_t types[3] = {tank, engineer, factoryType};
  // Package members among plain objects, and plain objects alone (a list
  // with no package member takes a path of its own).
  const int32_t packageSets[2][5] = {{0, 1, 3, 5, -1}, {0, 1, 2, 0, -1}};
  uint32_t x = 12345;
  std::vector<int32_t> units;
  for (int32_t i = 0; i < 60; ++i) {
    x = x * 214013u + 2531011u;
    units.push_back(Unit(types[(x >> 16) % 3], 100, 100));
  }
  for (const auto& packages : packageSets) {
    for (int32_t u : units) {
      x = x * 214013u + 2531011u;
      gObjects[u].packageIndex = packages[(x >> 20) % 5];
    }
    for (int32_t round = 0; round < 20; ++round) {
      std::vector<int32_t> v(units.begin(), units.begin() + 3 * round);
      for (size_t k = 0; k < v.size(); ++k) std::swap(v[k], v[(k * 7 + round) % v.size()]);
      std::vector<int32_t> ours = v;
      SortResourceList(ours.data(), static_cast<int32_t>(ours.size()));
      EXPECT_EQ(ours, bubble(v)) << packages[2] << " " << round;
    }
  }
}

}  // namespace
