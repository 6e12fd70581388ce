#include <gtest/gtest.h>

#include <cstring>

#include "net/net_services.h"
#include "os/os_events.h"
#include "platform/input.h"
#include "render/view_transform.h"
#include "shell/mission/camera_keys.h"
#include "shell/shell_globals.h"
#include "world/map/map_store.h"
#include "world/orders/selection.h"
#include "world_fixture.h"

namespace {

class CameraKeysTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    OsResetEventsForTest();
    ClearInputState();
    OsSetFocusForTest(1);
    gAppActive = 1;
    gChatLineOpen = 0;
    gSelectedObject = -1;
    gMultiSelection = 0;
    gTargetPickMode = 0;
    gUnitPick = 0;
    gSelectionListShown = 0;
    gSelectionCycleType = 0;
    gCurrentTaskForce = 0;
    gCameraMode = 0;
    gCameraTargetObject = -1;
    gCameraGlanceFrames = 0;
    gFollowObjectId = 0;
    gCameraZoom = 1.0f;
    gZoomTarget = 1.0f;
    gPanelOffsetX = gPanelOffsetY = 0;
    gMapViewWidth = 800;
    gMapViewHeight = 582;
    SetMapSize(20, 10);  // 6400 x 3200 world units
    tank = AddResource("Tank", "LAND");
    depot = AddResource("Depot", "BUILDING");
  }
  void TearDown() override {
    SetCtrl(false);
    OsResetEventsForTest();
    ClearInputState();
    OsSetFocusForTest(-1);
    SetMapSize(0, 0);
    gSelectedObject = -1;
    gFollowObjectId = 0;
    gCameraMode = 0;
    gCameraZoom = 1.0f;
    gZoomTarget = 1.0f;
  }
  static void SetCtrl(bool down) {
    OsPostEvent(OsEvent{down ? OS_EVENT_KEY_DOWN : OS_EVENT_KEY_UP, VK_CONTROL, 0, 0, 0, 0});
    DispatchMessages();
  }
  static void Press(int32_t key) { gKeyPressed[key] = 1; }
  int32_t Unit(float x = 1000, float y = 1000) { return AddObject({tank, x, y}); }

  int32_t tank = 0, depot = 0;
};

TEST_F(CameraKeysTest, TheClampKeepsTheViewInsideTheMapUsingTheEntryValues) {
  struct Case {
    float zoom;
    int32_t mapW, mapH;  // cells
    int32_t x, y, wantX, wantY;
  };
  // Half view 400 x 291 world units at zoom 1, 800 x 582 at zoom 0.5.
  const Case cases[] = {
      {1.0f, 20, 10, 100, 1000, 400, 1000},     // left edge: x 100 goes to 400
      {1.0f, 20, 10, 1000, 100, 1000, 291},     // top edge
      {1.0f, 20, 10, 6300, 1000, 6000, 1000},   // right edge: 6400 - 400
      {1.0f, 20, 10, 1000, 3100, 1000, 2909},   // bottom edge: 3200 - 291
      {1.0f, 20, 10, 6000, 2909, 6000, 2909},   // touching the far edges is moved by 0
      {0.5f, 20, 10, 100, 100, 800, 582},
      // A map narrower than the view: both tests fire on the entry value.
      // 640 x 320 under an 800 x 582 view, x 300 y 100: +100 then -60; +191 then -71.
      {1.0f, 2, 1, 300, 100, 340, 220},
  };
  for (const Case& c : cases) {
    SetMapSize(static_cast<uint32_t>(c.mapW), static_cast<uint32_t>(c.mapH));
    int32_t x = c.x, y = c.y;
    ClampCameraToMap(&x, &y, c.zoom);
    EXPECT_EQ(x, c.wantX) << c.x << "," << c.y << " zoom " << c.zoom << " map " << c.mapW;
    EXPECT_EQ(y, c.wantY) << c.x << "," << c.y << " zoom " << c.zoom << " map " << c.mapW;
  }
  int32_t x = 5, y = 5;
  ClampCameraToMap(&x, &y, 0.0f);  // a zoom a script set to 0 leaves the camera alone
  EXPECT_EQ(x, 5);
}

