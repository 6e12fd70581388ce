// The command lines on the map: the dash colours pixel by pixel, the chain of
// a unit's queued orders with one icon per end point, shared points drawn
// once, removal of a queued order with Delete, the icon choice for order
// codes from saves and peers, the waypoint loop and the pulsing marker box.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/image_writers.h"
#include "art/map_ui_art_writer.h"
#include "os/os_events.h"
#include "platform/image_test_support.h"
#include "platform/input.h"
#include "platform/graphics/render_target.h"
#include "shell/mission/command_lines.h"
#include "shell/mission/mission_interface.h"
#include "view/view_gauges.h"
#include "world/alerts.h"
#include "world/map/map_store.h"
#include "world/orders/order_codes.h"
#include "world/orders/queued_commands.h"
#include "world_fixture.h"

namespace {

// The event is posted and dispatched in one call, so a test can rely on the key's new state as
// soon as this returns.
void Key(int32_t vk, bool down) {
  OsPostEvent(OsEvent{down ? OS_EVENT_KEY_DOWN : OS_EVENT_KEY_UP, vk, 0, 0, 0, 0});
  DispatchMessages();
}

// The background is deliberately not 0: lines end in a black pixel, and the helpers below must
// tell background, black and dash colour apart.
constexpr uint16_t kBack = 0x0421;
constexpr int32_t kW = 400, kH = 300;

class CommandLines : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    buffer_.assign(static_cast<size_t>(kW) * kH, kBack);
    // The image borrows the vector's storage, so buffer_ must keep its size from here on. A later
    // assign of the same size refills it in place and leaves this pointer valid.
    image_ = ImageRecord{buffer_.data(), kW, kH, 0, 0, 0, 0};
    SetRenderTargetToImage(&image_);
    SetClipRect(0, 0, kW, kH);
    gMapWidth = gMapHeight = 10;
    gCommandLineDash = 0;
    ClearQueuedCommands();
    OsResetEventsForTest();
    ClearInputState();
    OsSetFocusForTest(1);
    gAppActive = 1;
    gMouseButtons = gMouseClicks = 0;
    tank_ = AddResource("Tank", "LAND");
    std::string error;
    ASSERT_TRUE(WriteMapInterfaceArt(folder_.Path(""), &error)) << error;
    LoadCommandIcons();
    // The memo of points and segments already drawn outlives a draw call. Without a reset, a point
    // used by an earlier test would be taken as drawn and get no icon here.
    ResetCommandLineMemo();
  }
  void TearDown() override {
    FreeCommandIcons();
    ClearQueuedCommands();
    // Drawing has to leave buffer_ before the fixture is destroyed, or the render target would
    // point into freed memory.
    FollowBackBuffer();
    gMapWidth = gMapHeight = 0;
    OsResetEventsForTest();
    ClearInputState();
    OsSetFocusForTest(-1);
  }
  // Makes a selected unit whose current order runs to a point: the target of -1 means no object is
  // aimed at, and the role of 1 is not ROLE_BUILD, which would suppress the lines.
  int32_t Unit(float x, float y, int32_t order, int32_t destX, int32_t destY) {
    const int32_t u = AddObject({tank_, x, y});
    ObjectRecord& o = gObjects[u];
    o.selectionMark = 1;
    o.primaryCommand = 1;
    o.currentOrder = order;
    o.destinationX = destX;
    o.destinationY = destY;
    o.target = -1;
    return u;
  }
  // With the offsets at 0 and the scale at 1, world coordinates equal buffer pixels, so a test can
  // look for ink right at the order's coordinates.
  void Draw(int32_t unit) { DrawQueuedCommandLines(unit, 0, 0, kW, kH, 0, 0, 1.0f); }
  // There is no bounds check here; callers keep x below kW and y below kH.
  uint16_t At(int32_t x, int32_t y) const { return buffer_[static_cast<size_t>(y) * kW + x]; }
  // Pixels of the 32 x 24 icon box at an end point that differ from the background.
  int32_t IconInk(int32_t x, int32_t y) const {
    // The box is centred on the end point and holds 768 pixels. Lines running into it count as
    // well, so tests compare with a loose threshold such as 200 rather than an exact number.
    int32_t n = 0;
    for (int32_t j = y - 12; j < y + 12; ++j)
      for (int32_t i = x - 16; i < x + 16; ++i)
        if (i >= 0 && j >= 0 && i < kW && j < kH && At(i, j) != kBack) ++n;
    return n;
  }
  // The dash pixels (neither the background nor black) on the straight line.
  int32_t DashesBetween(int32_t x0, int32_t y, int32_t x1) const {
    int32_t n = 0;
    for (int32_t x = x0; x <= x1; ++x)
      if (At(x, y) != kBack && At(x, y) != 0) ++n;
    return n;
  }

  ScratchFolder folder_;
  std::vector<uint16_t> buffer_;
  ImageRecord image_{};
  int32_t tank_ = 0;
};

