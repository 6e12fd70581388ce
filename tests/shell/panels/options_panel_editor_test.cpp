// The game options panel in the editor modes: its own modal loop over the
// screen saved when its images were loaded, taking clicks until Escape.
#include <gtest/gtest.h>

#include "net/net_services.h"
#include "os/os_events.h"
#include "platform/graphics/blitters.h"
#include "platform/graphics/render_target.h"
#include "shell/game_options.h"
#include "shell/shell_globals.h"
#include "shell/shell_fixture.h"
#include "world/objects/object_slots.h"

namespace {

using namespace shell_test;

class OptionsPanelEditor : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ResetGameOptions();
    gNetMode = 0;
  }
  void TearDown() override {
    gEditorMode = 0;
    gLodgmentEditorMode = 0;
    FreeOptionsPanelImages();
    ShellTest::TearDown();
  }
  static uint16_t PixelAt(int32_t x, int32_t y) {
    const RenderTarget& t = SyncRenderTarget();
    return t.pixels[y * t.pitch + x];
  }
};

TEST_F(OptionsPanelEditor, RunsUntilEscapeOverTheSavedScreen) {
  for (uint32_t* mode : {&gEditorMode, &gLodgmentEditorMode}) {
    ResetGameOptions();
    *mode = 1;
    FillRectColour(0, 0, 800, 600, 0x4210);
    LoadOptionsPanelImages(300, 200);
    FillRectColour(0, 0, 800, 600, 0);  // the saved screen, not this, is put back
    // Row 1 ("Air Resources.") is clicked on the fourth pump, then Escape.
    ClickAt(4, 150, 100 + 4 + 18 + 6);
    Press(12, VK_ESCAPE);
    const uint32_t start = OsGetFullPumpCount();
    EXPECT_EQ(DrawGameOptionsPanel(100, 100), 1);
    EXPECT_EQ(gGameOptions[1].value, 0);
    EXPECT_EQ(gGameOptions[0].value, 1);
    // It ran until Escape was pressed and then released.
    EXPECT_GE(OsGetFullPumpCount() - start, 14u);
    EXPECT_EQ(IsKeyDown(VK_ESCAPE), 0);
    EXPECT_EQ(PixelAt(20, 20), 0x4210);   // outside the panel: the saved screen
    EXPECT_NE(PixelAt(102, 295), 0x4210);  // inside the panel: darkened by 38
    *mode = 0;
    FreeOptionsPanelImages();
  }
}

TEST_F(OptionsPanelEditor, OutsideTheEditorsItDrawsOnce) {
  LoadOptionsPanelImages(300, 200);
  const uint32_t start = OsGetFullPumpCount();
  EXPECT_EQ(DrawGameOptionsPanel(100, 100), 0);
  EXPECT_EQ(OsGetFullPumpCount(), start);
}

}  // namespace
