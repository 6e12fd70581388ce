/*
 * Runs the object passes of the view on a small picture in memory and reads single pixels back to
 * see what was drawn, in which order and where. The fixture fills the global art tables with flat
 * images, so the colour of a pixel tells which image reached it. A test then puts objects into the
 * shared object tables, sets the mode globals, calls one pass and checks the picture. The passes
 * draw over what is already there, so a test that draws repeatedly refills the picture with the
 * ground colour first.
 */
#include <gtest/gtest.h>

#include "platform/graphics/blitters.h"
#include "mission/scripts/script_interface.h"
#include "platform/memory.h"
#include "render/view_transform.h"
#include "view/object_passes.h"
#include "view/view_art.h"
#include "view/status_bars.h"
#include "view/view_requests.h"
#include "view/view_test_support.h"
#include "world/behaviour_table.h"
#include "world/objects/graphic_word.h"
#include "world/map/map_store.h"
#include "world/objects/objects.h"
#include "world/objects/resource_store.h"
#include "world/orders/selection.h"

namespace {

constexpr uint16_t kRed = 0x7C00;
constexpr uint16_t kGreen = 0x03E0;
constexpr uint16_t kBlue = 0x001F;
constexpr uint16_t kBar = 0x1234;  // both halves of the health bar

class ObjectPasses : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // Full and empty parts share one colour, so a test can find the bar without knowing how the
    // unit's health divides it.
    gStatusImages[STATUS_HEALTH_FULL] = FlatImage(8, 2, kBar);
    gStatusImages[STATUS_HEALTH_EMPTY] = FlatImage(8, 2, kBar);
    // Alpha pictures, as the mission art makes them, fully opaque.
    ImageRecord mask = FlatImage(12, 8, 0x7FFF);
    for (int32_t i = 0; i < SIDE_MARK_FRAMES; ++i) {
      // The red level encodes the frame: frame 0 has 8, frame 1 has 16, which the marker test
      // reads back.
      gSideMarks[i] = FlatImage(12, 8, MakePixel(8 * (i + 1), 0, 0));
      gSideMarks[i].pixels = MakeAlphaImage(&gSideMarks[i], &mask);
    }
    gEdgeArrows[ARROW_NORTH] = FlatImage(4, 4, kRed);
    gEdgeArrows[ARROW_SOUTH] = FlatImage(4, 4, kGreen);
    gEdgeArrows[ARROW_WEST] = FlatImage(4, 4, kBlue);
    gEdgeArrows[ARROW_EAST] = FlatImage(4, 4, 0x7FFF);
    gSelectedObject = -1;
    gMiniMapBalance = 1;
    gMiniMapSelectionListShown = 0;
    gTargetPickMode = 0;
    gScriptInterface.currentCog = 0;
    gMapWidth = gMapHeight = 10;
  }
  void TearDown() override {
    for (ImageRecord& m : gSideMarks) {
      // The pixels made by MakeAlphaImage are released here; the arrows and status images still
      // point at FlatImage pixels and are only cleared.
      if (m.pixels) FreeMemory(m.pixels);
      m = ImageRecord{};
    }
    for (ImageRecord& a : gEdgeArrows) a = ImageRecord{};
    for (ImageRecord& b : gStatusImages) b = ImageRecord{};
    gSelectedObject = -1;
    gTargetPickMode = 0;
    gScriptInterface.currentCog = 0;
    gMiniMapSelectionListShown = 0;
    gMapWidth = gMapHeight = 0;
    ViewFixture::TearDown();
  }
  // A 2D object whose second image (of the colour) lies on the ground.
  int32_t AddGroundLayer(int32_t armor, uint16_t colour, int32_t x, int32_t y) {
    // The counter keeps running across tests, so each layer's resource gets a name of its own.
    static int32_t count = 0;
    char name[32];
    std::snprintf(name, sizeof name, "Layer%d", ++count);
    int32_t r = AddImageResource(name, 20, 20, colour, armor);
    gResources[r].companionImage = FlatImage(20, 20, colour);
    int32_t obj = AddDrawnObject(r, x, y);
    gObjects[obj].companionRef = IMAGE_REF_COMPANION;
    return obj;
  }
};

TEST_F(ObjectPasses, SecondImagesLieInClassOrderWhateverTheirIndices) {
  AddDrawnObject(AddImageResource("Spare", 2, 2, 0), 5, 5);  // slot 0 never takes part
  AddGroundLayer(0, kGreen, 60, 60);
  AddGroundLayer(30, kBlue, 62, 60);
  AddGroundLayer(91, kRed, 64, 60);
  // The layers are 20 wide and centred on their objects, so green covers columns 50 to 69, blue 52
  // to 71 and red 54 to 73. Red has the highest index, so drawing by index would leave it on top
  // at column 62.
  DrawClassOrdered2DObjects(0, 0, kWidth, kHeight, 0, 0, 1.0f);
  EXPECT_EQ(At(62, 60), kGreen) << "ARMOR 91, then 30, then the rest";
  EXPECT_EQ(At(72, 60), kRed) << "the ARMOR 91 layer shows where nothing covers it";
  EXPECT_EQ(At(71, 60), kBlue);
  EXPECT_EQ(At(69, 60), kGreen);
  // The ARMOR 91 layer lies under the ARMOR 30 one.
  ClearObjectTables();
  std::fill(picture.begin(), picture.end(), kGround);
  AddDrawnObject(AddImageResource("Spare2", 2, 2, 0), 5, 5);
  AddGroundLayer(30, kBlue, 60, 60);
  AddGroundLayer(91, kRed, 62, 60);
  DrawClassOrdered2DObjects(0, 0, kWidth, kHeight, 0, 0, 1.0f);
  // Both layers cover this pixel, and blue wins although it has the lower index, so the class
  // decides and not the order of adding.
  EXPECT_EQ(At(61, 60), kBlue);
}

