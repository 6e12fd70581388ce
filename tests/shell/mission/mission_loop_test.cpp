#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "mission/mission_loading.h"
#include "mission/triggers/mission_outcome.h"
#include "mission/scripts/script_interface.h"
#include "mission/skirmish_setup.h"
#include "mission/triggers/trigger_records.h"
#include "mission/scripts/vada_interpreter.h"
#include "net/net_services.h"
#include "platform/command_line.h"
#include "render/view_transform.h"
#include "shell/mission/mission_frame.h"
#include "shell/screens/debriefing.h"
#include "shell/mission/mission_loop.h"
#include "shell/screens/popups.h"
#include "shell/screens/screen_hooks.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"
#include "units/air/runway_slots.h"
#include "units/combat/effect_objects.h"
#include "units/unit_services.h"
#include "world/map/damaged_tiles.h"
#include "world/objects/object_remove.h"
#include "world/world_tick.h"
#include "shell/shell_fixture.h"

namespace {

// One frame of the given length through the timing step: the clock advances
// by ms, then the step runs.
struct TimingRun {
  int32_t ticks, missionTicks;
  uint32_t slow;
};

TimingRun RunFrames(const std::vector<uint32_t>& frames, bool paused, bool debug) {
  MissionLoopState s{};
  uint32_t now = 1000000;
  s.lastTick = s.lastFrame = now;
  gOptShowTimers = debug ? 1 : 0;
  gNetMode = 0;
  gWorldRunning = 0;
  gPaused = paused ? 1 : 0;
  gMissionTicks = 0;
  gSlowFrameCounter = 0;
  gStartClock = 0;
  TimingRun r{};
  for (uint32_t ms : frames) {
    now += ms;
    if (RunMissionTiming(&s, now)) ++r.ticks;
  }
  r.missionTicks = gMissionTicks;
  r.slow = gSlowFrameCounter;
  gOptShowTimers = 0;
  gPaused = 0;
  return r;
}

TEST(MissionTiming, TicksMissionTicksAndSlowFrames) {
  const struct {
    const char* name;
    std::vector<uint32_t> frames;
    bool paused, debug;
    TimingRun expected;
  } cases[] = {
      {"20 ms frames tick every third frame", {20, 20, 20, 20, 20, 20}, false, false, {2, 2, 0}},
      {"50 ms frames tick every frame", {50, 50, 50, 50}, false, false, {4, 4, 0}},
      // No catch-up: a long frame is one tick; it sets the counter to 10 and
      // counts it down at once.
      {"a 126 ms frame", {126}, false, false, {1, 1, 9}},
      {"a 125 ms frame is not slow", {125}, false, false, {1, 1, 0}},
      // The time drifts: the fifth 10 ms frame is 50 ms after the slow one's tick.
      {"nine fast frames after a slow one", {126, 10, 10, 10, 10, 10, 10, 10, 10, 10}, false, false, {2, 2, 0}},
      {"paused: ticks run, the mission ticks stand", {50, 50, 50}, true, false, {3, 0, 0}},
      {"-T ticks every frame", {5, 5, 5}, false, true, {3, 3, 0}},
  };
  for (const auto& c : cases) {
    const TimingRun r = RunFrames(c.frames, c.paused, c.debug);
    EXPECT_EQ(r.ticks, c.expected.ticks) << c.name;
    EXPECT_EQ(r.missionTicks, c.expected.missionTicks) << c.name;
    EXPECT_EQ(r.slow, c.expected.slow) << c.name;
  }
}

// Effect animations advance in the frames that run the world: a frame
// without a tick, or a paused game, holds them.
TEST(MissionTiming, TheAnimationStepFollowsTheRunningWorld) {
  const struct {
    const char* name;
    uint32_t ms;
    bool paused;
    int32_t step;
  } cases[] = {
      {"a tick", 50, false, 1},
      {"no tick yet", 20, false, 0},
      {"a tick while paused", 50, true, 0},
  };
  for (const auto& c : cases) {
    MissionLoopState s{};
    s.lastTick = s.lastFrame = 1000000;
    gNetMode = 0;
    gWorldRunning = 0;
    gPaused = c.paused ? 1 : 0;
    gAnimationStep = c.step == 0 ? 1 : 0;
    RunMissionTiming(&s, 1000000 + c.ms);
    EXPECT_EQ(gAnimationStep, c.step) << c.name;
  }
  gPaused = 0;
  gAnimationStep = 1;
}

// The view shakes by the strength the explosions set, as far down as across,
// its direction turning frame by frame; the strength runs down by 5 a drawn
// frame and stops at 0.
TEST(MissionFrame, TheScreenShakeJoltsTheViewAndRunsDown) {
  const struct {
    int32_t shake;
    uint32_t frame;
    int32_t offset, next;
  } cases[] = {{15, 0, -15, 10}, {15, 1, 15, 10}, {8, 6, -8, 3}, {3, 7, 3, 0}, {5, 2, -5, 0}, {0, 1, 0, 0},
               {-4, 3, 0, 0}};
  for (const auto& c : cases) {
    int32_t dx = 99, dy = 99;
    ScreenShakeOffset(c.shake, c.frame, &dx, &dy);
    EXPECT_EQ(dx, c.offset) << c.shake << " frame " << c.frame;
    EXPECT_EQ(dy, c.offset) << c.shake << " frame " << c.frame;
    EXPECT_EQ(NextScreenShake(c.shake), c.next) << c.shake;
  }
}

TEST(MissionTiming, TheClockWrapsByUnsignedDifference) {
  MissionLoopState s{};
  s.lastTick = s.lastFrame = 0xFFFFFFF0u;
  gNetMode = 0;
  gWorldRunning = 0;
  EXPECT_FALSE(RunMissionTiming(&s, 0xFFFFFFF0u + 20));
  EXPECT_TRUE(RunMissionTiming(&s, 0x00000030u));  // 64 ms after the first
}

TEST(MissionTiming, TheCountdownStandsWhilePaused) {
  MissionLoopState s{};
  gNetMode = 0;
  gWorldRunning = 0;
  gStartClock = 5;
  gPaused = 1;
  RunMissionTiming(&s, 50);
  EXPECT_EQ(gStartClock, 5);
  gPaused = 0;
  RunMissionTiming(&s, 100);
  EXPECT_EQ(gStartClock, 4);
  gStartClock = 0;
}

std::vector<std::string> gSeen;
void RecordPopup(const char* kind, const char* text) { gSeen.push_back(std::string(kind) + " " + text); }
void RecordScreen(const char* screen, const char* argument) { gSeen.push_back(std::string(screen) + " " + argument); }
void RecordDebriefing(int32_t mode) { gSeen.push_back("RunDebriefing " + std::to_string(mode)); }

class MissionOutcomeTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetDefaultSettings();
    gPopupHook = RecordPopup;
    gScreenHook = RecordScreen;
    gDebriefHook = RecordDebriefing;
    gSeen.clear();
  }
  void TearDown() override {
    gPopupHook = nullptr;
    gScreenHook = nullptr;
    gDebriefHook = nullptr;
    gNetMode = gNetworkMission = gSkirmishGame = gMissionNumber = 0;
    gMissionOutcome = 0;
    ShellTest::TearDown();
  }
};

