// The mission screen's frame and pull-down menu: the layout from the image
// sizes, the hot rectangles, opening and shutting in 32-row steps, the items
// and their network-game rules.
#include <gtest/gtest.h>

#include <vector>

#include "art/hud_art_writer.h"
#include "net/net_services.h"
#include "os/os_events.h"
#include "platform/device3d.h"
#include "platform/image_test_support.h"
#include "platform/input.h"
#include "shell/panels/lower_panel.h"
#include "shell/mission/mission_interface.h"
#include "shell/shell_globals.h"
#include "shell/panels/top_menu.h"
#include "view/hot_rects.h"

namespace {

// Runs the menu one frame at a time on an 800 by 600 target, with each picture in a flat colour of
// its own. DrawTopMenuBar works out the layout and registers the frame's hot rectangles, while
// HandleTopMenu moves the panel and returns the chosen item, or 0. Both work through globals: the
// pointer goes in, and gTopMenuOffset carries the panel's state between frames. That offset is 0
// when shut, rises through negative values while opening, rests at -1 when fully open, and counts
// down through positive values while shutting.
constexpr uint16_t kKey = 0x7C1F;
constexpr int32_t kPanelH = HUD_PULL_DOWN_HEIGHT;  // 112: opens in 4 frames
// A lower-left frame and a strip above it as separate pictures (the sample
// paints its plate in the strip): the layout follows their sizes.
constexpr int32_t kFrameW = 300, kFrameH = 124, kStripW = 300, kStripH = 24;

class TopMenu : public TargetTest {
 protected:
  void SetUp() override {
    UseTarget(800, 600, 0);
    OsSetFocusForTest(1);
    gHardware3D = 0;
    // Tests change the view height to move the layout, so the value found here is put back in
    // TearDown.
    savedViewHeight_ = gViewHeight;
    gViewHeight = 600;
    gLowerPanelSlide = 0;
    gNetMode = 0;
    gHotRectCount = 0;
    // Each picture a flat colour of its own (a key-coloured top-left pixel
    // would leave it out of keyed blits, so none has one).
    const int32_t sizes[TOP_MENU_IMAGES][2] = {
        {HUD_TITLE_WIDTH, HUD_TITLE_HEIGHT}, {HUD_BORDER_WIDTH, HUD_BORDER_HEIGHT},
        {kFrameW, kFrameH}, {kStripW, kStripH},
        {HUD_PULL_DOWN_WIDTH, kPanelH}, {48, 12}, {48, 12}, {53, 15}, {53, 27}, {53, 15}, {53, 15}, {53, 15},
    };
    // Sized once before the loop, so the pixel buffers stay where the image records point.
    pictures_.resize(TOP_MENU_IMAGES);
    for (int32_t i = 0; i < TOP_MENU_IMAGES; ++i) {
      const int32_t w = sizes[i][0], h = sizes[i][1];
      pictures_[i].assign(static_cast<size_t>(w) * h, Colour(i));
      gTopMenuImages[i] = ImageRecord{pictures_[i].data(), static_cast<uint32_t>(w), static_cast<uint32_t>(h), kKey, 0, 0, 0};
    }
    gTopMenuLoaded = 1;
    gTopMenuOffset = 0;
  }
  void TearDown() override {
    // The pixels belong to pictures_ and go with the fixture, so no record may keep pointing at
    // them.
    for (ImageRecord& image : gTopMenuImages) image = ImageRecord{};
    gTopMenuLoaded = 0;
    gTopMenuOffset = 0;
    gHotRectCount = 0;
    gNetMode = 0;
    gViewHeight = savedViewHeight_;
    gMouseClicks = 0;
    OsSetFocusForTest(-1);
    TargetTest::TearDown();
  }
  // Multiples of 0x0421 from 1 to 12 are all different, and none is 0, the cleared target, or
  // kKey, so a probed pixel identifies one picture.
  static uint16_t Colour(int32_t image) { return static_cast<uint16_t>(0x0421 * (image + 1)); }
  // Sets the click state afresh each time, so a click lasts for one frame unless it is asked for
  // again.
  static void Pointer(int32_t x, int32_t y, bool click) {
    gMouseX = x;
    gMouseY = y;
    gMouseClicks = click ? MOUSE_LEFT : 0;
  }
  // One frame of the menu with the pointer at (x, y).
  int32_t Frame(int32_t x, int32_t y, bool click, int32_t drawn = 1) {
    Pointer(x, y, click);
    return HandleTopMenu(drawn);
  }
  // Clicks the title once and then rests the pointer there without clicking, so no item is chosen
  // on the way. Returns the number of frames used, the click included; the limit of 20 ends the
  // loop if the panel never opens.
  int32_t OpenFully() {
    int32_t frames = 0;
    Frame(20, 14, true);
    ++frames;
    while (gTopMenuOffset != -1 && frames < 20) {
      Frame(20, 14, false);
      ++frames;
    }
    return frames;
  }
  std::vector<std::vector<uint16_t>> pictures_;
  int32_t savedViewHeight_ = 0;
};

// The vertical offset is the slide plus the view height less 600, so 768 gives 168. The strip top
// follows from the picture heights: 600 - 24 - 124 + 8 = 460.
TEST_F(TopMenu, TheFrameFixesThePanelOriginFromTheImageSizes) {
  struct Case {
    int32_t slide, viewHeight;
    int32_t offsetY, stripTop;
  };
  const Case cases[] = {
      {0, 600, 0, 600 - kStripH - kFrameH + 8},
      {260, 600, 260, 860 - kStripH - kFrameH + 8},
      {0, 768, 168, 768 - kStripH - kFrameH + 8},
  };
  for (const Case& c : cases) {
    gLowerPanelSlide = c.slide;
    gViewHeight = c.viewHeight;
    // Emptied for each case, so the count of 2 below comes from this one call; the layout and the
    // rectangles are produced even though nothing is drawn.
    gHotRectCount = 0;
    DrawTopMenuBar(0);
    EXPECT_EQ(gPanelOffsetX, -156);
    EXPECT_EQ(gPanelOffsetY, c.offsetY) << c.slide << " " << c.viewHeight;
    EXPECT_EQ(gStripTop, c.stripTop) << c.slide << " " << c.viewHeight;
    ASSERT_EQ(gHotRectCount, 2);
    EXPECT_EQ(gHotRects[1].x1, kFrameW - 156);
    EXPECT_EQ(gHotRects[1].y0, c.viewHeight + c.slide - 143);
  }
}

TEST_F(TopMenu, TheFrameIsDrawnOnlyInDrawnFrames) {
  DrawTopMenuBar(0);
  EXPECT_EQ(At(1, 1), 0);
  DrawTopMenuBar(1);
  EXPECT_EQ(At(1, 1), Colour(TOP_MENU_TITLE));
  EXPECT_EQ(At(HUD_TITLE_WIDTH + 1, 1), Colour(TOP_MENU_BORDER)) << "the border tiles from the title's right";
  EXPECT_EQ(At(799, 1), Colour(TOP_MENU_BORDER));
  EXPECT_EQ(At(10, 599), Colour(TOP_MENU_PANEL_FRAME));
  // Row 474, just above the frame, which starts at 476. The strip covers rows 460 to 483, so its
  // last 8 rows share their place with the frame.
  EXPECT_EQ(At(10, 600 - kFrameH - 2), Colour(TOP_MENU_STRIP));
}

TEST_F(TopMenu, MissingImagesCountAsEmpty) {
  ScratchFolder folder;  // no pictures at all: loading must not be fatal
  // The fixture's records point into pictures_; emptying them keeps those pointers away from the
  // load and free calls below.
  for (ImageRecord& image : gTopMenuImages) image = ImageRecord{};
  LoadTopMenuImages();
  for (const ImageRecord& image : gTopMenuImages) EXPECT_EQ(image.pixels, nullptr);
  DrawTopMenuBar(1);
  // With both heights counted as 0 the same sum leaves 600 + 8.
  EXPECT_EQ(gStripTop, 608);
  EXPECT_EQ(Frame(20, 14, true), 0);
  EXPECT_EQ(gTopMenuOffset, 0) << "an empty panel has nothing to open";
  FreeTopMenuImages();
  EXPECT_EQ(gTopMenuLoaded, 0);
}

TEST_F(TopMenu, OpensIn32RowStepsAndTheItemsWaitUntilItIsFullyOpen) {
  const int32_t standDownX = 20, standDownY = 40;
  std::vector<int32_t> offsets, results;
  // Opening starts at -112 and the click's own frame already takes the first step, to -80.
  results.push_back(Frame(20, 14, true));  // the click on the title
  offsets.push_back(gTopMenuOffset);
  for (int32_t f = 0; f < 4; ++f) {
    // Clicks on the item in every frame, so the first non-zero result shows when items begin to
    // answer.
    results.push_back(Frame(standDownX, standDownY, true));
    offsets.push_back(gTopMenuOffset);
  }
  // ceil((112 - 1) / 32) = 4 frames to -1; only the fourth frame takes the click.
  EXPECT_EQ(offsets, (std::vector<int32_t>{-80, -48, -16, -1, -1}));
  EXPECT_EQ(results, (std::vector<int32_t>{0, 0, 0, TOP_MENU_STAND_DOWN, TOP_MENU_STAND_DOWN}));
}

// Shutting uses positive offsets: 111, 79, 47, 15, and then 0, since another 32 would go below it.
// The last frame shows that a shut panel stays shut.
TEST_F(TopMenu, ShutsIn32RowStepsOnceThePointerLeaves) {
  EXPECT_EQ(OpenFully(), 4);
  std::vector<int32_t> offsets;
  for (int32_t f = 0; f < 6; ++f) {
    EXPECT_EQ(Frame(400, 300, false), 0);
    offsets.push_back(gTopMenuOffset);
  }
  EXPECT_EQ(offsets, (std::vector<int32_t>{kPanelH - 1, kPanelH - 33, kPanelH - 65, kPanelH - 97, 0, 0}));
}

// Modes 1 and 2 both leave only standing down and leaving the game; the other three items neither
// light up nor answer. The items are 53 wide, from column 8 to 60, which is why (60, 133) hits and
// (61, 133) misses, and row 51 falls between two items.
TEST_F(TopMenu, ItemsAndTheirNetworkGameRules) {
  struct Case {
    int32_t x, y, netMode, result;
    bool lit;
  };
  const Case cases[] = {
      {30, 42, 0, TOP_MENU_STAND_DOWN, true},  {30, 60, 0, TOP_MENU_SAVE_LOAD, true},
      {30, 90, 0, TOP_MENU_OPTIONS, true},     {30, 108, 0, TOP_MENU_HELP, true},
      {30, 126, 0, TOP_MENU_EXIT, true},       {30, 42, 1, TOP_MENU_STAND_DOWN, true},
      {30, 60, 1, 0, false},                   {30, 90, 2, 0, false},
      {30, 108, 1, 0, false},                  {30, 126, 2, TOP_MENU_EXIT, true},
      {30, 51, 0, 0, false},                   {8, 35, 0, TOP_MENU_STAND_DOWN, true},
      {60, 133, 0, TOP_MENU_EXIT, true},       {61, 133, 0, 0, false},
  };
  for (const Case& c : cases) {
    // Shuts the panel at once, so OpenFully goes through the whole opening again under this case's
    // network mode.
    gTopMenuOffset = 0;
    gNetMode = c.netMode;
    OpenFully();
    // Wipes what the opening frames drew, so the pixel read below comes from the one frame under
    // test.
    std::fill(buffer.begin(), buffer.end(), 0);
    EXPECT_EQ(Frame(c.x, c.y, true), c.result) << c.x << "," << c.y << " net " << c.netMode;
    // The item counts as lit when something other than the bare panel was drawn under the pointer.
    const bool lit = At(c.x, c.y) != Colour(TOP_MENU_PULL_DOWN) && At(c.x, c.y) != 0;
    EXPECT_EQ(lit, c.lit) << c.x << "," << c.y << " net " << c.netMode;
  }
}

TEST_F(TopMenu, TheMenuRectanglesJoinThePreviousFramesList) {
  // Set by hand because DrawTopMenuBar, which normally works it out, is not called here.
  gStripTop = 460;
  AddTopMenuHotRects();
  ASSERT_EQ(gHotRectCount, 3);
  EXPECT_EQ(gHotRects[0].y0, 460);
  EXPECT_EQ(gHotRects[1].x1, HUD_PULL_DOWN_WIDTH);
  Pointer(10, 10, false);
  // The answer is the index plus one, so 2 means gHotRects[1], and 0 means no rectangle.
  EXPECT_EQ(FindUiHotRectUnderMouse(), 2);
  // A previous frame that filled the list leaves no room: the map gets the title.
  gHotRectCount = 0;
  // The fillers lie far from the pointer, still at (10, 10), so none of them can answer in place
  // of the title.
  for (int32_t i = 0; i < HOT_RECT_SLOTS; ++i) AddUiHotRect(700, 500, 710, 510);
  AddTopMenuHotRects();
  EXPECT_EQ(gHotRectCount, HOT_RECT_SLOTS);
  EXPECT_EQ(FindUiHotRectUnderMouse(), 0);
}

TEST_F(TopMenu, TheOpenPanelRegistersItselfAndTheUpsideDownRectangleNeverHolds) {
  OpenFully();
  gStripTop = 460;
  // The opening frames registered rectangles of their own; the list starts empty so that the
  // positions below are known.
  gHotRectCount = 0;
  AddTopMenuHotRects();
  Pointer(30, 90, false);
  EXPECT_EQ(FindUiHotRectUnderMouse(), 0) << "the third rectangle is inverted while the panel is open";
  // Adds the panel's rectangle after the three already listed, which makes it the fourth.
  HandleTopMenu(1);
  EXPECT_EQ(FindUiHotRectUnderMouse(), 4) << "the open panel's own rectangle";
}

}  // namespace