TEST_F(CameraKeysTest, ModeThreeZoomsOutToSeeASixtyCellMapThenFollows) {
  SetMapSize(60, 60);
  const int32_t u = Unit(2000, 2000);
  gObjects[u].selectionMark = 1;
  gSelectedObject = u;
  gCameraTargetObject = u;
  gCameraMode = 3;
  int32_t x = 0, y = 0;
  FollowSelectedUnit(&x, &y);
  EXPECT_FLOAT_EQ(gZoomTarget, 0.125f);  // 2400 / 19200
  EXPECT_EQ(gCameraMode, 3);
  gCameraZoom = 0.5f;  // still coming down
  FollowSelectedUnit(&x, &y);
  EXPECT_EQ(gCameraMode, 3);
  EXPECT_FLOAT_EQ(gZoomTarget, 0.125f);
  gCameraZoom = 0.125f;
  FollowSelectedUnit(&x, &y);
  EXPECT_EQ(gCameraMode, 1);
  EXPECT_FLOAT_EQ(gZoomTarget, 1.0f);
  gCameraZoom = 1.0f;
  FollowSelectedUnit(&x, &y);  // follow mode puts the camera on the unit
  EXPECT_EQ(x, 2000);
  EXPECT_EQ(y, 2000);
  gObjects[u].selectionMark = 0;
  FollowSelectedUnit(&x, &y);
  EXPECT_EQ(gCameraMode, 0);  // no longer selected: follow ends
}

TEST_F(CameraKeysTest, ModeThreeOnAMapWithoutWidthDoesNotDivideByZero) {
  SetMapSize(0, 0);
  const int32_t u = Unit();
  gCameraTargetObject = u;
  gCameraMode = 3;
  int32_t x = 0, y = 0;
  FollowSelectedUnit(&x, &y);
  EXPECT_FLOAT_EQ(gZoomTarget, 1.0f);
}

TEST_F(CameraKeysTest, TheCameraFollowsTheSelectedUnitAndStopsWhenTheFollowedOneIsGone) {
  Unit(10, 10);  // slot 0, which the lookup by id never answers (a lodgment in play)
  const int32_t a = Unit(1200, 1300);
  const int32_t b = Unit(2200, 2300);
  gFollowObjectId = gObjects[a].uniqueId;
  int32_t x = 0, y = 0;
  FollowSelectedUnit(&x, &y);
  EXPECT_EQ(x, 1200);
  EXPECT_EQ(y, 1300);
  gSelectedObject = b;  // a selected unit takes the follow over
  FollowSelectedUnit(&x, &y);
  EXPECT_EQ(gFollowObjectId, gObjects[b].uniqueId);
  EXPECT_EQ(x, 2200);
  gSelectedObject = -1;
  ClearObjectSlot(b);  // the followed unit is destroyed
  x = y = 77;
  FollowSelectedUnit(&x, &y);
  EXPECT_EQ(gFollowObjectId, 0u);  // following stops: the edges scroll again
  EXPECT_EQ(x, 77);                // and the camera is not moved to slot 0
  EXPECT_EQ(y, 77);
}

TEST_F(CameraKeysTest, AGlanceLastsFortyFramesWhileAUnitIsSelected) {
  const int32_t u = Unit(3000, 1500);
  gObjects[u].screenCellX = -1;  // off screen: the first frame jumps to it
  gSelectedObject = u;
  gCameraTargetObject = u;
  gCameraMode = 2;
  int32_t x = 0, y = 0;
  FollowSelectedUnit(&x, &y);
  EXPECT_EQ(x, 3000);
  EXPECT_EQ(y, 1500);
  int32_t frames = 1;
  while (gCameraMode == 2 && frames < 100) {
    x = y = 0;
    FollowSelectedUnit(&x, &y);
    EXPECT_EQ(x, 0);  // only the first frame moves the camera
    ++frames;
  }
  EXPECT_EQ(frames, 41);
}

