/*
 * Runs single passes of the shell's outer loop with the loaders, pages and mission loop replaced
 * by recorders, and compares the calls that come out. The hooks all end in RecordScreen, which
 * logs the call in gCalls and then plays a matching entry of gActions, so a test can make a page
 * return a result, report Escape or name a briefing. That result steers the rest of the pass or,
 * when the mission leaves it, the next pass. A few tests at the end call plain functions without
 * running the loop.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mission/mission_loading.h"
#include "mission/skirmish_setup.h"
#include "net/net_services.h"
#include "platform/command_line.h"
#include "platform/cpu_speed.h"
#include "shell/main_flow.h"
#include "shell/mission/mission_loop.h"
#include "shell/screens/popups.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"
#include "shell/screens/screens.h"
#include "shell/screens/screen_hooks.h"
#include "shell_fixture.h"
#include "world/objects/object_slots.h"

namespace {

using shell_test::ShellTest;

// What a scripted screen does when it is called.
struct ScreenAction {
  std::string screen, argument;
  int32_t pageResult = 0;
  int32_t leftWithEscape = 0;
  std::string briefing;  // for the mission header: the briefing page it names
};

ScreenAction Act(const char* screen, const char* argument, int32_t pageResult, int32_t escape = 0,
                 const char* briefing = "") {
  return ScreenAction{screen, argument, pageResult, escape, briefing};
}

std::vector<std::string> gCalls;
std::vector<ScreenAction> gActions;

// Logs the call, then plays the first action whose screen and argument both match. The action is
// erased once played, so a second call of the same screen finds nothing and leaves the page result
// alone; two visits need two entries. The return must follow the erase, which invalidates the
// iterator.
void RecordScreen(const char* screen, const char* argument) {
  gCalls.push_back(std::string(screen) + " " + argument);
  for (auto it = gActions.begin(); it != gActions.end(); ++it) {
    if (it->screen != screen || it->argument != argument) continue;
    gPageResult = it->pageResult;
    gPageLeftWithEscape = it->leftWithEscape;
    if (!it->briefing.empty()) std::snprintf(gBriefingPageName, sizeof gBriefingPageName, "%s", it->briefing.c_str());
    gActions.erase(it);
    return;
  }
}

// The mission loop as the main flow sees it: called, and answering -2 or what
// the test set.
uint32_t gEditorModeInMission = 0;
int32_t RecordMission() {
  // Taken before the call is recorded, so a test sees the flag as the mission loop would find it
  // at its start.
  gEditorModeInMission = gEditorMode;
  RecordScreen("RunMission", std::to_string(gCurrentMission).c_str());
  return gScreenHookOutcome;
}
void RecordPage(const char* name) { RecordScreen("RunPageScript", name); }

class MainFlowTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetShellStartValues();
    // Must come before SetDefaultSettings, which picks the resolution from the score: above 400
    // gives the 800 mode.
    gCpuScore = 500;
    SetDefaultSettings();
    gShowMenus = 1;
    gPageResult = 0;
    gMissionNumber = 0;
    gNetHost = 0;
    gNetKeepSession = 0;
    gSkirmishGame = 0;
    gSessionOption = 0;
    gCalls.clear();
    gActions.clear();
    gScreenHook = RecordScreen;
    gMissionLoopHook = RecordMission;
    gPageRunHook = RecordPage;
    gScreenHookOutcome = -2;
  }
  void TearDown() override {
    gScreenHook = nullptr;
    gMissionLoopHook = nullptr;
    gPageRunHook = nullptr;
    gMissionNumber = 0;
    gNetHost = 0;
    gCpuScore = 0;
    ShellTest::TearDown();
  }
  // The screens and loaders called, less the header loads that only clear the map.
  std::vector<std::string> Pass() {
    // Only the log is cleared. An action not yet played stays in gActions and waits for the next
    // pass.
    gCalls.clear();
    RunOuterLoopPass();
    std::vector<std::string> shown;
    for (const std::string& c : gCalls)
      if (c.rfind("LoadMissionHeaderAndClearMap", 0) != 0) shown.push_back(c);
    return shown;
  }
};

using Calls = std::vector<std::string>;

Calls Mission(int32_t n) {
  std::string m = std::to_string(n);
  return {"LoadMissionTriggersAndHeader " + m, "LoadMission " + m, "RunMission " + m};
}
Calls Then(Calls a, const Calls& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(MainFlowTest, PageResultsAndSwitches) {
  const struct {
    const char* name;
    int32_t pageResult, showMenus, popupMode;
    Calls calls;
  } cases[] = {
      {"start", 0, 1, 0, Then({"RunPageScript gamesel\\page1.swt"}, Mission(0))},
      {"second menu", 2, 1, 0, Then({"RunPageScript gamesel\\page1b.swt"}, Mission(0))},
      {"left -1", -1, 1, 0, Mission(0)},
      {"no page", 3, 1, 0, Mission(0)},
      {"load game", 4, 1, 0, Mission(0)},
      {"continue", 1, 1, 0, Mission(0)},
      {"menus off", 0, 0, 0, Mission(0)},
      {"tutorial", 0, 1, 3, Then({"RunPageScript gamesel\\tutst.swt"}, Mission(0))},
  };
  for (const auto& c : cases) {
    // The result left by the pass before chooses the page: 0 opens page1, 2 opens page1b, and -1,
    // 1, 3 and 4 go to the mission without a page.
    gPageResult = c.pageResult;
    gShowMenus = c.showMenus;
    gPopupMode = c.popupMode;
    EXPECT_EQ(Pass(), c.calls) << c.name;
    // Menus are on again even after the case that had them off, so that switch lasts for one pass.
    EXPECT_EQ(gShowMenus, 1) << c.name;
    if (c.popupMode == 3) {
      EXPECT_EQ(gPopupMode, 0);
    }
  }
}

TEST_F(MainFlowTest, PagesThatAskForTheNextScreen) {
  gActions.push_back(Act("RunPageScript", "gamesel\\page1.swt", 4));
  EXPECT_EQ(Pass(), Then({"RunPageScript gamesel\\page1.swt"}, Mission(0)));
  EXPECT_EQ(gPageResult, 0);
  // The mission's result comes after this pass has shown its page, so it steers the following one:
  // 2 opens page1b there.
  gActions.push_back(Act("RunMission", "0", 2));
  EXPECT_EQ(Pass(), Then({"RunPageScript gamesel\\page1.swt"}, Mission(0)));
  EXPECT_EQ(Pass(), Then({"RunPageScript gamesel\\page1b.swt"}, Mission(0)));
}

TEST_F(MainFlowTest, MissionOptionReplaysTheSameMissionWithoutMenus) {
  gMissionNumber = 5;
  // The option counts from 1, so 5 runs mission 4. It stays set after the pass, which is why the
  // second pass repeats the mission.
  EXPECT_EQ(Pass(), Mission(4));
  EXPECT_EQ(Pass(), Mission(4));
  gMissionNumber = 200;  // past the per-mission tables
  EXPECT_EQ(Pass(), Mission(0));
  gMissionNumber = INT32_MIN;  // -M-2147483648: n - 1 stays defined
  EXPECT_EQ(Pass(), Mission(0));
}

// The map-editor flag (which leaves data paths unmapped) never reaches a
// mission.
TEST_F(MainFlowTest, EveryMissionStartsWithTheMapEditorFlagClear) {
  for (int32_t number : {5, 2}) {
    gMissionNumber = number;
    gEditorMode = 1;
    // Starts at 1 so that the 0 expected below can only come from RecordMission finding the flag
    // cleared.
    gEditorModeInMission = 1;
    EXPECT_EQ(Pass(), Mission(number - 1)) << number;
    EXPECT_EQ(gEditorModeInMission, 0u) << number;
  }
  gEditorMode = 0;
}

TEST_F(MainFlowTest, BriefingRunsWithMenusAndBacksOutToTheMainMenu) {
  gActions.push_back(Act("LoadMissionTriggersAndHeader", "0", 0, 0, "brief.swt"));
  // The header load names the briefing, which runs before LoadMission. Its link result opens
  // page1a, and the mission then starts afresh with a second header load; the first action is
  // spent by then, so no second briefing is named.
  gActions.push_back(Act("RunPageScript", "brief.swt", PAGE_RESULT_LINK_TO_MAIN));
  EXPECT_EQ(Pass(), Then({"RunPageScript gamesel\\page1.swt", "LoadMissionTriggersAndHeader 0",
                          "RunPageScript brief.swt", "RunPageScript gamesel\\page1a.swt"},
                         Mission(0)));
  // No briefing without menus and without a page result.
  gShowMenus = 0;
  gActions.push_back(Act("LoadMissionTriggersAndHeader", "0", 0, 0, "brief.swt"));
  EXPECT_EQ(Pass(), Mission(0));
}

TEST_F(MainFlowTest, EscapeThenNoLeadsToTheSecondMenu) {
  gActions.push_back(Act("RunPageScript", "gamesel\\page1.swt", 0, 1));
  // Two visits are scripted to end in Escape, and N answers both. The third page has no action
  // left, so the pass goes on to the mission.
  gActions.push_back(Act("RunPageScript", "gamesel\\page1b.swt", 0, 1));
  Press(4, 'N');
  Press(40, 'N');
  EXPECT_EQ(Pass(), Then({"RunPageScript gamesel\\page1.swt", "RunPageScript gamesel\\page1b.swt",
                          "RunPageScript gamesel\\page1b.swt"},
                         Mission(0)));
}

// Drops the popup's text and logs a fixed word, so the expected calls do not depend on the
// wording.
void RecordPopup(const char* kind, const char*) { RecordScreen(kind, "network"); }

TEST_F(MainFlowTest, AutomaticNetworkStartThatFailsShowsTheMenus) {
  // Without a network the host's start tells so and fails: back to the menus.
  setenv("DOVRAK_NET_NO_TCPIP", "1", 1);
  gPopupHook = RecordPopup;
  gNetHost = -2;
  Calls calls = Pass();
  // The fixture's own TearDown does not reset this hook, so the test removes it itself.
  gPopupHook = nullptr;
  unsetenv("DOVRAK_NET_NO_TCPIP");
  // The page result 2 of a failed start leads to the second menu.
  EXPECT_EQ(calls, Then({"popup network", "RunPageScript gamesel\\page1b.swt"}, Mission(0)));
  EXPECT_EQ(gNetHost, 1);
  EXPECT_EQ(gNetMode, 0);
}

TEST_F(MainFlowTest, CampaignPlaceholders) {
  // 110 takes nextUsMission and 130 takes nextIlaMission. When that is 0, or too large like 200,
  // the number less 100 is used: 110 gives 10. 100 itself is no placeholder and stays, while 250
  // gives 0.
  const struct {
    int32_t mission, nextUs, nextIla, expected;
  } cases[] = {{110, 0, 0, 10}, {110, 12, 0, 12}, {130, 0, 0, 30}, {130, 0, 33, 33}, {115, 0, 0, 15},
               {250, 0, 0, 0},  {110, 200, 0, 10}, {100, 0, 0, 100}, {7, 0, 0, 7}};
  for (const auto& c : cases) {
    gSettings.nextUsMission = c.nextUs;
    gSettings.nextIlaMission = c.nextIla;
    EXPECT_EQ(ResolveCampaignPlaceholder(c.mission), c.expected) << c.mission;
  }
}

TEST(ScreenHooks, TheMissionLoadersATestCanTakeOver) {
  const std::vector<std::string> expected = {
      "LoadMissionTriggersAndHeader", "LoadMission", "LoadMissionHeaderAndClearMap"};
  // Compared as a whole, so a loader added, removed or moved in the table fails here. Mission and
  // Pass above rely on these exact names.
  std::vector<std::string> listed(kHookedScreens, kHookedScreens + kHookedScreenCount);
  EXPECT_EQ(listed, expected);
}

TEST(CpuScore, PassesGiveTheScore) {
  EXPECT_FLOAT_EQ(CpuScoreFromPasses(4150000), 400.0f);
  // One point is 10375 passes, and 4150000 / 10375 = 400.
  EXPECT_FLOAT_EQ(CpuScoreFromPasses(10375), 1.0f);
}

}  // namespace