TEST_F(CommandLines, ATwentyPixelLineHasFiveOnFiveOffDashesRunningFromYellowTowardBlueAndABlackEnd) {
  gCommandLineDash = 0;
  DrawDashedCommandLine(10, 5, 30, 5, 0, 0, kW, kH);
  // Both ends are included, which gives 21 entries: x 10 to 14 is a gap, 15 to 19 a dash, 20 to 24
  // a gap, 25 to 29 a dash, and x 30 is the black end pixel.
  const std::vector<uint16_t> expected = {
      kBack,  kBack,  kBack,  kBack,  kBack,  0x1e14, 0x2213, 0x2612, 0x2a31, 0x2e30, kBack,
      kBack,  kBack,  kBack,  kBack,  0x4a8a, 0x4e89, 0x5288, 0x56a7, 0x5aa6, 0};
  std::vector<uint16_t> row;
  for (int32_t x = 10; x <= 30; ++x) row.push_back(At(x, 5));
  EXPECT_EQ(row, expected);
  // The phase moves the colours along the dashes.
  gCommandLineDash = 8;
  // Row 7 keeps the first line in row 5 intact for comparison. Pixel 15 must change colour while
  // pixel 10 stays a gap, so the phase shifts the colours and not the dash pattern.
  DrawDashedCommandLine(10, 7, 30, 7, 0, 0, kW, kH);
  EXPECT_NE(At(15, 7), At(15, 5));
  EXPECT_EQ(At(10, 7), kBack);
}

TEST_F(CommandLines, EveryPixelStaysInsideTheClipBoxAndAZeroLengthLineDrawsNothing) {
  // The right edge of 20 is exclusive. Unclipped, the second dash at 25 to 29 and the black end at
  // 30 would show; the first dash at 15 must survive.
  DrawDashedCommandLine(10, 5, 30, 5, 0, 0, 20, kH);
  for (int32_t x = 20; x <= 30; ++x) EXPECT_EQ(At(x, 5), kBack) << x;
  EXPECT_NE(At(15, 5), kBack);
  const std::vector<uint16_t> before = buffer_;
  // Not even the black end pixel may appear when both ends coincide.
  DrawDashedCommandLine(40, 40, 40, 40, 0, 0, kW, kH);
  EXPECT_EQ(buffer_, before);
}

TEST_F(CommandLines, ThreeShiftQueuedMovesChainFourSegmentsWithAMoveIconAtEachEnd) {
  const int32_t u = Unit(50, 50, ORDER_MOVE, 150, 50);
  QueueCommand(u, ORDER_MOVE, 250, 50, 0);
  QueueCommand(u, ORDER_MOVE, 250, 150, 0);
  QueueCommand(u, ORDER_MOVE, 150, 150, 0);
  Draw(u);
  // The ranges start and stop 20 pixels short of the end points, outside the icons' half width of
  // 16. Of the 61 pixels about half are dashes, so more than 20 is a comfortable bound.
  EXPECT_GT(DashesBetween(70, 50, 130), 20) << "unit to its destination";
  EXPECT_GT(DashesBetween(170, 50, 230), 20) << "destination to the first queued move";
  EXPECT_GT(DashesBetween(170, 150, 230), 20) << "the third queued move comes back west";
  int32_t down = 0;
  for (int32_t y = 70; y <= 130; ++y) down += At(250, y) != kBack && At(250, y) != 0;
  EXPECT_GT(down, 20) << "the second queued move runs south";
  for (auto [x, y] : std::vector<std::pair<int32_t, int32_t>>{{150, 50}, {250, 50}, {250, 150}, {150, 150}})
    EXPECT_GT(IconInk(x, y), 200) << x << "," << y;
  EXPECT_LT(IconInk(50, 100), 5) << "no icon where no line ends";
}

