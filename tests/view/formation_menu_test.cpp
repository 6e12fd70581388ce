// The formation menu drawn into an image with the sample icons: the row of
// the selection's category, the current kind unshaded, a click on an icon
// choosing its kind and closing the menu, and nothing when the menu cannot
// apply (no group, mixed land and air, a network game).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "art/formation_icon_writer.h"
#include "net/net_services.h"
#include "os/os_events.h"
#include "platform/graphics/blitters.h"
#include "platform/graphics/render_target.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "shell/mission/mission_frame.h"
#include "units/groups/formations.h"
#include "view/formation_menu.h"
#include "view/hot_rects.h"
#include "world/orders/selection.h"
#include "world_fixture.h"

namespace {

class FormationMenu : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    buffer_.assign(320 * 80, 0x1234);
    image_ = ImageRecord{buffer_.data(), 320, 80, 0, 0, 0, 0};
    SetRenderTargetToImage(&image_);
    SetClipRect(0, 0, 320, 80);
    for (int32_t k = 0; k < FORMATION_KINDS; ++k) {
      std::vector<uint16_t> px = FormationIconPicture(k);
      ImageRecord& icon = gFormationIcons[k];
      icon = ImageRecord{};
      icon.pixels = static_cast<uint16_t*>(AllocateMemory(static_cast<uint32_t>(px.size() * sizeof(uint16_t))));
      std::memcpy(icon.pixels, px.data(), px.size() * sizeof(uint16_t));
      icon.width = icon.height = FORMATION_ICON_SIZE;
      icon.keyColour = px[0];
    }
    int32_t tank = AddResource("Tank", "LAND");
    for (int32_t i = 0; i < 2; ++i) gObjects[AddObject({tank, 100.0f * i, 0.0f})].selectionMark = 1;
    gMultiSelection = 1;
    gFormationMenuOpen = 1;
    gCurrentFormation = FORMATION_GROUP;
    gNetMode = 0;
    ClearInputState();
    OsSetFocusForTest(1);
    gAppActive = 1;
  }
  void TearDown() override {
    OsSetFocusForTest(-1);
    FreeFormationIcons();
    gMultiSelection = 0;
    gFormationMenuOpen = 0;
    ClearInputState();
    FollowBackBuffer();
  }
  uint16_t At(int32_t x, int32_t y) const { return buffer_[static_cast<size_t>(y) * 320 + x]; }
  // Point at the middle of icon c of the row, drawn at (10, 20).
  void PointAt(int32_t c) {
    gMouseX = 10 + c * FORMATION_ICON_SIZE + FORMATION_ICON_SIZE / 2;
    gMouseY = 20 + FORMATION_ICON_SIZE / 2;
  }
  std::vector<uint16_t> buffer_;
  ImageRecord image_{};
};

TEST_F(FormationMenu, ARowOfIconsWithTheCurrentKindUnshaded) {
  gMouseX = gMouseY = 300;
  EXPECT_EQ(DrawFormationMenu(10, 20, 1), 0);
  EXPECT_EQ(gFormationCategory, 1);
  EXPECT_EQ(gFormationMenuOpen, 1);
  // Land row: None, Follow, Group, 3 Abreast. Group's panel keeps its colour;
  // the others are darkened inside their margins.
  int32_t x = 10 + 2 * FORMATION_ICON_SIZE + 6, y = 20 + 5;
  EXPECT_EQ(At(x, y), gFormationIcons[FORMATION_GROUP].pixels[5 * FORMATION_ICON_SIZE + 6]);
  uint16_t plain = gFormationIcons[FORMATION_FOLLOW].pixels[5 * FORMATION_ICON_SIZE + 6];
  uint16_t drawn = At(10 + FORMATION_ICON_SIZE + 6, y);
  EXPECT_EQ(PixelGreen(drawn), PixelGreen(plain) - 4) << "darkened by 4 on each channel";
  EXPECT_EQ(At(10, 20), 0x1234) << "the key-coloured corner is left out";
  EXPECT_EQ(At(10 + 4 * FORMATION_ICON_SIZE + 2, y), 0x1234) << "four icons only";
}

