// The mini-map window: its size and scale, an empty map, the zoom slider and
// the wheel, scrolling by a right drag, a left click that completes an order,
// the handle drag held 12 pixels inside the screen, a right press that keeps
// the selection, and the HUD buttons.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/image_writers.h"
#include "art/map_ui_art_writer.h"
#include "os/os_events.h"
#include "platform/image_test_support.h"
#include "platform/input.h"
#include "platform/graphics/blitters.h"
#include "platform/graphics/render_target.h"
#include "render/view_transform.h"
#include "shell/display_modes.h"
#include "shell/mission/mission_frame.h"
#include "shell/mission/mission_interface.h"
#include "shell/mission/mouse_selection.h"
#include "shell/shell_globals.h"
#include "view/hud.h"
#include "view/mini_map.h"
#include "view/object_passes.h"
#include "world/map/map_store.h"
#include "world/orders/selection.h"
#include "world/world_tick.h"
#include "world_fixture.h"

namespace {

// Stands in for the screen, 16 bits a pixel. The pixel at x, y is at y * 800 + x.
std::vector<uint16_t> gScreen(800 * 600);

// Runs the mini-map window against a drawn-to memory image, with the mouse set through globals.
// Zoom, step and camera are members handed over by pointer, so a test reads them straight after a
// pass. The window's position, picture and mode flags are globals that outlive a test, hence the
// long list of resets.
class MiniMap : public WorldFixture {
 protected:
  // The art is written before any pass runs, as the first one renders the picture. FreeMiniMap
  // drops a picture left from another test, which would otherwise be of the wrong map.
  void SetUp() override {
    WorldFixture::SetUp();
    std::string error;
    ASSERT_TRUE(WriteImageSamples(folder_.Path(""), &error)) << error;
    ASSERT_TRUE(WriteMapInterfaceArt(folder_.Path(""), &error)) << error;
    ClearInputState();
    screen_ = ImageRecord{gScreen.data(), 800, 600, 0, 0, 0, 0};
    SetRenderTargetToImage(&screen_);
    SetClipRect(0, 0, 800, 600);
    gViewWidth = 800;
    gViewHeight = 600;
    gMapViewWidth = 800;
    gMapViewHeight = 582;
    gPanelOffsetX = gPanelOffsetY = 0;
    gSelectedObject = -1;
    gMultiSelection = 0;
    gPendingCommand = gTargetPickMode = gUnitPick = 0;
    gDragActive = 0;
    gMiniMapShown = 1;
    gMiniMapPlace = 0;
    gScreenLayoutChanged = 0;
    gMiniMapDragging = 0;
    gCameraMode = 0;
    gMapWidth = 40;  // 128 x 64 pixels at 0.01: the window's map point is pixel x 100
    gMapHeight = 20;
    FreeMiniMap();
    SetMiniMapPosition(100, 400);
    ResetMiniMapZoom(&zoom_);
    tank_ = AddResource("Tank", "LAND");
  }
  // The render target points into the fixture's own image record, so it is put back before that
  // record goes away. The map size returns to 0 and the window to its other position for whatever
  // test comes next.
  void TearDown() override {
    FreeMiniMap();
    FreeMiniMapWindowArt();
    FreeBorderImage();
    FollowBackBuffer();
    gMapWidth = gMapHeight = 0;
    SetMiniMapPosition(10, -1);
    ClearInputState();
    gSelectedObject = -1;
  }
  // Held buttons and fresh presses are separate: a drag is a press with both set, then frames with
  // held alone. The values stay until the next call, so two passes in a row see the same click.
  static void Mouse(int32_t x, int32_t y, uint32_t held, uint32_t clicks) {
    gMouseX = x;
    gMouseY = y;
    gMouseButtons = held;
    gMouseClicks = clicks;
  }
  // The first argument picks the pass: -1 handles input, 1 draws. A frame is Input followed by
  // Drawing.
  void Input() { RunMiniMapWindow(-1, &zoom_, &cameraX_, &cameraY_, &step_); }
  void Drawing() { RunMiniMapWindow(1, &zoom_, &cameraX_, &cameraY_, &step_); }