TEST_F(CameraKeysTest, TabKeysAreTestedInOrderAndNeedNoUnitSelectedOrCtrl) {
  struct Case {
    bool selectTank, ctrl, chat;
    int32_t keys[3];
    int32_t want;
  };
  const Case cases[] = {
      {false, false, false, {'L', 0, 0}, 1},
      {false, false, false, {'S', 'I', 0}, 3},      // I is tested before S
      {false, false, false, {'B', 'E', 'L'}, 1},    // L first of all
      {false, false, false, {'E', 'B', 0}, 4},
      {false, false, false, {'B', 0, 0}, 18},
      {true, false, false, {'L', 0, 0}, 0},         // a tank selected: nothing
      {true, true, false, {'L', 0, 0}, 1},          // unless Ctrl is held
      {false, false, true, {'L', 0, 0}, 0},         // the chat line takes the key
  };
  const int32_t u = Unit();
  for (const Case& c : cases) {
    ClearKeyTables();
    gSelectionCycleType = 0;
    gSelectedObject = c.selectTank ? u : -1;
    gObjects[u].selectionMark = c.selectTank ? 1 : 0;
    gChatLineOpen = c.chat ? 1 : 0;
    SetCtrl(c.ctrl);
    for (int32_t k : c.keys)
      if (k) Press(k);
    HandleResourceListTabs(0);
    EXPECT_EQ(gSelectionCycleType, c.want) << "keys " << char(c.keys[0]) << " ctrl " << c.ctrl;
    // A change keeps the selection only with Ctrl held.
    if (c.selectTank && c.want) { EXPECT_EQ(gSelectedObject, u); }
  }
  gChatLineOpen = 0;
}

TEST_F(CameraKeysTest, AClassChangeDropsTheSelectionUnlessCtrlIsHeld) {
  const int32_t hq = AddObject({depot, 500, 500});
  gSelectedObject = hq;  // a building: the keys work
  gObjects[hq].selectionMark = 1;
  Press('L');
  HandleResourceListTabs(0);
  EXPECT_EQ(gSelectionCycleType, 1);
  EXPECT_EQ(gSelectedObject, -1);

  gSelectedObject = hq;
  ClearKeyTables();
  SetCtrl(true);
  Press('I');
  HandleResourceListTabs(0);
  EXPECT_EQ(gSelectionCycleType, 3);
  EXPECT_EQ(gSelectedObject, hq);
}

TEST_F(CameraKeysTest, AClickOnATabChoosesItsClass) {
  gPanelOffsetX = 10;
  gPanelOffsetY = 20;
  gMouseX = 10 + 620;  // the AIR tab
  gMouseY = 20 + 470;
  gMouseClicks = MOUSE_LEFT;
  HandleResourceListTabs(0);
  EXPECT_EQ(gSelectionCycleType, 3);
  gMouseX = 10 + 720;  // LANDBASE
  HandleResourceListTabs(0);
  EXPECT_EQ(gSelectionCycleType, 18);
  gMouseY = 20 + 466 + 12;  // just below the tabs
  gMouseX = 10 + 520;
  HandleResourceListTabs(0);
  EXPECT_EQ(gSelectionCycleType, 18);
  gTargetPickMode = 1;  // a waiting target pick leaves the tabs alone
  gMouseY = 20 + 470;
  HandleResourceListTabs(0);
  EXPECT_EQ(gSelectionCycleType, 18);
  gTargetPickMode = 0;
}

class TaskForceTest : public CameraKeysTest {
 protected:
  void SetUp() override {
    CameraKeysTest::SetUp();
    for (int32_t i = 0; i < 6; ++i) units[i] = Unit(1000.0f + 50.0f * i, 1000.0f);
    gObjects[units[0]].taskForce = 3;
    gObjects[units[0]].formationKind = 4;
    gObjects[units[1]].taskForce = 3;
    gObjects[units[1]].formationKind = 2;
    gObjects[units[2]].taskForce = 5;
    gObjects[units[4]].packageIndex = 3;  // a package's follower
    gObjects[units[4]].packageRole = 2;
    gObjects[units[5]].packageIndex = 3;  // and its leader
    gObjects[units[5]].packageRole = 1;
  }
  int32_t Marked() const {
    int32_t n = 0;
    for (int32_t u : units) n += gObjects[u].selectionMark > 0;
    return n;
  }
  int32_t units[6] = {};
};