TEST_F(ObjectPasses, MarkFramesAndBlinking) {
  // The two inputs are added and divided by 8, with frame 2 as the ceiling: 10 + 7 = 17 gives 2,
  // and 40 + 40 still gives 2.
  const int32_t frames[][3] = {{0, 0, 0}, {7, 0, 0}, {8, 0, 1}, {0, 15, 1}, {10, 7, 2}, {40, 40, 2}};
  for (const auto& f : frames) EXPECT_EQ(SideMarkFrame(f[0], f[1]), f[2]) << f[0] << " + " << f[1];

  int32_t res = AddImageResource("Unit", 4, 4, kGreen);
  int32_t enemy = AddDrawnObject(res, 80, 60);
  gPlacements[enemy].side = SIDE_OTHER;
  gObjects[enemy].selectionMark = -16;
  int32_t neutral = AddDrawnObject(res, 20, 60);
  gPlacements[neutral].side = SIDE_NEUTRAL;
  gObjects[neutral].selectionMark = 1;
  gMarkBlinkCounter = 0;
  int32_t shown = 0;
  // The neutral unit keeps its mark through all 64 frames, so a bar drawn for it would push the
  // count past 16.
  for (int32_t frame = 0; frame < 64; ++frame) {
    std::fill(picture.begin(), picture.end(), kGround);
    DrawSelectionMarks(0, 0, kWidth, kHeight, 0, 0, 1.0f);
    shown += std::count(picture.begin(), picture.end(), kBar) > 0 ? 1 : 0;
  }
  EXPECT_EQ(shown, 16) << "a mark of -16 blinks for 16 frames in which it is collected";
  EXPECT_EQ(gObjects[enemy].selectionMark, 0);
  EXPECT_EQ(gObjects[neutral].selectionMark, 1) << "side 3 gets no mark";
}

TEST_F(ObjectPasses, TheMarkerSitsAboveTheUnitShiftedByHalfItsHeight) {
  int32_t res = AddImageResource("Unit", 4, 4, kGreen);
  int32_t unit = AddDrawnObject(res, 80, 90);
  gObjects[unit].selectionMark = 1;
  gObjects[unit].kills = 9;  // frame 1
  DrawSelectionMarks(0, 0, kWidth, kHeight, 0, 0, 1.0f);
  // Sets the lift again after the pass, so that gDrawLift below is the height used for a marker at
  // zoom 1.
  SetDrawAltitude(MARK_LIFT, 1.0f, 0);
  // 80 - 4 - 4 = 72: half the marker's height and a third of its width.
  const int32_t x = 80 - 8 / 2 - 12 / 3;  // the height takes part in x, as the marks always did
  const int32_t y = 90 - gDrawLift;
  EXPECT_NEAR(PixelRed(At(x, y)), 16, 1) << "frame 1 at the marker's corner";
  EXPECT_EQ(At(x - 1, y), kGround);
  EXPECT_EQ(At(x + 12 / 4, y + 8 - 6), kBar) << "the health bar's corner";
  EXPECT_NE(At(x + 12 / 4 - 1, y + 8 - 6), kBar);
}

TEST_F(ObjectPasses, EnemyDotsFollowTheBalance) {
  // At balance 0 the dots show for 16 frames and hide for 16, so frame 32 shows them again. At -10
  // they stay hidden, and at 1 they show even in frames 16 and 31.
  const int32_t rows[][3] = {{-10, 0, 0}, {-10, 20, 0}, {-9, 0, 1}, {-9, 16, 0}, {0, 15, 1},
                             {0, 16, 0},  {0, 31, 0},   {0, 32, 1}, {1, 16, 1},  {1, 31, 1}};
  for (const auto& r : rows) EXPECT_EQ(EnemyDotsShown(r[0], r[1]), r[2]) << "balance " << r[0] << " frame " << r[1];
}