TEST_F(CommandLines, TwoUnitsOrderedToOnePointDrawOneIconThere) {
  const int32_t a = Unit(50, 150, ORDER_MOVE, 200, 100);
  const int32_t b = Unit(50, 50, ORDER_MOVE, 200, 100);
  QueueCommand(a, ORDER_MOVE, 300, 100, 0);
  QueueCommand(b, ORDER_MOVE, 300, 100, 0);
  Draw(a);
  // The memo is not reset between the two draws; that is what lets the second unit recognise the
  // first one's points.
  const std::vector<uint16_t> once = buffer_;
  // This unit's own line climbs one row per three columns and enters the icon box at x 184 near y
  // 94.7. Only rows 88 to 91 are compared, because the line cannot touch them.
  Draw(b);
  // The second unit adds its own first line, but neither the icons nor the
  // shared segment again: inside the icon boxes nothing changed.
  for (int32_t j = 100 - 12; j < 100 + 12; ++j)
    for (int32_t i = 200 - 16; i < 200 + 16; ++i)
      if (j < 100 - 8) { EXPECT_EQ(buffer_[static_cast<size_t>(j) * kW + i], once[static_cast<size_t>(j) * kW + i]); }
  // A result of 1 means the point was already remembered. Icon points are stored with 16 taken off
  // both coordinates, although the icon is only 12 high on each side; segments are stored by their
  // plain ends.
  EXPECT_EQ(RememberIconPoint(200 - 16, 100 - 16), 1);
  EXPECT_EQ(RememberIconPoint(300 - 16, 100 - 16), 1);
  EXPECT_EQ(RememberLineSegment(200, 100, 300, 100), 1);
}

TEST_F(CommandLines, NothingIsDrawnWithoutAQueueOrShiftForABuilderOrWithoutAnId) {
  const int32_t u = Unit(50, 50, ORDER_MOVE, 150, 50);
  Draw(u);
  EXPECT_EQ(DashesBetween(60, 50, 140), 0) << "no queue and no Shift";
  // From here on a queue exists, so the role alone, and after it the missing id alone, must hold
  // the lines back.
  QueueCommand(u, ORDER_MOVE, 250, 50, 0);
  gObjects[u].primaryCommand = ROLE_BUILD;
  Draw(u);
  EXPECT_EQ(DashesBetween(60, 50, 140), 0) << "builders show no lines";
  gObjects[u].primaryCommand = 1;
  gObjects[u].uniqueId = 0;
  Draw(u);
  EXPECT_EQ(DashesBetween(60, 50, 140), 0);
}

TEST_F(CommandLines, DeleteAndAPressOnTheSecondIconRemoveOnlyThatCommand) {
  const int32_t u = Unit(50, 50, ORDER_MOVE, 100, 50);
  QueueCommand(u, ORDER_MOVE, 200, 50, 0);
  QueueCommand(u, ORDER_MOVE, 300, 50, 0);
  QueueCommand(u, ORDER_MOVE, 300, 150, 0);
  // The removal happens inside the draw call, so the key and the mouse button both have to be down
  // while it runs.
  Key(VK_DELETE, true);
  // The point 302,55 lies in the box around 300,50, which spans x 284 to 315 and y 38 to 61. The
  // last command has the same x, but its box starts at y 138.
  gMouseX = 302;
  gMouseY = 55;
  gMouseButtons = MOUSE_LEFT;
  Draw(u);
  Key(VK_DELETE, false);
  ASSERT_EQ(gQueuedCommandCount, 2);
  EXPECT_EQ(gQueuedCommands[0].x, 200);
  EXPECT_EQ(gQueuedCommands[1].x, 300);
  // The later command moves up into the freed slot. Its x equals that of the removed one, so only
  // y shows that the right command went.
  EXPECT_EQ(gQueuedCommands[1].y, 150);
}

// One expectation: the order code, the role stored in the unit's primaryCommand, and the record
// returned, where -1 stands for no icon.
struct IconCase {
  int32_t code, role, record;
};

TEST_F(CommandLines, OrderCodesMapToTheirIconsAndUnknownOnesToTheFallback) {
  const int32_t u = Unit(0, 0, ORDER_MOVE, 0, 0);
  // Codes 6 and 7 depend on the role: 7 gives 12 for pickup and drop but 11 for a builder.
  // Negative and huge codes must give 20 without being used as an index. The smallest integer is
  // written as a difference because 2147483648 does not fit an int32_t.
  const IconCase cases[] = {
      {0, 1, -1},          {ORDER_MOVE, 1, 3},     {ORDER_ATTACK, 1, 1},     {37, 1, 1},       {15, 1, 1},
      {6, ROLE_PICKUP, 13}, {6, 1, 6},             {7, ROLE_PICKUP, 12},     {7, ROLE_DROP, 12}, {7, ROLE_BUILD, 11},
      {25, 1, 20},         {1000, 1, 20},          {-1, 1, 20},              {-2147483647 - 1, 1, 20},
  };
  for (const IconCase& c : cases) {
    gObjects[u].primaryCommand = c.role;
    EXPECT_EQ(CommandIconRecord(c.code, u), c.record) << c.code << " role " << c.role;
  }
  // Off the map's extent nothing is drawn.
  const std::vector<uint16_t> before = buffer_;
  DrawCommandIcon(ORDER_MOVE, u, -1, 10, 32, 24);
  DrawCommandIcon(ORDER_MOVE, u, 3200, 10, 32, 24);
  EXPECT_EQ(buffer_, before);
}

