// The options screen: the slider conversions (a damaged settings file's huge
// values included), every widget changing its working value and the value
// reaching config.gam and surviving a reread, Cancel answered No keeping the
// screen, the inert 3D switch, and the key pairs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "art/map_ui_art_writer.h"
#include "os/os_clock.h"
#include "platform/command_line.h"
#include "platform/input.h"
#include "render/lights.h"
#include "shell/screens/options_screen.h"
#include "shell/screens/popups.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"
#include "shell/shell_fixture.h"
#include "world/effects.h"

namespace {

using shell_test::ShellTest;

// A slider step is worth 11 stored units, so 88 becomes 968. The last step, 89, is the exception:
// it stores 1024 and not 979, so that the far end means full volume. The way back divides by 11
// and drops the rest (625 / 11 gives 56), then holds the result to 89, which is why 979 and 1024
// both land on the end.
TEST(OptionsConversions, SlidersAndStoredVolumes) {
  EXPECT_EQ(StoredFromSlider(88), 968u);
  EXPECT_EQ(StoredFromSlider(89), 1024u);
  EXPECT_EQ(StoredFromSlider(0), 0u);
  EXPECT_EQ(StoredFromSlider(500), 1024u);
  EXPECT_EQ(SliderFromStored(979), 89);
  EXPECT_EQ(SliderFromStored(968), 88);
  EXPECT_EQ(SliderFromStored(1024), 89);
  EXPECT_EQ(SliderFromStored(625), 56);
  // A damaged file: far past the end still shows the end, never a wrap.
  EXPECT_EQ(SliderFromStored(0x45564153u), 89);
  // The largest unsigned value would turn negative if it were made signed before the limit is
  // applied. The next line takes the same value all the way round: slider 89, stored 1024, volume
  // 16174.
  EXPECT_EQ(SliderFromStored(0xFFFFFFFFu), 89);
  EXPECT_EQ(SliderToVolume(static_cast<int32_t>(StoredFromSlider(SliderFromStored(0xFFFFFFFFu)))), 16174);
}

// Opens the options screen over freshly written art and default settings. The tests then step it
// one frame at a time by setting the mouse globals directly, with no message queue in between.
class OptionsScreen : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    std::string error;
    ASSERT_TRUE(WriteMapInterfaceArt(folder.str(), &error)) << error;
    // The art has just been written into the test folder, so folder listings taken before that
    // would not show it.
    OsForgetFolderListings();
    SetDefaultSettings();
    InitKeyPairMap();
    gLightsEnabled = 1;
    gTrailsEnabled = 1;
    gInMission = 0;
    gOptWindowed = 0;
    g3DUnavailable = 0;
    // Opened last, after the settings and the live switches are in place, so that the working
    // values start from known ones.
    OpenOptionsScreen();
  }
  void TearDown() override {
    FreeOptionsScreen();
    // The hook and the two flags are globals. Left set, they would carry a canned answer or an
    // inert switch into the next test.
    gPopupHook = nullptr;
    gOptWindowed = 0;
    gInMission = 0;
    ShellTest::TearDown();
  }
  // One frame with the pointer at (x, y) and a new left click.
  static int32_t ClickFrame(int32_t x, int32_t y) {
    gMouseX = x;
    gMouseY = y;
    // A new press shows in both the held buttons and the clicks. Both are cleared after the step,
    // so the next frame does not see the button still down and take it for a drag.
    gMouseButtons = gMouseClicks = MOUSE_LEFT;
    const int32_t outcome = StepOptionsScreen();
    gMouseButtons = gMouseClicks = 0;
    return outcome;
  }
  // Reads config.gam back without disturbing the test. The live settings are put aside and
  // replaced by defaults first, so a changed value in the result can only have come from the file.
  // The live settings are restored before returning.
  static GameSettings Reread() {
    GameSettings saved = gSettings;
    SetDefaultSettings();
    EXPECT_EQ(ReadSettingsFile(), 1);
    GameSettings read = gSettings;
    gSettings = saved;
    return read;
  }
};

TEST_F(OptionsScreen, AClickOnASliderBarSetsItsPositionFromTheBarsLeftEnd) {
  // The bar starts at x 589 and one pixel is one step: 600 gives 11, 682 would give 93 and is held
  // to 89, and 589 itself gives 0.
  ClickFrame(600, 346);
  EXPECT_EQ(gOptionsWork.slider[SLIDER_MUSIC], 11);
  ClickFrame(682, 367);
  EXPECT_EQ(gOptionsWork.slider[SLIDER_EFFECTS], 89) << "held to the end";
  ClickFrame(589, 389);
  EXPECT_EQ(gOptionsWork.slider[SLIDER_SPEECH], 0);
}