TEST_F(ObjectPasses, TheSelectedUnitOutsideTheMiniMapGetsAnEdgeArrow) {
  struct Edge {
    const char* what;
    float x, y;
    uint16_t colour;
    // The top left corner of the arrow. Along the top and bottom it is centred on the unit's
    // mini-map column: 40 + 400 x 0.1 - 8 = 72. A unit at x -200 would land at 20, so its column
    // is held at the left edge, 40, before the 8 is taken off. At the sides the unit's row is used
    // without centring.
    int32_t arrowX, arrowY;
  };
  // Mini-map at (40, 30), 80 x 60, zoom 0.1, scroll 0: world (0..800, 0..600).
  const Edge edges[] = {
      {"above", 400.0f, -100.0f, kRed, 40 + 40 - 8, 30},
      {"above, left of it", -200.0f, -100.0f, kRed, 40 - 8, 30},
      {"below", 400.0f, 700.0f, kGreen, 40 + 40 - 8, 90 - 17},
      {"left", -100.0f, 300.0f, kBlue, 40, 30 + 30},
      {"right", 900.0f, 300.0f, 0x7FFF, 120 - 17, 30 + 30},
  };
  int32_t res = AddImageResource("Unit", 4, 4, kGreen);
  int32_t unit = AddDrawnObject(res, 0, 0);
  gSelectedObject = unit;
  for (const Edge& e : edges) {
    std::fill(picture.begin(), picture.end(), kGround);
    gPlacements[unit].x = e.x;
    gPlacements[unit].y = e.y;
    gMiniMapBlink = 6;  // the pass raises it to 8 before the arrow: shown
    DrawMiniMapObjects(40, 30, 80, 60, 0, 0, 0.1f);
    EXPECT_EQ(At(e.arrowX, e.arrowY), e.colour) << e.what;
    // The 4 x 4 arrow art is stretched to 16 x 16, and the exact count also shows that no second
    // arrow was drawn.
    EXPECT_EQ(CountColour(e.colour), 16 * 16) << e.what << ": one 16 x 16 arrow";
  }
  // Inside the rectangle: the magenta mark.
  std::fill(picture.begin(), picture.end(), kGround);
  gPlacements[unit].x = 400.0f;
  gPlacements[unit].y = 300.0f;
  gObjects[unit].cellX = 400;
  gObjects[unit].cellY = 300;
  gMiniMapBlink = 6;
  DrawMiniMapObjects(40, 30, 80, 60, 0, 0, 0.1f);
  // The condition is a nonzero constant, so the expected pixel is 255 x 1024 + 255 cut to 16 bits,
  // 0xFCFF, at 40 + 40 across and 30 + 30 down.
  EXPECT_EQ(At(80, 60), 0xFCFF & 0x7FFF ? static_cast<uint16_t>(255 * 1024 + 255) : 0);
}

TEST_F(ObjectPasses, LodgmentDotsFollowThePickTheListAndTheCommandGroup) {
  constexpr uint16_t kDarkBlue = 26;        // (0, 0, 26)
  constexpr uint16_t kWhite = 0x7FFF;       // (31, 31, 31): not a unit, building or supply
  int32_t res = AddImageResource("Dot", 2, 2, kGreen);
  AddDrawnObject(res, 5, 5);                     // slot 0 never takes part
  int32_t plain = AddDrawnObject(res, 20, 20);   // an enemy lodgment, spotted
  int32_t marked = AddDrawnObject(res, 60, 20);  // the same with a LODGE value
  // Covers slots 0 to 2, which is why both lodgments are added before the unit and the site.
  gLodgmentCount = 3;
  for (int32_t i : {plain, marked}) {
    gPlacements[i].side = SIDE_OTHER;
    gObjects[i].flags |= OBJ_FLAG_SPOTTED;
  }
  gPlacements[marked].selectable = 1;
  AddDrawnObject(res, 100, 20);  // a side-1 unit
  int32_t site = AddDrawnObject(res, 140, 20);
  InstallBehaviourHandler(site, HANDLER_BUILD_BUILDING);
  const struct {
    const char* what;
    int32_t pick, list, cog;
    // The last two rows show that a command group outranks a pick: the marked lodgment turns from
    // dark blue to white.
    uint16_t plainDot, markedDot;
  } cases[] = {
      {"nothing active: lodgments stay out", 0, 0, 0, kGround, kGround},
      {"a target pick", 1, 0, 0, kWhite, kDarkBlue},
      {"the selection list shown", 0, 1, 0, kWhite, kDarkBlue},
      {"a command group: marked lodgments drawn by side", 0, 0, 3, kWhite, kWhite},
      {"a command group during a pick", 1, 0, 3, kWhite, kWhite},
  };
  for (const auto& c : cases) {
    std::fill(picture.begin(), picture.end(), kGround);
    gTargetPickMode = c.pick;
    gMiniMapSelectionListShown = c.list;
    gScriptInterface.currentCog = c.cog;
    // At zoom 1 with no scroll, world positions are picture pixels.
    DrawMiniMapObjects(0, 0, kWidth, kHeight, 0, 0, 1.0f);
    EXPECT_EQ(At(20, 20), c.plainDot) << c.what;
    EXPECT_EQ(At(60, 20), c.markedDot) << c.what;
    EXPECT_EQ(At(61, 21), c.markedDot == kWhite ? 0 : kGround) << c.what << ": only a side dot has a shadow";
    EXPECT_EQ(At(100, 20), kWhite) << c.what << ": a side-1 unit always has its dot";
    EXPECT_EQ(At(140, 20), kGround) << c.what << ": a site being built has none";
    EXPECT_EQ(At(141, 21), kGround) << c.what;
  }
}

}  // namespace