TEST_F(CommandLines, AnIconTheBorderMaskDoesNotFitStaysEmpty) {
  // The set-up has already loaded a fitting move icon, which must go before the replacement file
  // is read.
  FreeCommandIcons();
  // A move icon of another size than the mask: loading keeps it out.
  std::vector<uint16_t> px(40 * 30, 0x7FFF);
  std::string error;
  ASSERT_TRUE(WriteFileBytes(folder_.Path("data/cmdicons/move.tga"), MakeTarga16(40, 30, px, true), &error));
  LoadCommandIcons();
  EXPECT_EQ(gCommandIcons[ORDER_MOVE].pixels, nullptr);
  // The unit index of -1 shows that this lookup works without a unit. A record without pixels
  // gives way to the fallback.
  EXPECT_EQ(CommandIconRecord(ORDER_MOVE, -1), COMMAND_ICON_FALLBACK);
}

TEST_F(CommandLines, APatrolOfThreeWaypointsIsAClosedTriangleAndOneWaypointDoesNotFault) {
  const WaypointPoint one[1] = {{100, 100}};
  // The loop's closing side runs from the point back to itself and has zero length, yet the icon
  // is still drawn. Two equal points below give the same case twice.
  DrawWaypointLoop(one, 1, 0, 0, kW, kH, 0, 0, 1.0f);
  EXPECT_GT(IconInk(100, 100), 200);
  const WaypointPoint same[2] = {{200, 200}, {200, 200}};
  DrawWaypointLoop(same, 2, 0, 0, kW, kH, 0, 0, 1.0f);
  // Wipes the earlier ink but not the memo, so the triangle must use corners that have not been
  // drawn before.
  buffer_.assign(buffer_.size(), kBack);
  const WaypointPoint tri[3] = {{50, 250}, {250, 250}, {150, 60}};
  DrawWaypointLoop(tri, 3, 0, 0, kW, kH, 0, 0, 1.0f);
  EXPECT_GT(DashesBetween(70, 250, 230), 50) << "the base";
  for (auto [x, y] : std::vector<std::pair<int32_t, int32_t>>{{50, 250}, {250, 250}, {150, 60}})
    EXPECT_GT(IconInk(x, y), 200);
  // The closing side: points along 150,60 -> 50,250 carry dashes.
  int32_t closing = 0;
  for (int32_t k = 20; k < 180; ++k) {
    // The steps follow the side from 141,77 at k 20 to 66,220 at k 179, which keeps clear of the
    // icons at both corners. One pixel to each side is also read, to absorb rounding.
    const int32_t x = 150 - k * 100 / 212, y = 60 + k * 190 / 212;
    for (int32_t d = -1; d <= 1; ++d) closing += At(x + d, y) != kBack;
  }
  EXPECT_GT(closing, 40);
}

TEST_F(CommandLines, TheMarkerBoxInnerTintGrowsOverSixteenCallsAndShrinksOverTheNext) {
  gMarkerPhase = 0;
  gMarkerCalls = 0;
  std::vector<int32_t> phases;
  for (int32_t i = 0; i < 32; ++i) {
    // The phase is noted before the call. It advances on every second call, so calls 0 and 1 see
    // phase 0, calls 30 and 31 see 15, and then it wraps to 0.
    phases.push_back(gMarkerPhase);
    EXPECT_EQ(DrawPulsingMarkerBox(200, 150, 64, 64, 1), 1);
  }
  for (int32_t i = 0; i < 32; ++i) EXPECT_EQ(phases[static_cast<size_t>(i)], i / 2) << i;
  EXPECT_EQ(gMarkerPhase, 0);
  // At phase 4 the inner half of the box is tinted twice.
  buffer_.assign(buffer_.size(), MakePixel(16, 16, 16));
  gMarkerPhase = 4;
  DrawPulsingMarkerBox(200, 150, 64, 64, 2);
  // The box spans x 168 to 231 and its inner half 184 to 215, so 200 gets both coats and 170 only
  // one. Each coat takes 4 off red and blue and 2 off green.
  EXPECT_EQ(At(200, 150), MakePixel(8, 12, 8)) << "green twice";
  EXPECT_EQ(At(170, 150), MakePixel(12, 14, 12)) << "green once";
  EXPECT_EQ(At(240, 150), MakePixel(16, 16, 16)) << "outside";
  gMarkerPhase = 99;
  // With the count at 0 a single call does not advance the phase, so the 0 expected below is the
  // restart value itself.
  gMarkerCalls = 0;
  DrawPulsingMarkerBox(200, 150, 64, 64, 2);
  EXPECT_EQ(gMarkerPhase, 0) << "an out-of-range phase starts again at 0";
}

}  // namespace