TEST_F(OptionsScreen, AKnobDragMovesItsSliderByThePointersMovement) {
  gOptionsWork.slider[SLIDER_MUSIC] = 40;
  StepOptionsScreen();
  // The pointer takes the knob two pixels right of its position. Moving on by 30 must give 40 + 30
  // = 70; a position counted from the bar's left end would give 72, so the result tells a drag
  // from a bar click.
  ClickFrame(589 + 40 + 2, 345);
  gMouseButtons = MOUSE_LEFT;
  gMouseX = 589 + 40 + 2 + 30;
  StepOptionsScreen();
  EXPECT_EQ(gOptionsWork.slider[SLIDER_MUSIC], 70);
  gMouseX += 100;
  StepOptionsScreen();
  EXPECT_EQ(gOptionsWork.slider[SLIDER_MUSIC], 89);
  gMouseButtons = 0;
}

// One widget: where to click, which stored field it changes, and that field's value before and
// after applying. The member pointer lets one loop check every field.
struct OptionCase {
  const char* name;
  int32_t x, y;
  uint32_t OptionsRecord::*field;
  uint32_t before, after;
};

// Every widget that changes an option: clicked once, applied, read back from
// config.gam as a restart would.
TEST_F(OptionsScreen, EveryOptionChangesItsSettingAndSurvivesARestart) {
  // The three volume clicks are 11 pixels into their bars, so each stores 11 x 11 = 121.
  const OptionCase cases[] = {
      {"shadows", 620, 115, &OptionsRecord::shadows, 1, 0},
      {"lights", 620, 136, &OptionsRecord::lights, 1, 0},
      {"trails", 620, 157, &OptionsRecord::trails, 1, 0},
      {"detail", 620, 178, &OptionsRecord::detail, 0, 1},
      {"fog display", 620, 200, &OptionsRecord::fogDisplay, 1, 0},
      {"music", 600, 346, &OptionsRecord::musicVolume, 625, 121},
      {"effects", 600, 367, &OptionsRecord::effectsVolume, 1024, 121},
      {"speech", 600, 389, &OptionsRecord::speechVolume, 1024, 121},
      {"resolution 1024", 500, 285, &OptionsRecord::resolution, 2, 4},
  };
  for (const OptionCase& c : cases) {
    SetDefaultSettings();
    gSettings.options.lights = 1;
    gLightsEnabled = gTrailsEnabled = 1;
    gSettings.options.resolution = RESOLUTION_800;
    // Refreshes the working copy from the settings just reset, so that no case starts from what
    // the one before it clicked.
    ReadOptions();
    ASSERT_EQ(gSettings.options.*c.field, c.before) << c.name;
    EXPECT_EQ(ClickFrame(c.x, c.y), OPTIONS_GOING_ON) << c.name;
    EXPECT_EQ(gSettings.options.*c.field, c.before) << c.name << ": only the working copy changes";
    ApplyOptions();
    EXPECT_EQ(gSettings.options.*c.field, c.after) << c.name;
    EXPECT_EQ(Reread().options.*c.field, c.after) << c.name;
  }
  EXPECT_EQ(gLightsEnabled, 1) << "the last case kept the light switch";
}

TEST_F(OptionsScreen, ApplyWritesTheWholeRecordAtItsOffsetsAndTheLiveSwitches) {
  // Values no click in this test touches are set away from zero, so that a field lost or cleared
  // on the way to the file would show.
  gSettings.options.kept18 = 1;
  gSettings.options.phasePopups = 1;
  gSettings.options.resolution = RESOLUTION_1280;  // no button: kept
  ReadOptions();
  ClickFrame(620, 136);  // lights off
  ClickFrame(620, 178);  // detail on
  // The click only reports the outcome. Nothing is stored until the caller runs ApplyOptions, as
  // the next line does.
  EXPECT_EQ(ClickFrame(500, 565), OPTIONS_APPLIED);
  ApplyOptions();
  EXPECT_EQ(gLightsEnabled, 0);
  const std::vector<uint8_t> file = ReadFile("data/gamesave/config.gam");
  ASSERT_EQ(file.size(), SETTINGS_FILE_SIZE);
  // The default music value 625 is no step of 11: it comes back as 56 x 11.
  const uint32_t expected[14] = {1024, 1024, 616, 0, 1, 0, 1, RESOLUTION_1280, 1, 0, 1, 1, 1, 1};
  for (int32_t i = 0; i < 14; ++i) {
    uint32_t v = 0;
    std::memcpy(&v, file.data() + 0x600 + 4 * i, 4);
    EXPECT_EQ(v, expected[i]) << "field +" << 4 * i;
  }
  // Fourteen fields of four bytes from 0x600 end at 0x638, and the key pairs follow there at one
  // byte a key. The first pair is Control and H.
  EXPECT_EQ(file[0x638], VK_CONTROL);
  EXPECT_EQ(file[0x639], 'H');
}

