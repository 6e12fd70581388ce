/*
 * Runs whole pages: a reading pass by ParsePageScript followed by RunPageFrameLoop, with clicks
 * and keys queued beforehand so that they arrive while the loop runs. The outcome is read from the
 * loop's result, the time taken and the shared page globals, above all gCurrentPagePath, which
 * changes when a link or a page row leads elsewhere. Link actions are also called directly, with a
 * PageFrame receiving what the loop should do next. Since those globals outlast a page, tests that
 * run several cases call ResetPage before each one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <cstdlib>

#include <string>

#include "mission/mission_loading.h"
#include "net/net_services.h"
#include "shell/page_fixture.h"
#include "art/phase_plan_art_writer.h"
#include "mission/skirmish_setup.h"
#include "platform/command_line.h"
#include "shell/screens/popups.h"
#include "shell/screens/screen_hooks.h"

namespace {

using page_test::N;
using page_test::PageTest;

class PageRunTest : public PageTest {
 protected:
  // One reading pass and one run of the frame loop; the virtual time it took.
  uint32_t PassAndFrames(const PageScriptSpec& p, int32_t* loopResult) {
    OpenPage(p);
    // The clock starts after the page is opened, so the time covers the parse and the loop but not
    // the writing of the page.
    uint32_t start = OsGetTickCount();
    EXPECT_EQ(ParsePageScript(), 0);
    *loopResult = RunPageFrameLoop();
    return OsGetTickCount() - start;
  }
  // A 10 x 10 picture link at (x, y) drawn w x h, leading to b.swt.
  PageScriptSpec ImageLinkPage(int32_t x, int32_t y, int32_t w, int32_t h, const std::string& extra = "") {
    WriteImage("data/idc/art/ten.tga", 10, 10, 0x4210);
    PageScriptSpec b;
    // The linked page is written so that the link has somewhere to lead, though following it only
    // changes the path here and does not open it.
    AddPageRow(&b, "WAIT_FOREVER");
    WritePage("b.swt", b);
    PageScriptSpec p;
    // The extra row goes ahead of the picture, so a setting such as LINKS_OFF is in force when the
    // link is made.
    if (!extra.empty()) AddPageLine(&p, extra);
    AddPageName(&p, "pic");
    AddPageRow(&p, "STANDARD_IMAGE", {"-art\\ten.tga", N(x), N(y), N(w), N(h), "b.swt", "0"});
    // The wait has to stay last: reading pauses there, and a test that adds rows puts them in
    // front of it.
    AddPageRow(&p, "WAIT", {"400"});
    return p;
  }
};

TEST_F(PageRunTest, WaitsEndInTime) {
  // A timed wait ends once more than its time has passed, hence 1001 for 1000, and it may overrun
  // by about two frames. Frames last between 41 and 50 ms here, so five take 205 to 250. The last
  // number of PLAY_SOUND_WAIT is in seconds.
  const struct {
    const char* row;
    uint32_t atLeast, atMost;
  } cases[] = {
      {"WAIT 1000", 1001, 1000 + 90},
      {"WAIT_FRAMES 5", 5 * 41, 5 * 50},
      {"WAIT_AUDIO 3", 0, 50},    // a silent channel: one frame
      {"WAIT_AUDIO 400", 0, 50},  // no such channel: silent too
      {"PLAY_SOUND_WAIT -x.wav 0 2", 2001, 2000 + 90},
  };
  for (const auto& c : cases) {
    ResetPage();
    PageScriptSpec p;
    AddPageLine(&p, c.row);
    // Starts at a value the test does not accept, so the 0 must have come from the loop.
    int32_t result = -1;
    uint32_t took = PassAndFrames(p, &result);
    EXPECT_EQ(result, 0) << c.row;
    EXPECT_GE(took, c.atLeast) << c.row;
    EXPECT_LE(took, c.atMost) << c.row;
    EXPECT_EQ(gPageWaitMode, PAGE_WAIT_NONE) << c.row;
  }
}

TEST_F(PageRunTest, EscapeEndsTheRunUnlessDisabled) {
  for (int32_t disabled = 0; disabled < 2; ++disabled) {
    ResetPage();
    gPageEscapeDisabled = disabled;
    gPageLeftWithEscape = 0;
    // The same key press is queued in both rounds, so the flag set above is the only difference:
    // one run is cut short with result 1, the other waits its full 600 ms.
    Press(3, VK_ESCAPE);
    PageScriptSpec p;
    AddPageRow(&p, "WAIT", {"600"});
    int32_t result = -1;
    uint32_t took = PassAndFrames(p, &result);
    EXPECT_EQ(result, disabled ? 0 : 1) << disabled;
    EXPECT_EQ(gPageLeftWithEscape, disabled ? 0 : 1) << disabled;
    if (disabled) EXPECT_GT(took, 600u);
    else EXPECT_LT(took, 600u);
  }
}

TEST_F(PageRunTest, ClearPageStartsAgainAtElementZero) {
  PageScriptSpec p;
  AddPageName(&p, "a");
  AddPageRow(&p, "GRID", {"1"});
  AddPageRow(&p, "GRID", {"2"});
  AddPageRow(&p, "CLEAR_PAGE");
  AddPageRow(&p, "GRID", {"3"});
  OpenPage(p);
  EXPECT_EQ(ParsePageScript(), 0);
  // Of three GRID rows only the one after CLEAR_PAGE is left, in element 0 with its number 3 as
  // the width. The name given before the clearing is gone too.
  ASSERT_EQ(gPageElementCount, 1);
  EXPECT_EQ(gPageElements[0].width, 3);
  EXPECT_EQ(FindPageElement("a"), -1);
}

TEST_F(PageRunTest, LastPageSwapsThePathsAndAMissingPageEndsTheRun) {
  // LASTPAGE exchanges the two paths instead of just going back, so a second LASTPAGE would return
  // to test.swt.
  CopyBounded(gPreviousPagePath, "data\\idc\\before.swt", PAGE_PATH_SIZE);
  PageScriptSpec p;
  AddPageRow(&p, "LASTPAGE");
  OpenPage(p);
  EXPECT_EQ(ParsePageScript(), 0);
  EXPECT_STREQ(gCurrentPagePath, "data\\idc\\before.swt");
  EXPECT_STREQ(gPreviousPagePath, "data\\idc\\test.swt");
  // The run: the first page sends on to a page that is not there.
  PageScriptSpec a;
  AddPageRow(&a, "NEXTPAGE", {"missing.swt"});
  // Were the jump to the missing page ignored, this wait would hold the run for good; the time
  // limit below shows that it ended.
  AddPageRow(&a, "WAIT_FOREVER");
  WritePage("a.swt", a);
  uint32_t start = OsGetTickCount();
  RunPageScript("a.swt");
  EXPECT_LT(OsGetTickCount() - start, 2000u);
  // The path has already moved to the missing page when the run ends, and the end does not count
  // as leaving with Escape.
  EXPECT_STREQ(gCurrentPagePath, "data\\idc\\missing.swt");
  EXPECT_EQ(gPageLeftWithEscape, 0);
}

TEST_F(PageRunTest, LinkActions) {
  // An action ends in one of three ways: leave ends the run, returnZero ends the frame loop with 0
  // so that a page is read next, and the phase plan does neither and only skips the rest of the
  // frame.
  const struct {
    int32_t action;
    const char* target;
    bool leave, returnZero;
    const char* path;  // gCurrentPagePath after, "" unchanged
  } cases[] = {
      {LINK_MISSION_BASE + 3, "x", true, false, ""},
      {LINK_BASE_PAGE, "x", false, true, "data\\other\\base.swt"},
      {LINK_LEAVE, "x", true, false, ""},
      {LINK_JUMP, "label", false, true, ""},
      {LINK_MAIN_MENU, "gamesel\\page1a.swt", true, false, "gamesel\\page1a.swt"},
      {LINK_PHASE_PLAN, "x", false, false, ""},
      {LINK_OPEN_PAGE, "p.swt", false, true, "data\\idc\\p.swt"},
      {LINK_TEST, "p.swt", false, true, "data\\idc\\p.swt"},
      {14, "p.swt", false, true, "data\\idc\\p.swt"},  // any other value opens the page
  };
  // The phase plan screen runs over its own art until its exit button is clicked.
  std::string error;
  ASSERT_TRUE(WritePhasePlanArt(folder.str(), &error)) << error;
  // The art has just been written, so folder listings made earlier are forgotten for the screen to
  // find it.
  OsForgetFolderListings();
  ScreenHook savedHook = gScreenHook;
  // Static, because a lambda without captures, as a plain function pointer needs, can still reach
  // it.
  static std::string screens;
  screens.clear();
  gScreenHook = [](const char* screen, const char*) { screens += std::string(screen) + " "; };
  for (const auto& c : cases) {
    ResetPage();
    CopyBounded(gCurrentPagePath, "data\\idc\\here.swt", PAGE_PATH_SIZE);
    CopyBounded(gBasePageFolder, "data\\other\\", PAGE_PATH_SIZE);
    CopyBounded(gBasePageName, "base.swt", PAGE_PATH_SIZE);
    // Seven is neither of the values an action writes, so the checks for 0 and 1 below prove a
    // write. The ticker's 44 does the same work.
    gPageReload = 7;
    gPageResult = 0;
    gCurrentMission = 0;
    gTickerPosition = 44;
    PageFrame f{};
    // The phase plan runs a loop of its own, so the click on its exit button must be queued before
    // the action starts.
    if (c.action == LINK_PHASE_PLAN) ClickAt(2, 400, 545);
    RunLinkAction(c.action, c.target, 0, &f);
    EXPECT_EQ(f.leave, c.leave) << c.action;
    EXPECT_EQ(f.returnZero, c.returnZero) << c.action;
    EXPECT_STREQ(gCurrentPagePath, c.path[0] ? c.path : "data\\idc\\here.swt") << c.action;
    // Leaving and jumping clear the reload flag. A jump returns zero like a page change but stays
    // on the same page, so it sets no reload and no previous path.
    if (c.leave || c.action == LINK_JUMP) { EXPECT_EQ(gPageReload, 0) << c.action; }
    if (c.returnZero && c.action != LINK_JUMP) {
      EXPECT_EQ(gPageReload, 1) << c.action;
      EXPECT_STREQ(gPreviousPagePath, "data\\idc\\here.swt") << c.action;
    }
    // The mission is the action less LINK_MISSION_BASE, here 3, and only that action resets the
    // ticker.
    EXPECT_EQ(gCurrentMission, c.action == LINK_MISSION_BASE + 3 ? 3 : 0) << c.action;
    EXPECT_EQ(gTickerPosition, c.action == LINK_MISSION_BASE + 3 ? 0 : 44) << c.action;
    EXPECT_EQ(gPageResult, c.action == LINK_MAIN_MENU ? PAGE_RESULT_LINK_TO_MAIN : 0) << c.action;
    EXPECT_EQ(f.skipRest, c.action == LINK_PHASE_PLAN) << c.action;
    // A jump only notes the label and switches the search on; finding it is left to the next
    // reading pass.
    if (c.action == LINK_JUMP) {
      EXPECT_EQ(gJumpSearching, 1);
      EXPECT_STREQ(gJumpLabel, "label");
    }
  }
  // The screens built apart are opened (what they answer is theirs).
  PageFrame f{};
  gSkirmishGame = 0;
  // The third argument is the mission, which ends up in gCurrentMission.
  RunLinkAction(LINK_RANDOM_SKIRMISH, "", 6, &f);
  EXPECT_EQ(gSkirmishGame, 1u);
  EXPECT_EQ(gCurrentMission, 6);
  gSkirmishGame = 0;
  gMissionNumber = 0;
  // The save and load screen opens in load-only mode; Escape leaves it.
  At(1, shell_test::KeyDown(VK_ESCAPE));
  At(3, shell_test::KeyUp(VK_ESCAPE));
  // The screen runs until it is left, so the Escape press and release are queued first.
  RunLinkAction(LINK_LOAD_GAME, "", 0, &f);
  EXPECT_EQ(gLoadRequest, 0);
  // Without a network both network links fail back to the menus.
  // Each tells the player so in a popup.
  setenv("DOVRAK_NET_NO_TCPIP", "1", 1);
  // Static so that the captureless hook can count in it, and set to 0 separately because a static
  // is initialised only once.
  static int32_t noNetworkPopups;
  noNetworkPopups = 0;
  gPopupHook = [](const char*, const char* text) {
    // The comparison adds 1 for the expected text and 0 for other popups, so the total of 2 means
    // one such message for each link.
    noNetworkPopups += std::strstr(text, "TCP/IP Support is Not Available.") != nullptr;
  };
  // Hosting sets gNetHost to 1 and leaves it so even when the network fails; joining then has to
  // set it back to 0.
  RunLinkAction(LINK_HOST_GAME, "", 0, &f);
  EXPECT_EQ(gNetHost, 1);
  RunLinkAction(LINK_JOIN_GAME, "", 0, &f);
  gPopupHook = nullptr;
  EXPECT_EQ(noNetworkPopups, 2);
  EXPECT_EQ(gNetHost, 0);
  EXPECT_EQ(gNetMode, 0);
  unsetenv("DOVRAK_NET_NO_TCPIP");
  gScreenHook = savedHook;
}

TEST_F(PageRunTest, AScaledImageIsHotOverItsOwnSize) {
  // Drawn 100 x 100, but the link is the picture's own 10 x 10.
  ClickAt(2, 150, 150);
  int32_t result = -1;
  PassAndFrames(ImageLinkPage(100, 100, 100, 100), &result);
  EXPECT_STREQ(gCurrentPagePath, "data\\idc\\test.swt");
  ResetPage();
  ClickAt(2, 105, 105);
  PassAndFrames(ImageLinkPage(100, 100, 100, 100), &result);
  EXPECT_EQ(result, 0);
  EXPECT_STREQ(gCurrentPagePath, "data\\idc\\b.swt");
  EXPECT_EQ(gPageReload, 1);
}

TEST_F(PageRunTest, LinksOffStopsClicksButStillHighlights) {
  ClickAt(2, 105, 105);
  int32_t result = -1;
  PassAndFrames(ImageLinkPage(100, 100, 0, 0, "LINKS_OFF"), &result);
  EXPECT_EQ(result, 0);  // the wait ended, no link was followed
  EXPECT_STREQ(gCurrentPagePath, "data\\idc\\test.swt");
  // Hovering still picks item 0, the picture, so only the click is ignored.
  EXPECT_EQ(gHoveredItem, 0);
}

TEST_F(PageRunTest, TestLinkOfAMissionNotPassedAnswersTheRightButtonOnly) {
  const struct {
    int32_t score;
    int32_t button;
    bool followed;
  } cases[] = {{80, OS_BUTTON_LEFT, true},   // passed: the plain link stays
               {10, OS_BUTTON_LEFT, false},  // not passed: left does nothing
               {10, OS_BUTTON_RIGHT, true}};
  for (const auto& c : cases) {
    ResetPage();
    // Entry 4 is the mission named by the TESTLINK row below; 80 counts as passed and 10 as not
    // passed.
    gSettings.score[4] = c.score;
    ClickAt(2, 105, 105, c.button);
    PageScriptSpec p = ImageLinkPage(100, 100, 0, 0);
    // Both rows go in just before the closing wait: after the picture, which they look up by name,
    // and ahead of the point where reading pauses.
    p.lines.insert(p.lines.end() - 1, "TESTLINK pic 4");
    p.lines.insert(p.lines.end() - 1, "TESTLINK pic 900");  // no such mission: no effect
    int32_t result = -1;
    PassAndFrames(p, &result);
    EXPECT_STREQ(gCurrentPagePath, c.followed ? "data\\idc\\b.swt" : "data\\idc\\test.swt") << c.score;
  }
}

TEST_F(PageRunTest, PositionsFarOffTheScreenStayInRange) {
  WriteImage("data/idc/art/ten.tga", 10, 10, 0x4210);
  PageScriptSpec p;
  AddPageName(&p, "far");
  // Positions and sizes at the ends of the 32-bit range, where adding a width to an x or scaling
  // to thousandths would overflow if the values were used as they are.
  AddPageRow(&p, "STANDARD_IMAGE", {"-art\\ten.tga", "2147483647", "-2147483648", "2147483647", "5", "none", "0"});
  AddPageRow(&p, "MANIPULATE_IMAGE", {"far", "-2147483648", "2147483647", "2147483647", "-1", "3"});
  AddPageRow(&p, "TICKER", {"2147483647", "2147483647", "2147483647", "\"far away\""});
  AddPageRow(&p, "DIM_PAGE", {"2147483647", "0", "2147483647", "2147483647", "-2147483648", "1", "1"});
  AddPageRow(&p, "TEXTFILE", {"none.txt", "2147483647", "2147483647"});
  AddPageText(&p, "t", 2147483647, -2147483647, {PageTextLink("x.swt", "link")});
  // At some 41 ms a frame, 300 ms leave more than enough frames for the move of 3 to finish, and
  // the click goes through the hit tests meanwhile.
  AddPageRow(&p, "WAIT", {"300"});
  ClickAt(2, 400, 300);
  int32_t result = -1;
  PassAndFrames(p, &result);
  EXPECT_EQ(result, 0);
  ASSERT_GE(gPageElementCount, 1);
  // Coordinates are held to a million either way, so -2147483648 becomes -1000000 and 2147483647
  // becomes 1000000. A million in thousandths is 1,000,000,000, which still fits in 32 bits.
  EXPECT_EQ(gPageElements[0].x, -1000000);  // the move ended on its (held) target
  EXPECT_EQ(gPageElements[0].y, 1000000);
}

}  // namespace