TEST_F(MissionOutcomeTest, OutcomeGivesPopupDebriefingCountersAndPageResult) {
  enum Game { SINGLE, NETWORK, SKIRMISH, MISSION_OPTION };
  // A network game is released after its debriefing, and says so.
  const std::string kReleasing = "panel Releasing Network Connections:";
  const struct {
    int32_t t, outcome;
    Game game;
    int32_t mission;
    std::vector<std::string> calls;
    int32_t won, ended, pageResult;
  } cases[] = {
      {1, 0, SINGLE, 5, {"result-popup 1", "RunDebriefing 1"}, 1, 0, 0},
      {1, 0, SINGLE, 12, {"result-popup 2", "RunDebriefing 1"}, 1, 0, 0},
      {0, 1, NETWORK, 5, {"RunDebriefing 1", kReleasing}, 0, 0, 0},
      {0, 1, SKIRMISH, 5, {"result-popup 1", "RunDebriefing 1"}, 0, 0, 0},
      {1, 0, MISSION_OPTION, 5, {}, 0, 0, 0},
      {2, 0, SINGLE, 5, {"result-popup 0", "RunDebriefing 0"}, 0, 1, 0},
      {0, 2, NETWORK, 5, {"RunDebriefing 0", kReleasing}, 0, 0, 0},
      {0, 3, SINGLE, 5, {"RunDebriefing 2"}, 0, 1, 0},
      // Won by elimination counts as ended without victory, as the game does.
      {0, 4, SINGLE, 5, {"result-popup 1", "RunDebriefing 1"}, 0, 1, 0},
      {0, 4, NETWORK, 5, {"RunDebriefing 1", kReleasing}, 0, 0, 0},
      {0, 5, SKIRMISH, 5, {"result-popup 0", "RunDebriefing 0"}, 0, 0, 0},
      {0, 6, SINGLE, 5, {}, 0, 0, PAGE_RESULT_LOAD_GAME},
      {0, 9, SINGLE, 5, {}, 0, 0, 0},
      // A mission number outside the tables counts nowhere.
      {1, 0, SINGLE, 500, {"result-popup 1", "RunDebriefing 1"}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SetDefaultSettings();
    gSeen.clear();
    gNetMode = c.game == NETWORK ? 1 : 0;
    gNetworkMission = c.game == NETWORK ? 1 : 0;
    gSkirmishGame = c.game == SKIRMISH ? 1 : 0;
    gMissionNumber = c.game == MISSION_OPTION ? 6 : 0;
    gCurrentMission = c.mission;
    gMissionOutcome = c.outcome;
    gPageResult = 0;
    DispatchMissionOutcome(c.t);
    const std::string name = std::to_string(c.t) + "/" + std::to_string(c.outcome) + "/" + std::to_string(c.game);
    EXPECT_EQ(gSeen, c.calls) << name;
    const int32_t m = BoundMissionIndex(c.mission);
    EXPECT_EQ(gSettings.won[m], c.won) << name;
    EXPECT_EQ(gSettings.endedWithoutVictory[m], c.ended) << name;
    EXPECT_EQ(gPageResult, c.pageResult) << name;
  }
}

TEST_F(MissionOutcomeTest, SaveAndLoadInANetworkMissionOnlyTellsAndPauses) {
  gNetMode = 1;
  gNetworkMission = 1;
  gSaveLoadRequest = 1;
  gGamePaused = 0;
  MissionLoopState s{};
  EXPECT_FALSE(ServeMissionRequests(&s));
  EXPECT_EQ(gSaveLoadRequest, 0);
  EXPECT_EQ(gGamePaused, 1);
  EXPECT_EQ(gSeen, std::vector<std::string>{"panel This feature is not available in multiplayer mode."});
  gGamePaused = 0;
}

TEST_F(MissionOutcomeTest, StandDownYesEndsTheMission) {
  gStandDownRequest = 1;
  gMessagePanelState = PANEL_NONE;
  gMissionOutcome = 0;
  MissionLoopState s{};
  gPopupMode = POPUP_YES_NO;  // the hook leaves the answer as it was: Yes
  ServeMissionRequests(&s);
  EXPECT_EQ(gMissionOutcome, MISSION_STOOD_DOWN);
  EXPECT_EQ(gStandDownRequest, 0);
  ASSERT_EQ(gSeen.size(), 1u);
  EXPECT_EQ(gSeen[0].rfind("popup ", 0), 0u);
}

TEST(MissionCamera, ZoomEasesAndSnapsToThirtySeconds) {
  float z = 1.0f;
  const float expected[] = {0.90625f, 0.8125f, 0.71875f, 0.625f, 0.53125f, 0.5f};
  for (float e : expected) {
    z = StepZoom(z, 0.5f);
    EXPECT_FLOAT_EQ(z, e);
  }
  // A zoom-in toward a target that is no multiple of 1/32 stalls below it.
  z = 0.5f;
  for (int32_t i = 0; i < 20; ++i) z = StepZoom(z, 0.6f);
  EXPECT_FLOAT_EQ(z, 0.59375f);
}

TEST(MissionCamera, ZoomOutLimitAndEmptyMap) {
  float zoom = 0.1f, target = 0.1f;
  LimitZoomOut(&zoom, &target, 800, 582, 10, 40);
  EXPECT_FLOAT_EQ(zoom, 0.25f);
  EXPECT_FLOAT_EQ(target, 0.25f);
  zoom = target = 0.1f;
  LimitZoomOut(&zoom, &target, 800, 582, 0, 0);  // no map: no limit, no division by 0
  EXPECT_FLOAT_EQ(zoom, 0.1f);
}

TEST(MissionCamera, EdgesScrollByThirtyTwoOverZoom) {
  const struct {
    int32_t mx, my;
    float zoom;
    int32_t dx, dy;
  } cases[] = {
      {0, 0, 1.0f, -32, -32}, {1, 300, 1.0f, -32, 0}, {2, 300, 1.0f, 0, 0},    {798, 300, 1.0f, 32, 0},
      {797, 300, 1.0f, 0, 0}, {400, 598, 0.5f, 0, 64}, {799, 599, 0.75f, 42, 42}, {400, 300, 1.0f, 0, 0},
  };
  for (const auto& c : cases) {
    int32_t x = 1000, y = 1000;
    EdgeScroll(&x, &y, c.mx, c.my, 800, 600, c.zoom);
    EXPECT_EQ(x - 1000, c.dx) << c.mx << "," << c.my;
    EXPECT_EQ(y - 1000, c.dy) << c.mx << "," << c.my;
  }
}

TEST(MissionCamera, ArrowSpeedRisesByFourAndDecaysByEight) {
  int32_t v = 0;
  for (int32_t i = 0; i < 16; ++i) v = StepScrollSpeed(v, true, false);
  EXPECT_EQ(v, -64);
  v = StepScrollSpeed(v, true, false);
  EXPECT_EQ(v, -64);
  for (int32_t i = 0; i < 7; ++i) v = StepScrollSpeed(v, false, false);
  EXPECT_EQ(v, -8);
  EXPECT_EQ(StepScrollSpeed(v, false, false), 0);
  EXPECT_EQ(StepScrollSpeed(4, false, false), 0);
  EXPECT_EQ(StepScrollSpeed(60, false, true), 64);
}

TEST(MissionCamera, PointerToWorldTruncatesTowardZero) {
  EXPECT_EQ(PointerToWorld(400, 0, 800, 1.0f, 1000), 1000);
  EXPECT_EQ(PointerToWorld(399, 0, 801, 0.5f, 1000), 998);   // half of 801 is 400: -1 / 0.5
  EXPECT_EQ(PointerToWorld(397, 0, 800, 2.0f, 1000), 999);   // -3 / 2 = -1.5 -> -1
  EXPECT_EQ(PointerToWorld(18, 18, 582, 1.0f, 500), 500 - 291);
}

TEST(MissionFrame, FrameSkipAndCountdown) {
  EXPECT_EQ(FrameSkipAfter(54), 0);
  EXPECT_EQ(FrameSkipAfter(120), 2);
  EXPECT_EQ(FrameSkipAfter(10000), 8);
  char text[32];
  FormatCountdown(6000, text, sizeof text);
  EXPECT_STREQ(text, "5:00:00");
  FormatCountdown(21, text, sizeof text);
  EXPECT_STREQ(text, "0:01:03");
}

TEST(MissionFrame, OpeningPauseByMissionNumber) {
  MissionLoopState s;
  ResetMissionLoopState(&s, 9);
  EXPECT_EQ(s.openingPauseMark, OPENING_PAUSE_DONE);
  ResetMissionLoopState(&s, 10);
  EXPECT_EQ(s.openingPauseMark, 0);
}

}  // namespace