// Stands in for the question popup. A No is reported by gPopupMode being -1; the Yes form leaves
// the mode as the caller set it, which counts as agreement.
void AnswerNo(const char*, const char*) { gPopupMode = -1; }
void AnswerYes(const char*, const char*) {}

TEST_F(OptionsScreen, CancelAnsweredNoKeepsTheScreenAndTheWorkingValues) {
  ClickFrame(600, 346);
  ClickFrame(620, 115);
  // A copy of the whole working record, compared byte for byte after the No, so a change to any
  // slider or switch would be noticed.
  const OptionsWork work = gOptionsWork;
  gPopupHook = AnswerNo;
  EXPECT_EQ(ClickFrame(500, 520), OPTIONS_GOING_ON);
  EXPECT_EQ(std::memcmp(&work, &gOptionsWork, sizeof work), 0);
  gPopupHook = AnswerYes;
  EXPECT_EQ(ClickFrame(500, 520), OPTIONS_CANCELLED);
}

TEST_F(OptionsScreen, TheThreeDSwitchIsInertWhenWindowedOrDuringAMission) {
  gOptWindowed = 1;
  ClickFrame(620, 93);
  EXPECT_EQ(gOptionsWork.on[SWITCH_HARDWARE_3D], 0);
  gOptWindowed = 0;
  gInMission = 1;
  ClickFrame(620, 93);
  EXPECT_EQ(gOptionsWork.on[SWITCH_HARDWARE_3D], 0);
  gInMission = 0;
  // The same click with both conditions lifted does turn the switch on, which proves that the two
  // earlier zeros came from the conditions and not from a click that missed.
  ClickFrame(620, 93);
  EXPECT_EQ(gOptionsWork.on[SWITCH_HARDWARE_3D], 1);
}

TEST_F(OptionsScreen, ASettingsFileWithAnEmptyKeyMapGetsTheDefaults) {
  std::memset(&gSettings.keyPairs, 0, sizeof gSettings.keyPairs);
  // A key further down does not save the map: with the first pair zero the whole map counts as
  // empty and is replaced.
  gSettings.keyPairs.keys[5][0] = 'Q';  // only the first two bytes decide
  EXPECT_EQ(InitKeyPairMap(), 1);
  EXPECT_EQ(gSettings.keyPairs.keys[17][0], VK_ESCAPE);
  EXPECT_EQ(gSettings.keyPairs.keys[17][1], VK_ESCAPE) << "a single key is stored as (key, key)";
  EXPECT_EQ(gSettings.keyPairs.keys[22][0], VK_MENU);
  EXPECT_EQ(gSettings.keyPairs.keys[22][1], 'C');
  // The first pair is now filled, so a second call finds nothing to do and returns 0.
  EXPECT_EQ(InitKeyPairMap(), 0);
}

TEST_F(OptionsScreen, EscapeHeldCountsAsItsActionAfterAbout300MillisecondsAndAThirdKeySpoilsIt) {
  At(1, shell_test::KeyDown(VK_ESCAPE));
  PumpMessages();
  PumpMessages();
  ASSERT_TRUE(IsKeyDown(VK_ESCAPE));
  const uint32_t start = OsGetTickCount();
  // The call itself waits while the key is held, so the clock is read on both sides of it. Action
  // 17 is the pair (Escape, Escape), one key standing for both.
  EXPECT_EQ(IsActionKeyDown(17), 1);
  EXPECT_GE(OsGetTickCount() - start, 300u);
  // Q arrives while the wait is running, and a key outside the pair makes the answer 0 although
  // Escape is still down.
  At(2, shell_test::KeyDown('Q'));
  EXPECT_EQ(IsActionKeyDown(17), 0);
  // Both keys are released and the messages pumped, so that no key stays down for a later test.
  At(1, shell_test::KeyUp(VK_ESCAPE));
  At(1, shell_test::KeyUp('Q'));
  PumpMessages();
  PumpMessages();
}

}  // namespace