TEST_F(FormationMenu, AClickOnAnIconChoosesItsKindAndClosesTheMenu) {
  struct Case {
    int32_t column;
    int32_t result;
  } cases[] = {{3, FORMATION_ABREAST_3}, {0, FORMATION_MENU_NONE_CHOSEN}, {1, FORMATION_FOLLOW}};
  for (const Case& c : cases) {
    gFormationMenuOpen = 1;
    gHotRectCount = 0;
    PointAt(c.column);
    gMouseClicks = 1;
    EXPECT_EQ(DrawFormationMenu(10, 20, 0), c.result) << "column " << c.column;
    EXPECT_EQ(gFormationMenuOpen, 0);
    ASSERT_EQ(gHotRectCount, 1) << "the menu takes the mouse from the map";
    EXPECT_EQ(gHotRects[0].x0, 10);
    EXPECT_EQ(gHotRects[0].x1, 10 + 4 * FORMATION_ICON_SIZE);
    EXPECT_EQ(gHotRects[0].y1, 20 + 4 * FORMATION_ICON_SIZE);
    ClearInputState();
    gAppActive = 1;
  }
  // Hovering without a click chooses nothing.
  gFormationMenuOpen = 1;
  PointAt(2);
  EXPECT_EQ(DrawFormationMenu(10, 20, 0), 0);
  EXPECT_EQ(gFormationMenuOpen, 1);
}

TEST_F(FormationMenu, NothingWhenTheMenuCannotApply) {
  int32_t plane = AddResource("Plane", "AIR");
  PointAt(1);
  gMouseClicks = 1;
  gNetMode = 1;
  EXPECT_EQ(DrawFormationMenu(10, 20, 1), 0) << "network game";
  EXPECT_EQ(gFormationMenuOpen, 1) << "left alone in a network game";
  gNetMode = 0;
  gMultiSelection = 0;
  EXPECT_EQ(DrawFormationMenu(10, 20, 1), 0) << "no group selected";
  EXPECT_EQ(gFormationMenuOpen, 0);
  gMultiSelection = 1;
  gFormationMenuOpen = 1;
  gObjects[AddObject({plane, 50.0f, 0.0f})].selectionMark = 1;
  EXPECT_EQ(DrawFormationMenu(10, 20, 1), 0) << "land and air together";
  EXPECT_EQ(gFormationMenuOpen, 0);
  EXPECT_EQ(At(10 + FORMATION_ICON_SIZE + 6, 25), 0x1234) << "nothing drawn";
}

// The mission frame opens the menu when a group that can take a formation is
// selected; a choice closes it until the group is selected again; no group,
// or a network game, hides and closes it.
TEST_F(FormationMenu, SelectingAGroupOpensTheMenu) {
  gFormationMenuOpen = 0;
  gFormationMenuShown = 0;
  gMouseX = gMouseY = 300;
  UpdateFormationMenuState();
  EXPECT_EQ(gFormationMenuShown, 1);
  EXPECT_EQ(gFormationMenuOpen, 1);
  EXPECT_EQ(DrawFormationMenu(10, 20, 1), 0) << "open, nothing chosen yet";
  EXPECT_EQ(gFormationCategory, 1);
  EXPECT_EQ(At(10 + 2 * FORMATION_ICON_SIZE + 6, 25), gFormationIcons[FORMATION_GROUP].pixels[5 * FORMATION_ICON_SIZE + 6])
      << "the icons are drawn";
  // A click on Follow chooses it and closes the menu; the next frames keep it closed.
  PointAt(1);
  gMouseClicks = 1;
  EXPECT_EQ(DrawFormationMenu(10, 20, 1), FORMATION_FOLLOW);
  ClearInputState();
  gAppActive = 1;
  EXPECT_EQ(gFormationMenuOpen, 0);
  UpdateFormationMenuState();
  EXPECT_EQ(gFormationMenuOpen, 0);
  EXPECT_EQ(gFormationMenuShown, 1);
  // The group dropped, then selected again: open again.
  gMultiSelection = 0;
  UpdateFormationMenuState();
  EXPECT_EQ(gFormationMenuShown, 0);
  EXPECT_EQ(gFormationMenuOpen, 0);
  gMultiSelection = 1;
  UpdateFormationMenuState();
  EXPECT_EQ(gFormationMenuOpen, 1);
  // Formations are for single player only.
  gNetMode = 1;
  UpdateFormationMenuState();
  EXPECT_EQ(gFormationMenuShown, 0);
  EXPECT_EQ(gFormationMenuOpen, 0);
  gNetMode = 0;
}

}  // namespace