TEST_F(TaskForceTest, ADigitRecallsTheTaskForceWithTheFirstMembersFormation) {
  gSelectedObject = units[2];
  gObjects[units[2]].selectionMark = 1;
  Press('3');
  HandleTaskForceKeys();
  EXPECT_EQ(gSelectedObject, -1);
  EXPECT_EQ(gObjects[units[0]].selectionMark, 1);
  EXPECT_EQ(gObjects[units[1]].selectionMark, 1);
  EXPECT_EQ(Marked(), 2);
  EXPECT_EQ(gObjects[units[1]].formationKind, 4);
  EXPECT_EQ(gMultiSelection, 1);
  EXPECT_EQ(gCurrentTaskForce, 3);
}

TEST_F(TaskForceTest, TheHighestDigitWinsAndAnEmptyTaskForceSelectsNothing) {
  Press('3');
  Press('5');
  HandleTaskForceKeys();
  EXPECT_EQ(gCurrentTaskForce, 5);
  EXPECT_EQ(gObjects[units[2]].selectionMark, 1);
  EXPECT_EQ(Marked(), 1);
  ClearKeyTables();
  Press('8');
  HandleTaskForceKeys();
  EXPECT_EQ(Marked(), 0);
  EXPECT_EQ(gMultiSelection, 0);
  EXPECT_EQ(gCurrentTaskForce, 8);
}

TEST_F(TaskForceTest, CtrlDigitBuildsFromTheSelectionAndReplacesTheOldMembers) {
  for (int32_t i : {2, 3, 4, 5}) gObjects[units[i]].selectionMark = 1;
  gMultiSelection = 1;
  SetCtrl(true);
  Press('3');
  HandleTaskForceKeys();
  EXPECT_EQ(gObjects[units[0]].taskForce, 0);  // the old members leave
  EXPECT_EQ(gObjects[units[1]].taskForce, 0);
  EXPECT_EQ(gObjects[units[2]].taskForce, 3);  // moved over from task force 5
  EXPECT_EQ(gObjects[units[3]].taskForce, 3);
  EXPECT_EQ(gObjects[units[4]].taskForce, 0);  // a package's follower stays out
  EXPECT_EQ(gObjects[units[5]].taskForce, 3);  // its leader joins
  EXPECT_EQ(gCurrentTaskForce, 3);
}

TEST_F(TaskForceTest, CtrlDigitWithNothingSelectedEmptiesTheTaskForce) {
  SetCtrl(true);
  Press('3');
  HandleTaskForceKeys();
  EXPECT_EQ(gObjects[units[0]].taskForce, 0);
  EXPECT_EQ(gObjects[units[1]].taskForce, 0);
  EXPECT_EQ(gObjects[units[2]].taskForce, 5);
  EXPECT_EQ(gCurrentTaskForce, 0);
}

TEST_F(TaskForceTest, AltOrTheChatLineTurnsTheDigitsOff) {
  gChatLineOpen = 1;
  Press('3');
  HandleTaskForceKeys();
  EXPECT_EQ(Marked(), 0);
  gChatLineOpen = 0;
  OsPostEvent(OsEvent{OS_EVENT_KEY_DOWN, VK_MENU, 0, 0, 0, 0});
  DispatchMessages();
  HandleTaskForceKeys();
  EXPECT_EQ(Marked(), 0);
  OsPostEvent(OsEvent{OS_EVENT_KEY_UP, VK_MENU, 0, 0, 0, 0});
  DispatchMessages();
  HandleTaskForceKeys();
  EXPECT_EQ(Marked(), 2);
}

}  // namespace