namespace {

std::vector<std::string> gSteps;
void RecordStep(const char* step) { gSteps.emplace_back(step); }

class MissionFrameOrder : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetDefaultSettings();
    gPopupHook = RecordPopup;
    gFrameStepRecorder = RecordStep;
    gSteps.clear();
    gNetMode = 0;
    gWorldRunning = 0;
    gGamePaused = 0;
    gMessagePanelState = PANEL_NONE;
    gPopupMessagePending = 0;
    gStartClock = 0;
    gViewWidth = 800;
    gViewHeight = 600;
    gMapViewWidth = 800;
    gMapViewHeight = 582;
  }
  void TearDown() override {
    gFrameStepRecorder = nullptr;
    gPopupHook = nullptr;
    gStartClock = 0;
    ShellTest::TearDown();
  }
  std::vector<std::string> Frame(MissionLoopState* s) {
    gSteps.clear();
    RunFrameStart(s);
    RunMissionTiming(s, s->lastTick + 50);
    RunFrameBody(s);
    StepMissionMusic(s);
    return gSteps;
  }
};

TEST_F(MissionFrameOrder, ADrawnAndASkippedFrameRunTheirStepsInOrder) {
  MissionLoopState s;
  ResetMissionLoopState(&s, 0);
  gStartClock = 100;                 // the countdown is shown
  gMessagePanelState = PANEL_SHOWING; // the panel is drawn
  const std::vector<std::string> drawn = {
      "map-view", "selection-speech", "camera",  "pointer", "hotkeys",   "clamp",         "orders",
      "drawn",    "clear",            "tile-map", "command-lines", "interface", "resource-tabs", "countdown",
      "message-panel", "present", "music",
  };
  EXPECT_EQ(Frame(&s), drawn);
  // From the fourth frame on, a skip count left by a slow drawing skips the
  // frame: input and the interface's logic run, nothing is drawn or presented.
  s.frame = 3;
  s.skipCount = 2;
  const std::vector<std::string> skipped = {
      "map-view", "selection-speech", "camera", "pointer", "hotkeys", "clamp", "orders",
      "skipped",  "interface", "resource-tabs", "music",
  };
  EXPECT_EQ(Frame(&s), skipped);
  EXPECT_EQ(gFrameDrawn, 0);
  gMessagePanelState = PANEL_NONE;
}

