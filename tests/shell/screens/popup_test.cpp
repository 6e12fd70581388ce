/*
 * Runs the popups, the action box, the result popup and the message panel against queued input and
 * checks what each leaves behind. The popups and boxes keep their own loop until they are
 * answered, so the input has to be queued before the call. The message panel is stepped instead:
 * one call with text opens it, and further calls with null, each after PumpMessages, carry it on
 * until gMessagePanelState returns to none. Mode, zoom, countdown and trigger are globals that one
 * popup uses and resets, so a test sets them again before each opening.
 */
#include <gtest/gtest.h>

#include "mission/scripts/script_interface.h"
#include "net/net_services.h"
#include "os/os_clock.h"
#include "platform/input.h"
#include "shell/screens/popups.h"
#include "shell/shell_globals.h"
#include "shell/shell_fixture.h"

namespace {

using shell_test::ShellTest;

// The box rests at (240, 160) on 800 x 600; its button row is at y 316.
constexpr int32_t ROW_Y = 316 + 8;
// The left button is No in the question modes and the right one is Yes. A popup with a single OK
// has it on the right.
constexpr int32_t LEFT_X = 240 + 40;
constexpr int32_t RIGHT_X = 240 + 320;

enum Input { ENTER, ESCAPE, KEY_Y, KEY_N, CLICK_LEFT, CLICK_RIGHT };

class PopupTest : public ShellTest {
 protected:
  // Queues the input for the fourth pump, by which time the popup called next is already open.
  void Give(Input input) {
    switch (input) {
      case ENTER: Press(4, VK_RETURN); break;
      case ESCAPE: Press(4, VK_ESCAPE); break;
      case KEY_Y: Press(4, 'Y'); break;
      case KEY_N: Press(4, 'N'); break;
      case CLICK_LEFT: ClickAt(4, LEFT_X, ROW_Y); break;
      case CLICK_RIGHT: ClickAt(4, RIGHT_X, ROW_Y); break;
    }
  }
};

// Yes leaves the mode's own number and No leaves -1. Enter and Escape differ by mode: in mode 4
// they give 1, an answer of its own, while in modes 5 and 6 they count as No. Mode 3 keeps its
// number for the left button and gives 0 for the right one or Enter.
TEST_F(PopupTest, ModesAndTheirAnswers) {
  const struct {
    int32_t mode;
    Input input;
    int32_t result;
  } cases[] = {
      {0, ENTER, 0},       {0, ESCAPE, 0},      {0, CLICK_RIGHT, 0}, {-1, ENTER, 0},     {3, CLICK_LEFT, 3},
      {3, ENTER, 0},       {3, CLICK_RIGHT, 0}, {4, ENTER, 1},       {4, ESCAPE, 1},     {4, KEY_Y, 4},
      {4, KEY_N, -1},      {4, CLICK_RIGHT, 4}, {4, CLICK_LEFT, -1}, {5, ENTER, -1},     {5, KEY_Y, 5},
      {6, ESCAPE, -1},     {6, KEY_Y, 6},       {6, CLICK_LEFT, -1},
  };
  for (const auto& c : cases) {
    Give(c.input);
    // gPopupMode is both the request and the answer, so the last case's answer has to be
    // overwritten here.
    gPopupMode = c.mode;
    ShowPopupMessage("Reinforcements have arrived at the landing zone.");
    EXPECT_EQ(gPopupMode, c.result) << "mode " << c.mode << " input " << c.input;
    EXPECT_EQ(gPopupImagesLoaded, 0);
    EXPECT_EQ(gPopupBoxX, 240);
    EXPECT_EQ(gPopupBoxY, 160);
  }
}

// Every way out other than Yes gives 0, so a hasty Enter or Escape cannot confirm the question.
TEST_F(PopupTest, AskYesNoIsYesOnlyForTheYesButton) {
  const struct {
    Input input;
    int32_t answer;
  } cases[] = {{ENTER, 0}, {ESCAPE, 0}, {KEY_Y, 1}, {KEY_N, 0}, {CLICK_RIGHT, 1}, {CLICK_LEFT, 0}};
  for (const auto& c : cases) {
    Give(c.input);
    EXPECT_EQ(AskYesNo("Exit Program?"), c.answer) << c.input;
    EXPECT_EQ(gPopupImagesLoaded, 0);
  }
}

TEST_F(PopupTest, ShortTextShowsNothingAndFreesTheImages) {
  // No input is queued: a two-letter text must return without waiting, and the mode stays at 5
  // because nobody answered.
  gPopupMode = 5;
  ShowPopupMessage("ok");
  EXPECT_EQ(gPopupMode, 5);
  EXPECT_EQ(gPopupImagesLoaded, 0);
}

TEST_F(PopupTest, CountdownClosesThePopupAfterItsFrames) {
  gPopupMode = 0;
  // No input is queued here either, so only the countdown can end the popup. 100 frames taking at
  // least 3200 milliseconds means 32 milliseconds or more a frame.
  gPopupCountdown = 100;
  uint32_t pumps = OsGetFullPumpCount(), start = OsGetTickCount();
  ShowPopupMessage("This message closes by itself.");
  EXPECT_EQ(gPopupMode, 0);
  EXPECT_GE(OsGetFullPumpCount() - pumps, 100u);
  EXPECT_GE(OsGetTickCount() - start, 3200u);
  EXPECT_EQ(gPopupCountdown, 0);
}

TEST_F(PopupTest, FlagsAreUsedByTheNextPopupAndCleared) {
  gPopupZoom = 1;
  gPopupPreformatted = 1;
  Press(4, VK_RETURN);
  gPopupMode = 0;
  ShowPopupMessage("Zoomed and preformatted.");
  EXPECT_EQ(gPopupZoom, 0);
  EXPECT_EQ(gPopupPreformatted, 0);
}

TEST_F(PopupTest, ActionBoxRefusesTheWrongAnswerThenAcceptsTheRightOne) {
  // The last argument, 2, is the only answer accepted. The click on A opens a refusal, Escape
  // closes that, and the click on B then ends the box. At least 40 pumps must pass, which shows
  // that the first click did not end it.
  ClickAt(4, 300, 110 + 60);     // option A: refused
  Press(20, VK_ESCAPE);          // ends the refusal
  ClickAt(40, 300, 110 + 200);   // option B
  uint32_t pumps = OsGetFullPumpCount();
  EXPECT_EQ(ChooseActionBox("Attack the bridge.", "Hold the depot.", 2), 2);
  EXPECT_GE(OsGetFullPumpCount() - pumps, 40u);
}

// With 0 as the last argument either answer is accepted. The two middle cases lie close to the
// border: 140 below the top still belongs to the first option, 160 to the second.
TEST_F(PopupTest, ActionBoxAnswersOnlyOneOrTwo) {
  const struct {
    int32_t y, answer;
  } cases[] = {{110 + 10, 1}, {110 + 140, 1}, {110 + 160, 2}, {110 + 300, 2}};
  for (const auto& c : cases) {
    ClickAt(4, 300, c.y);
    EXPECT_EQ(ChooseActionBox("First", "Second", 0), c.answer) << c.y;
  }
}

TEST_F(PopupTest, ResultPopupClosesOnEnter) {
  Press(4, VK_RETURN);
  EXPECT_EQ(ShowMissionResultPopup(1), 1);
  Press(4, VK_SPACE);
  EXPECT_EQ(ShowMissionResultPopup(3), 1);
}

TEST_F(PopupTest, MessagePanelStaysUntilOkAndClosesOnItsTrigger) {
  gPanelDismissTrigger = PANEL_TRIGGER_NONE;
  gPanelNoOk = 0;
  ShowMessagePanel("Objective complete: the depot is secured.", 1);
  EXPECT_EQ(gMessagePanelState, PANEL_SHOWING);
  PumpMessages();
  ShowMessagePanel(nullptr, 1);
  EXPECT_EQ(gMessagePanelState, PANEL_SHOWING);
  // The click needs a pump to arrive and a step to be acted on, so up to four frames are allowed.
  // The limit keeps a panel that fails to close from hanging the test.
  ClickAt(1, RIGHT_X, ROW_Y);
  for (int32_t i = 0; i < 4 && gMessagePanelState; ++i) {
    PumpMessages();
    ShowMessagePanel(nullptr, 1);
  }
  EXPECT_EQ(gMessagePanelState, PANEL_NONE);
  EXPECT_EQ(gPopupImagesLoaded, 0);

  ShowMessagePanel("Closes at once.", 1);
  // The trigger is set while the panel is open and acts on the next step. It is then reset to
  // none, or it would close the next panel too.
  gPanelDismissTrigger = PANEL_TRIGGER_AT_ONCE;
  ShowMessagePanel(nullptr, 1);
  EXPECT_EQ(gMessagePanelState, PANEL_NONE);
  EXPECT_EQ(gPanelDismissTrigger, PANEL_TRIGGER_NONE);

  ShowMessagePanel("ab", 1);  // too short: closes
  EXPECT_EQ(gMessagePanelState, PANEL_NONE);
  EXPECT_EQ(gPopupImagesLoaded, 0);
}

// A panel a script opened as inactive holds the game still (state 3, paused
// without the pause screen) until Enter closes it; its flags serve that one
// opening. In a network game the same panel lets the game run.
TEST_F(PopupTest, AnInactivePanelHoldsTheGameUntilItCloses) {
  gPanelDismissTrigger = PANEL_TRIGGER_NONE;
  gPanelNoOk = 0;
  gGamePaused = gPauseShown = 0;
  // Both flags are set, and both must be cleared by the one opening that uses them.
  gScriptInterface.panelInactive[0] = gScriptInterface.panelInactive[1] = 1;
  gMessagePanelState = PANEL_REQUESTED;
  ShowMessagePanel("Stand by for orders from command.", 0);
  EXPECT_EQ(gMessagePanelState, PANEL_SHOWING_PAUSED);
  EXPECT_EQ(gGamePaused, 1);
  EXPECT_EQ(gPauseShown, 1);
  EXPECT_EQ(gScriptInterface.panelInactive[0], 0);
  EXPECT_EQ(gScriptInterface.panelInactive[1], 0);
  Press(1, VK_RETURN);
  for (int32_t i = 0; i < 4 && gMessagePanelState; ++i) {
    PumpMessages();
    ShowMessagePanel(nullptr, 1);
    // The pause may end only on the frame that closes the panel, so it is checked on each frame
    // before that.
    if (gMessagePanelState) { EXPECT_EQ(gGamePaused, 1) << "still held"; }
  }
  EXPECT_EQ(gMessagePanelState, PANEL_NONE);
  EXPECT_EQ(gGamePaused, 0);
  EXPECT_EQ(gPauseShown, 0);
  // The next panel, opened without the flags, lets the game run.
  ShowMessagePanel("An ordinary report.", 1);
  EXPECT_EQ(gMessagePanelState, PANEL_SHOWING);
  EXPECT_EQ(gGamePaused, 0);
  gPanelDismissTrigger = PANEL_TRIGGER_AT_ONCE;
  ShowMessagePanel(nullptr, 1);
  EXPECT_EQ(gMessagePanelState, PANEL_NONE);
  // A network game does not stop for one player's panel.
  const int32_t netMode = gNetMode;
  gNetMode = 1;
  gScriptInterface.panelInactive[0] = 1;
  ShowMessagePanel("Hold the bridge.", 1);
  EXPECT_EQ(gMessagePanelState, PANEL_SHOWING);
  EXPECT_EQ(gGamePaused, 0);
  // The flag is used up in a network game as well, although it had no effect. Otherwise it would
  // hold a later panel.
  EXPECT_EQ(gScriptInterface.panelInactive[0], 0);
  gPanelDismissTrigger = PANEL_TRIGGER_AT_ONCE;
  ShowMessagePanel(nullptr, 1);
  gNetMode = netMode;
}

TEST_F(PopupTest, MessagePanelTriggeredByAUnitThatIsGone) {
  // The trigger can also be an object's id. When no such object exists the panel closes in the
  // call that opened it, having switched its OK button off; that switch is a global and is reset
  // below.
  gPanelDismissTrigger = 12345;  // no object holds the id
  ShowMessagePanel("Find the scout.", 1);
  EXPECT_EQ(gPanelNoOk, 1);
  EXPECT_EQ(gMessagePanelState, PANEL_NONE);
  gPanelNoOk = 0;
}

}  // namespace