  ScratchFolder folder_;
  ImageRecord screen_{};
  float zoom_ = 1.0f, step_ = 0.0f;
  int32_t cameraX_ = 0, cameraY_ = 0;
  int32_t tank_ = 0;
};

// The longer side gets 128 pixels. Forty cells at 0.01 make 128, which is 12800 world units or 320
// a cell, and twenty cells then make 64. One side of 0 is enough to give an empty size instead of
// a division by zero.
TEST(MiniMapSize, AFortyByTwentyMapIs128By64AtOneHundredth) {
  const MiniMapSize m = MiniMapSizeFor(40, 20);
  EXPECT_FLOAT_EQ(m.scale, 0.01f);
  EXPECT_EQ(m.w, 128);
  EXPECT_EQ(m.h, 64);
  const MiniMapSize tall = MiniMapSizeFor(1, 100);
  EXPECT_EQ(tall.h, 128);
  EXPECT_EQ(tall.w, 1) << "held to at least one pixel";
  const MiniMapSize none = MiniMapSizeFor(0, 0);
  EXPECT_EQ(none.w, 0);
  EXPECT_EQ(none.h, 0);
  EXPECT_EQ(MiniMapSizeFor(0, 50).w, 0);
}

// A wheel notch is 120 and moves the slider by 5, held between 0 and 58: 56 + 5 = 61 becomes 58,
// and 2 - 10 = -8 becomes 0. Below 54 the zoom is 1 - (58 - slider) * 0.0095, so 53 gives 0.9525,
// while 54 to 58 give 1.
TEST(MiniMapZoom, WheelTurnsMoveTheSliderByFiveUpTo58AndTheZoomIsFullFrom54) {
  EXPECT_EQ(SliderAfterWheel(40, 120), 45);
  EXPECT_EQ(SliderAfterWheel(56, 120), 58);
  EXPECT_EQ(SliderAfterWheel(2, -240), 0);
  EXPECT_EQ(SliderAfterWheel(58, 1200), 58);
  EXPECT_FLOAT_EQ(ZoomForSlider(54), 1.0f);
  EXPECT_FLOAT_EQ(ZoomForSlider(58), 1.0f);
  EXPECT_FLOAT_EQ(ZoomForSlider(53), 1.0f - 5 * 0.0095f);
  EXPECT_FLOAT_EQ(ZoomForSlider(0), 1.0f - 58 * 0.0095f);
  // Zooms snap to 32nds: 0.7 * 32 = 22.4, which becomes 22.
  float z = 0.7f;
  SnapZoomToStep(&z);
  EXPECT_FLOAT_EQ(z, 22.0f / 32.0f);
  // A stale slider value shows that the reset sets the slider along with the zoom.
  gZoomValue = 3;
  ResetMiniMapZoom(&z);
  EXPECT_FLOAT_EQ(z, 1.0f);
  EXPECT_EQ(gZoomValue, 58);
}

TEST_F(MiniMap, AnEmptyMapHasNoWindowAndNoDivisionByZero) {
  gMapWidth = gMapHeight = 0;
  // A right press where the window would be, so the scrolling code would divide by the scale if an
  // empty map did not stop it first.
  Mouse(110, 410, MOUSE_RIGHT, MOUSE_RIGHT);
  Input();
  Drawing();
  EXPECT_EQ(gMiniMapImage.pixels, nullptr);
  EXPECT_EQ(cameraX_, 0);
}

// The wheel value is still 120 during the drawing pass, yet the slider goes from 30 to 35 and not
// to 40. The zoom is then 1 - 23 * 0.0095 = 0.7815, snapped to 25 / 32.
TEST_F(MiniMap, TheWheelTurnsTheSliderOncePerFrameAndTheDrawingPassSetsTheZoom) {
  gZoomValue = 30;
  gMouseWheel = 120;
  Input();
  Drawing();
  gMouseWheel = 0;
  EXPECT_EQ(gZoomValue, 35);
  float expected = 1.0f - 23 * 0.0095f;
  SnapZoomToStep(&expected);
  EXPECT_FLOAT_EQ(zoom_, expected);
  EXPECT_FLOAT_EQ(step_, 0.05f);
  gCameraMode = 3;
  zoom_ = 0.5f;
  Drawing();
  EXPECT_FLOAT_EQ(zoom_, 0.5f) << "camera mode 3 keeps its own zoom";
}

// A window pixel is 100 world units, so 50, 20 puts the camera at 5000, 2000. The second frame has
// no fresh press and still scrolls, because the held button carries the drag on.
TEST_F(MiniMap, RightDraggingInsideScrollsTheViewAndKeepsTheSelection) {
  const int32_t u = AddObject({tank_, 500, 500});
  gObjects[u].selectionMark = 1;
  gSelectedObject = u;
  Input();  // the first use renders the picture and places the window
  // Read after the first pass, since that pass may move the window from where SetUp put it.
  const int32_t x = gMiniMapX, y = gMiniMapY;
  Mouse(x + 50, y + 20, MOUSE_RIGHT, MOUSE_RIGHT);
  Input();
  EXPECT_EQ(cameraX_, 5000);
  EXPECT_EQ(cameraY_, 2000);
  EXPECT_EQ(gMiniMapBusy, 1);
  Mouse(x + 60, y + 30, MOUSE_RIGHT, 0);
  Input();
  EXPECT_EQ(cameraX_, 6000);
  EXPECT_EQ(cameraY_, 3000);
  // The selection code sees the pointer over the window and keeps the unit.
  Mouse(x + 60, y + 30, MOUSE_RIGHT, MOUSE_RIGHT);
  HandleUnitSelectionClick();
  EXPECT_EQ(gSelectedObject, u);
  EXPECT_EQ(gObjects[u].selectionMark, 1);
}

// The point 64, 32 in the window becomes 6400, 3200 in the world, and the click is passed on
// through gReconTargetClick.
TEST_F(MiniMap, ALeftClickWithAUnitSelectedAndNothingPendingOrdersAMoveToTheScaledPoint) {
  const int32_t u = AddObject({tank_, 500, 500});
  gSelectedObject = u;
  Input();
  const int32_t x = gMiniMapX, y = gMiniMapY;
  Mouse(x + 64, y + 32, MOUSE_LEFT, MOUSE_LEFT);
  gReconTargetClick = 0;
  Input();
  EXPECT_EQ(gMouseWorldX, 6400);
  EXPECT_EQ(gMouseWorldY, 3200);
  EXPECT_EQ(gReconTargetClick, 1);
  EXPECT_EQ(gPendingCommand, 0);
  // A pending waypoint command stays pending while the panel collects its
  // points (P held); another is completed.
  gPendingCommand = 4;
  // The key reaches the input state only when the messages are dispatched, so both the press and
  // the release need that call before the next pass.
  OsPostEvent(OsEvent{OS_EVENT_KEY_DOWN, 'P', 0, 0, 0, 0});
  DispatchMessages();
  Input();
  OsPostEvent(OsEvent{OS_EVENT_KEY_UP, 'P', 0, 0, 0, 0});
  DispatchMessages();
  EXPECT_EQ(gPendingCommand, 4);
  // The click from above is still set, and with P released it completes this command.
  gPendingCommand = 1;
  Input();
  EXPECT_EQ(gPendingCommand, 0);
}

TEST_F(MiniMap, DraggingTheWindowByItsHandleStopsTwelvePixelsFromTheEdges) {
  Input();
  // Placed after the first pass so that the handle is at a known spot.
  SetMiniMapPosition(100, 300);
  Mouse(96, 296, MOUSE_RIGHT, MOUSE_RIGHT);  // on the handle box above and left of the window
  Input();
  ASSERT_EQ(gMiniMapDragging, 1);
  // The window keeps the 4 pixels between pointer and corner from the moment it was grabbed: 6 + 4
  // = 10 is then held to 12, and 100 + 4 = 104 stands as it is.
  Mouse(6, 100, MOUSE_RIGHT, 0);
  Input();
  EXPECT_EQ(gMiniMapX, 12);
  EXPECT_EQ(gMiniMapY, 104);
  Mouse(900, 900, MOUSE_RIGHT, 0);
  Input();
  // The far limits count the window's own size too: 800 - 128 - 12 = 660 and 600 - 64 - 12 = 524.
  EXPECT_EQ(gMiniMapX, 800 - 128 - 12);
  EXPECT_EQ(gMiniMapY, 600 - 64 - 12);
  Mouse(900, 900, 0, 0);
  Input();
  EXPECT_EQ(gMiniMapDragging, 0);
}

// A new screen layout (the first mission screen) puts the window at the lower
// right, clear of the unit information page at the lower left, once: where the
// player drags it afterwards it stays.
TEST_F(MiniMap, ANewScreenLayoutPlacesTheWindowAtTheLowerRightOnce) {
  // Raised by hand as a layout change would leave it. The pass must lower it again, or the window
  // would jump back on the next frame and undo a drag.
  gScreenLayoutChanged = 1;
  Input();
  EXPECT_EQ(gScreenLayoutChanged, 0);
  EXPECT_EQ(gMiniMapX, 788 - 128);
  EXPECT_EQ(gMiniMapY, 600 - 64 - 24);
  SetMiniMapPosition(100, 300);
  Input();
  EXPECT_EQ(gMiniMapX, 100);
  EXPECT_EQ(gMiniMapY, 300);
}

TEST_F(MiniMap, TheViewFrameIsDrawnOverThePicture) {
  Input();
  cameraX_ = 6400;
  cameraY_ = 3200;
  Drawing();
  const int32_t x = gMiniMapX, y = gMiniMapY;
  // The frame: 8 x 5.82 pixels at 0.01 around the camera's map point.
  const int32_t left = 64 - 4 + x, top = 32 - 2 + y;
  // Looks at the frame's top edge, two pixels in from its left corner. Half of 5.82 is cut to 2,
  // so that edge is two rows above the camera's row 32.
  EXPECT_EQ(gScreen[static_cast<size_t>(top) * 800 + left + 2], 0x7000);
}

// The buttons lie 22 pixels below the strip top, 440 + 22 = 462, and the pointer is put 4 pixels
// inside them. The click stays set, so the second call toggles the window back.
TEST_F(MiniMap, TheMiniMapButtonTogglesTheWindowAndTheListButtonStartsATargetPick) {
  gStripTop = 440;
  Mouse(435 + 4, 462 + 4, MOUSE_LEFT, MOUSE_LEFT);
  DrawHudToggleButtons(0);
  EXPECT_EQ(gMiniMapShown, 0);
  DrawHudToggleButtons(0);
  EXPECT_EQ(gMiniMapShown, 1);
  const int32_t u = AddObject({tank_, 500, 500});
  gSelectedObject = u;
  gSelectionListShown = 0;
  Mouse(766 + 4, 462 + 4, MOUSE_LEFT, MOUSE_LEFT);
  // With a unit selected the list button leaves the list alone and starts command 20 with a target
  // pick.
  DrawHudToggleButtons(0);
  EXPECT_EQ(gSelectionListShown, 0);
  EXPECT_EQ(gPendingCommand, 20);
  EXPECT_EQ(gTargetPickMode, 1);
  gSelectedObject = -1;
  gPendingCommand = gTargetPickMode = 0;
  DrawHudToggleButtons(0);
  EXPECT_EQ(gSelectionListShown, 1) << "nothing selected: a plain toggle";
  gSelectionListShown = 0;
}

// The balance is the sum of side 0's two figures, -20 + 5 = -15; the 100s of side 1 would show at
// once if they were mixed in. The second drawing shows that the list toggle is handed over on each
// pass.
TEST_F(MiniMap, TheDrawingPassHandsTheDotsTheListToggleAndTheSideOneBalance) {
  Input();
  gSelectionListShown = 1;
  gPowerProduced[0] = -20;
  gPowerBalance[0] = 5;
  gPowerProduced[1] = gPowerBalance[1] = 100;  // the other side's count for nothing
  Drawing();
  EXPECT_EQ(gMiniMapSelectionListShown, 1);
  EXPECT_EQ(gMiniMapBalance, -15);
  gSelectionListShown = 0;
  Drawing();
  EXPECT_EQ(gMiniMapSelectionListShown, 0);
  // Cleared because these totals are globals that the next test would inherit.
  gPowerProduced[0] = gPowerBalance[0] = gPowerProduced[1] = gPowerBalance[1] = 0;
}

}  // namespace