TEST_F(MissionFrameOrder, APendingPopupIsShownAfterTheSecondFrameAndForcesDrawing) {
  MissionLoopState s;
  ResetMissionLoopState(&s, 0);
  gPopupMessagePending = 1;
  std::snprintf(gPopupMessage, sizeof gPopupMessage, "%s", "Hold the valley.");
  gSeen.clear();
  Frame(&s);  // the first frame: not yet
  EXPECT_TRUE(gSeen.empty());
  s.skipCount = 5;
  s.frame = 3;
  const std::vector<std::string> steps = Frame(&s);
  EXPECT_NE(std::find(steps.begin(), steps.end(), "drawn"), steps.end());
  EXPECT_NE(std::find(steps.begin(), steps.end(), "popup"), steps.end());
  EXPECT_EQ(gPopupMessagePending, 0);
}

// A drawn frame runs the shake down by 5 and a skipped one leaves it; the
// camera and the view origin the interface reads go as in frames without it.
TEST_F(MissionFrameOrder, TheScreenShakeRunsDownInDrawnFramesOnly) {
  auto run = [this](int32_t shake, std::vector<int32_t>* shakes) {
    std::vector<int32_t> views;
    MissionLoopState s;
    ResetMissionLoopState(&s, 0);
    gCameraX = 700;
    gCameraY = 500;
    gScreenShake = shake;
    for (int32_t i = 0; i < 5; ++i) {
      if (i == 1) {
        s.frame = 3;
        s.skipCount = 2;  // this frame is skipped
      }
      Frame(&s);
      shakes->push_back(gScreenShake);
      views.insert(views.end(), {gCameraX, gCameraY, gViewOriginX, gViewOriginY});
    }
    return views;
  };
  std::vector<int32_t> shakes, calm;
  const std::vector<int32_t> shaken = run(15, &shakes);
  EXPECT_EQ(shakes, (std::vector<int32_t>{10, 10, 5, 0, 0}));
  EXPECT_EQ(shaken, run(0, &calm));
  EXPECT_EQ(calm, (std::vector<int32_t>{0, 0, 0, 0, 0}));
}

