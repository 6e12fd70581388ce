// The picture of a panel entry: which of its cases draws, read back from the
// pixels each candidate picture would leave in the box; and the command icons
// the panels borrow from the map's icon records.
#include <gtest/gtest.h>

#include <vector>

#include "mission/blocks/mission_packages.h"
#include "platform/graphics/blitters.h"
#include "platform/graphics/render_target.h"
#include "shell/mission/command_lines.h"
#include "shell/panels/panel_services.h"
#include "shell/shell_fixture.h"
#include "world/objects/objects.h"
#include "world/map/overlay_store.h"
#include "world/objects/resource_record.h"

namespace {

using namespace shell_test;

constexpr uint16_t kBack = 0x0000;
constexpr uint16_t kOverlay = 0x7C00, kPackage = 0x03E0, kType = 0x001F, kIconZero = 0x7FFF;
constexpr int32_t kTypeWithPicture = 2, kTypeWithout = 3, kPackageNumber = 3;

struct Picture {
  std::vector<uint16_t> pixels;
  ImageRecord record{};
  // A picture of one colour with a key colour it does not use.
  Picture(int32_t w, int32_t h, uint16_t colour) : pixels(static_cast<size_t>(w * h), colour) {
    record.pixels = pixels.data();
    record.width = static_cast<uint32_t>(w);
    record.height = static_cast<uint32_t>(h);
    record.keyColour = 0x0421;
  }
};

class PanelPictures : public ShellTest {
 protected:
  Picture overlay{16, 16, kOverlay}, package{16, 16, kPackage}, type{20, 10, kType}, iconZero{32, 24, kIconZero};
  OverlayRecord overlays[1]{};
  uint16_t* overlayPixels[1]{};
  // What the tables held before the test.
  int32_t resources = 0, packages = 0, lodgments = 0, objects = 0;
  OverlayRecord* savedOverlays = nullptr;
  uint16_t** savedOverlayPixels = nullptr;
  uint32_t overlayCount = 0;

  void SetUp() override {
    ShellTest::SetUp();
    SetClipRect(0, 0, 800, 600);  // the keyed blits keep inside it
    resources = gResourceCount, packages = gPackageCount, lodgments = gLodgmentCount, objects = gObjectCount;
    savedOverlays = gOverlays, savedOverlayPixels = gOverlayPixels, overlayCount = gOverlayCount;
    gResourceCount = 4;
    gPackageCount = 4;
    gLodgmentCount = 1;
    gObjectCount = 3;
    gResources[kTypeWithPicture].icon = type.record;
    gResources[kTypeWithout].icon = ImageRecord{};
    gPackages[kPackageNumber].icon = package.record;
    overlays[0].width = 16, overlays[0].height = 16, overlays[0].keyColour = 0x0421;
    overlayPixels[0] = overlay.pixels.data();
    gOverlays = overlays, gOverlayPixels = overlayPixels, gOverlayCount = 1;
    gCommandIcons[0] = iconZero.record;
    gObjects[0].resourceIndex = kTypeWithPicture;  // a lodgment drawn with overlay 0
    gPlacements[0].graphicWord = 0;
    gObjects[1].resourceIndex = kTypeWithPicture;  // a unit standing for package 3
    gObjects[1].packageIndex = kPackageNumber;
    gObjects[2].resourceIndex = kTypeWithPicture;  // a plain unit
    gObjects[2].packageIndex = 0;
  }
  void TearDown() override {
    gResources[kTypeWithPicture].icon = ImageRecord{};
    gPackages[kPackageNumber].icon = ImageRecord{};
    gCommandIcons[0] = ImageRecord{};
    for (int32_t i = 0; i < 3; ++i) gObjects[i] = ObjectRecord{}, gPlacements[i] = PlacementRecord{};
    gResourceCount = resources, gPackageCount = packages, gLodgmentCount = lodgments, gObjectCount = objects;
    gOverlays = savedOverlays, gOverlayPixels = savedOverlayPixels, gOverlayCount = overlayCount;
    ShellTest::TearDown();
  }
  static uint16_t PixelAt(int32_t x, int32_t y) {
    const RenderTarget& t = SyncRenderTarget();
    return t.pixels[y * t.pitch + x];
  }
};

TEST_F(PanelPictures, TheFirstCaseThatAppliesDraws) {
  struct Case {
    const char* what;
    int32_t resource, obj;
    uint16_t corner;  // the box's top-left pixel
    uint16_t far;     // its bottom-right pixel
  };
  const Case cases[] = {
      {"a lodgment shows its overlay", kTypeWithPicture, 0, kOverlay, kOverlay},
      {"a package number", kPackageNumber, -2, kPackage, kPackage},
      {"a type's picture unscaled", kTypeWithPicture, -3, kType, kBack},
      {"resource 0 is the group's icon", 0, -1, kIconZero, kIconZero},
      {"a unit standing for a package", kTypeWithPicture, 1, kPackage, kPackage},
      {"a plain unit its type's picture", kTypeWithPicture, 2, kType, kType},
      {"a type without a picture", kTypeWithout, -1, kIconZero, kIconZero},
      {"no type", -1, -1, kBack, kBack},
      {"a package number out of range", 99, -2, kBack, kBack},
  };
  for (const Case& c : cases) {
    FillRectColour(0, 0, 200, 200, kBack);
    // The box is larger than the type's 20 x 10 picture, so only a scaled
    // picture reaches its far corner.
    DrawPanelPicture(c.resource, c.obj, 50, 60, 32, 24);
    EXPECT_EQ(PixelAt(50, 60), c.corner) << c.what;
    EXPECT_EQ(PixelAt(50 + 31, 60 + 23 - 8), c.far) << c.what;  // above the group mark's digits
  }
}

TEST_F(PanelPictures, ALodgmentWithoutAnOverlayShowsItsType) {
  gPlacements[0].graphicWord = 7;  // names no overlay
  FillRectColour(0, 0, 200, 200, kBack);
  DrawPanelPicture(kTypeWithPicture, 0, 10, 10, 32, 24);
  EXPECT_EQ(PixelAt(10, 10), kType);
}

TEST_F(PanelPictures, APictureOfTheBoxSizeIsDrawnAsItIs) {
  FillRectColour(0, 0, 200, 200, kBack);
  DrawPanelPicture(kTypeWithPicture, -1, 10, 10, 20, 10);
  EXPECT_EQ(PixelAt(10 + 19, 10 + 9), kType);
  EXPECT_EQ(PixelAt(10 + 20, 10 + 9), kBack);
}

TEST_F(PanelPictures, CommandIconsAreTheMapsIconRecords) {
  EXPECT_EQ(GetCommandIcon(0), &gCommandIcons[0]);
  EXPECT_EQ(GetCommandIcon(5), nullptr);  // not loaded
  EXPECT_EQ(GetCommandIcon(-1), nullptr);
  EXPECT_EQ(GetCommandIcon(COMMAND_ICON_RECORDS), nullptr);
}

}  // namespace
