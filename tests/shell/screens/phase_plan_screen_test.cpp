// The phase plan screen over the sample art: the rows and their states, the
// exit button and the key pair that end it, the screen put back; and the
// shell's side of the phase plan's popups.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "mission/triggers/phase_popups.h"
#include "mission/triggers/trigger_records.h"
#include "art/phase_plan_art_writer.h"
#include "platform/graphics/blitters.h"
#include "platform/text/fonts.h"
#include "shell/screens/screens.h"
#include "shell/settings.h"
#include "shell/shell_fixture.h"

namespace {

using shell_test::ShellTest;

// Gives the screen its art and a plan of three phases with the second one current, so the rows
// include one before, one at and one after the current phase.
class PhasePlanScreen : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    std::string error;
    ASSERT_TRUE(WritePhasePlanArt(folder.str(), &error)) << error;
    OsForgetFolderListings();
    ClearMissionTriggerTables();
    gLastPhase = 3;
    gCurrentPhase = 2;
    // Phases count from 1, so the text at index 0 is left alone.
    for (int32_t n = 1; n <= 3; ++n) std::snprintf(gPhaseTexts[n], PHASE_TEXT_SIZE, "Phase text %d", n);
  }
  void TearDown() override {
    ClearMissionTriggerTables();
    ShellTest::TearDown();
  }
  // Reads the render target as it stands. Pitch counts pixels here, not bytes.
  static uint16_t Pixel(int32_t x, int32_t y) { return gRenderTarget.pixels[y * gRenderTarget.pitch + x]; }
};

TEST_F(PhasePlanScreen, TheExitButtonEndsItAndTheScreenComesBack) {
  // A colour to recognise the old screen by; it is looked for in two opposite corners afterwards.
  FillRectColour(0, 0, 800, 600, 0x1234);
  const uint32_t before = OsGetFullPumpCount();
  // The click is queued ahead because RunPhasePlanScreen keeps its own loop and does not return
  // before it is ended.
  ClickAt(6, 400, 545);
  RunPhasePlanScreen(1);
  EXPECT_GE(OsGetFullPumpCount() - before, 8u) << "ran until the click";
  EXPECT_EQ(Pixel(10, 10), 0x1234) << "the saved screen is put back";
  EXPECT_EQ(Pixel(790, 590), 0x1234);
  // Text shading and shadow are shared by all text drawing, so the screen must leave them off.
  int32_t shading = 0, shadow = 0, dx = 0, dy = 0;
  GetTextEffects(&shading, &shadow, &dx, &dy);
  EXPECT_EQ(shading, 0);
  EXPECT_EQ(shadow, 0);
}

TEST_F(PhasePlanScreen, WithoutASavedScreenThePlanStaysDrawn) {
  ClickAt(4, 400, 545);
  // With 0 nothing is put back, so the plan's own pixels can still be looked at after the return.
  RunPhasePlanScreen(0);
  // The background's title band and the exit button are on screen.
  EXPECT_NE(Pixel(400, 545), Pixel(400, 520));
  EXPECT_NE(Pixel(10, 50), 0);
}

TEST_F(PhasePlanScreen, TheShellShowsThePhasePopupAndClearsItsInputs) {
  // Queued first, since ShowPhasePopup waits for its answer. Yes returns the popup's own mode,
  // here 6, and No returns -1.
  Press(4, 'Y');
  const PhasePopup warning{"Warning:\nThis action will\nviolate your phase plan.", 6, "idd\\id17p001.dkt",
                           "data\\idc\\idd\\sounds\\ids17.vag", 1};
  EXPECT_EQ(ShowPhasePopup(warning), 6);
  EXPECT_STREQ(gPopupPageName, "idd\\id17p001.dkt");
  // The zoom, sound and mode given for this popup must be used up, or the next one would inherit
  // them.
  EXPECT_EQ(gPopupZoom, 0);
  EXPECT_EQ(gPopupSoundPending, 0);
  EXPECT_EQ(gPopupMode, 0);
  Press(4, 'N');
  EXPECT_EQ(ShowPhasePopup(PhasePopup{"Cross the river now?", 4, "", "", 0}), -1);
  // The option is looked up on each call, so a change takes effect without reopening anything.
  gSettings.options.phasePopups = 1;
  EXPECT_EQ(PhaseMessagesWanted(), 1);
  gSettings.options.phasePopups = 0;
  EXPECT_EQ(PhaseMessagesWanted(), 0);
}

}  // namespace