// Counted in every unpaused frame, drawn or skipped; a paused frame stands.
TEST_F(MissionFrameOrder, TheTileAnimationFramesCountUnpausedFrames) {
  MissionLoopState s;
  ResetMissionLoopState(&s, 0);
  gTileAnimationFrames = 0;
  Frame(&s);
  s.frame = 3;
  s.skipCount = 2;
  Frame(&s);  // skipped
  EXPECT_EQ(gTileAnimationFrames, 2u);
  gGamePaused = 1;
  Frame(&s);
  EXPECT_EQ(gTileAnimationFrames, 2u);
  gGamePaused = 0;
}

// What the last mission left in other modules goes back to its start value
// before the next mission's first frame: the runway reservations, the tile
// animation's frame count and damage chain, the scripts' panel flags, the
// shore side a script left for the computer's next shoreside building.
class MissionResets : public shell_test::ShellTest {};

TEST_F(MissionResets, TheLastMissionsWordsStartAgain) {
  gRunwaySlots.aircraft[7] = 40;
  gRunwaySlots.base[7] = 12;
  gRunwaySlots.tick[7] = 300;
  gRunwaySlots.aircraft[RUNWAY_SLOT_COUNT - 1] = 9;
  gTileAnimationFrames = 77;
  gDamageChainId = 5;
  gScriptInterface.panelInactive[0] = gScriptInterface.panelInactive[1] = 1;
  gShoreLandingHeading = 2;
  gBuildSearchRunning = 1;
  for (int32_t i = 0; i < kMissionResetCount; ++i) kMissionResets[i].reset();
  for (int32_t i = 0; i < RUNWAY_SLOT_COUNT; ++i)
    EXPECT_EQ(gRunwaySlots.aircraft[i] | gRunwaySlots.base[i] | gRunwaySlots.tick[i], 0) << "entry " << i;
  EXPECT_EQ(gTileAnimationFrames, 0u);
  EXPECT_EQ(gDamageChainId, 0);
  EXPECT_EQ(gScriptInterface.panelInactive[0] | gScriptInterface.panelInactive[1], 0);
  EXPECT_EQ(gShoreLandingHeading, -1) << "no shore side is handed to the next mission's first shoreside building";
  EXPECT_EQ(gBuildSearchRunning, 0);
}

// A skirmish that killed structures and a mission that set off nuclear
// warheads leave their tables behind; the next mission's blasts start small
// and its builders find no dead structure to rebuild.
TEST_F(MissionResets, TheLastMissionsCombatTablesStartAgain) {
  for (int32_t i = 0; i < KILLED_STRUCTURE_RING_SLOTS; ++i) gKilledStructureRing.resources[i] = 40 + i;
  gKilledStructureRing.counter = 35;
  for (int32_t e = 1; e < NUCLEAR_STRIKE_ENTRIES; ++e) gNuclearStrikes[e] = 3 * e;
  gLastNeutralisedSide = 2;
  for (int32_t i = 0; i < kMissionResetCount; ++i) kMissionResets[i].reset();
  for (int32_t i = 0; i < KILLED_STRUCTURE_RING_SLOTS; ++i) EXPECT_EQ(gKilledStructureRing.resources[i], 0) << "entry " << i;
  EXPECT_EQ(gKilledStructureRing.counter, 0);
  for (int32_t e = 0; e < NUCLEAR_STRIKE_ENTRIES; ++e) EXPECT_EQ(gNuclearStrikes[e], 0) << "entry " << e;
  EXPECT_EQ(gLastNeutralisedSide, 0);
}

}  // namespace
