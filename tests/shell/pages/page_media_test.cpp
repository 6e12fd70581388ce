// Page videos and sounds in the frame loop, and the campaign mission menu.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "mission/campaign.h"
#include "mission/mission_loading.h"
#include "shell/page_fixture.h"
#include "platform/input.h"
#include "platform/video/video.h"
#include "shell/pages/page_media.h"
#include "formats/video_writers.h"

namespace {

using page_test::N;
using page_test::PageTest;

class PageMediaTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // Video state and the play-once flag are global, so they start clean here and the video state
    // is reset again after the page is torn down.
    ResetVideoState();
    gPlayOnceActive = 0;
  }
  void TearDown() override {
    PageTest::TearDown();
    ResetVideoState();
  }
  // A 40 x 30 .dod of frames frames, each a flat colour of its own.
  void WriteClip(const std::string& name, int32_t frames) {
    VideoFrames f;
    // Red runs from 1 to 31 and then starts over, so no frame is black and neighbouring frames
    // differ, though frame 31 repeats the colour of frame 0.
    for (int32_t i = 0; i < frames; ++i)
      f.push_back(std::vector<uint16_t>(40 * 30, static_cast<uint16_t>(0x0400 * (i % 31 + 1))));
    WriteFile("vids/" + name, MakeDodVideo(40, 30, f, DodOptions{}));
  }
  int32_t RunFrames(int32_t frames) {
    // Sets only the frame count, so the page needs a wait row, here WAIT_FRAMES, that has already
    // been read.
    gPageWaitFrames = frames;
    return RunPageFrameLoop();
  }
};

TEST_F(PageMediaTest, AClickStartsAStoppedVideoAndStopsAPlayingOne) {
  // Two hundred frames are far more than the runs below can play, so a finished state must come
  // from the click and not from the end of the clip.
  WriteClip("clip.dod", 200);
  PageScriptSpec p;
  AddPageName(&p, "v");
  AddPageRow(&p, "STATIC_VIDEO", {"clip.dod", "none", "100", "100", "0", "0", "0"});
  AddPageRow(&p, "WAIT_FRAMES", {"1"});
  OpenPage(p);
  ASSERT_EQ(ParsePageScript(), 0);
  ASSERT_EQ(gPageElementCount, 1);
  PageElement& e = gPageElements[0];
  ASSERT_NE(e.video, nullptr);
  EXPECT_EQ(e.kind, PAGE_VIDEO);
  // The low 16 bits of the state are compared as the frame number; they are masked because flags
  // such as VIDEO_FINISHED share the same word.
  EXPECT_EQ(e.video->state & 0xFFFF, 1u);  // stopped on its first frame
  RunFrames(10);
  EXPECT_EQ(e.video->state & 0xFFFF, 1u) << "a stopped video stays stopped";
  // The clip covers 100 to 139 across and 100 to 129 down, so this point is inside it. The same
  // click serves both to start and to stop.
  ClickAt(3, 110, 110);
  RunFrames(10);
  EXPECT_GE(VideoFrameCounter(*e.video), 2u) << "the click started it";
  EXPECT_FALSE(e.video->state & VIDEO_FINISHED);
  ClickAt(3, 110, 110);
  RunFrames(10);
  // Stopping also rewinds: the frame number is back at 1 and the finished flag is set.
  EXPECT_EQ(e.video->state & 0xFFFF, 1u) << "the second click stopped it";
  EXPECT_TRUE(e.video->state & VIDEO_FINISHED);
}

TEST_F(PageMediaTest, PlayOnceVideoEndsThePassAndReadingGoesOnWhenItHasPlayed) {
  WriteClip("once.dod", 6);
  PageScriptSpec p;
  AddPageName(&p, "v");
  AddPageRow(&p, "SETPLAYONCE_VIDEO", {"once.dod", "none", "0", "0", "0", "0", "0"});
  AddPageRow(&p, "PLAYONCE_VIDEO", {"v", "0"});
  AddPageRow(&p, "MISSION_NUMBER", {"7"});
  AddPageRow(&p, "WAIT_FRAMES", {"1"});
  OpenPage(p);
  // MISSION_NUMBER stands behind the play-once row, so this global shows how far reading has come:
  // 0 while the video holds it up, 7 once it has gone on.
  gCurrentMission = 0;
  ASSERT_EQ(ParsePageScript(), 0);
  EXPECT_EQ(gCurrentMission, 0) << "the pass ended at PLAYONCE_VIDEO";
  EXPECT_EQ(gPlayOnceActive, 1);
  EXPECT_EQ(gPageElements[0].hidden, 0);
  uint32_t start = OsGetTickCount();
  // The loop ends when the video has played, although no wait row has been read yet.
  EXPECT_EQ(RunPageFrameLoop(), 0);
  // Six frames and the end phase at 24 a second.
  EXPECT_GT(OsGetTickCount() - start, 8 * 41u);
  // When the video is over the loop drops the flag and hides the element, and the next parse goes
  // on from the row after PLAYONCE_VIDEO.
  EXPECT_EQ(gPlayOnceActive, 0);
  EXPECT_EQ(gPageElements[0].hidden, 1);
  ASSERT_EQ(ParsePageScript(), 0);
  EXPECT_EQ(gCurrentMission, 7);
}

TEST_F(PageMediaTest, AQueuedSoundCountsItsDelayFromTheStartOfEachFrameLoopCall) {
  PageScriptSpec p;
  // The delay is 1,000 ms, longer than the 600 ms wait, so one run of the loop cannot reach it.
  AddPageRow(&p, "QUE_SOUND", {"data\\sounds\\none.vag", "1000", "3"});
  AddPageRow(&p, "WAIT", {"600"});
  OpenPage(p);
  ASSERT_EQ(ParsePageScript(), 0);
  ASSERT_EQ(gPageElementCount, 1);
  EXPECT_EQ(gPageElements[0].kind, PAGE_QUEUED_SOUND);
  RunPageFrameLoop();
  EXPECT_EQ(gPageElements[0].kind, PAGE_QUEUED_SOUND);
  // A wait that has ended sets the mode back to none, so mode, start and length are all set by
  // hand to run the loop again without reading more of the page.
  gPageWaitMode = PAGE_WAIT_TIME;
  gPageWaitStart = OsGetTickCount();
  gPageWaitValue = 600;
  RunPageFrameLoop();  // 1,200 ms in all, but each call counts anew
  EXPECT_EQ(gPageElements[0].kind, PAGE_QUEUED_SOUND);
  gPageWaitStart = OsGetTickCount();
  // Now a single call lasts longer than the delay, and the queued element turns into a playing
  // one. This test writes no sound file, and the change does not depend on one.
  gPageWaitValue = 1100;
  gPageWaitMode = PAGE_WAIT_TIME;
  RunPageFrameLoop();
  EXPECT_EQ(gPageElements[0].kind, PAGE_PLAYING_SOUND);
}

TEST_F(PageMediaTest, VideoRowsNeedAnElementOfThePage) {
  PageScriptSpec p;
  AddPageRow(&p, "VID_OFF", {"nothing"});
  AddPageRow(&p, "SET_VIDEO", {"nothing"});
  AddPageRow(&p, "IMMEDIATE_VIDEO", {"missing.dod", "none", "0", "0", "0", "0", "0"});
  AddPageRow(&p, "WAIT_FRAMES", {"1"});
  OpenPage(p);
  // Rows that fail do not stop the pass: the parse still answers 0 and reaches the wait. Three
  // rows come to nothing, but the count below is two.
  ASSERT_EQ(ParsePageScript(), 0);
  EXPECT_EQ(gPageElementCount, 0) << "a missing video makes no element";
  EXPECT_EQ(gPageRefusalCount, 2);
  EXPECT_EQ(gPlayOnceElement, -1);
}

class CampaignMenuTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // Zero makes the menu build its names again, so that each test sees the mission files it wrote
    // and not names kept from an earlier one.
    gCampaignNamesBuilt = 0;
    gCampaignHoverRow = -1;
    gCampaignChoice = 0;
  }
  void TearDown() override {
    gCampaignNamesBuilt = 0;
    PageTest::TearDown();
  }
  // The pointer on row i of the left column (its text starts at x 362).
  void PointAtRow(int32_t i, bool click) {
    gMouseX = 366;
    // Rows are 16 pixels apart, so row 2 is pointed at with y = 198 + 32 = 230.
    gMouseY = 198 + 16 * i;
    if (click) InjectMouseClick(MOUSE_LEFT);
    // Drawing the menu also does the hit test, so the hover row and the choice are up to date
    // after this call.
    DrawCampaignMenu(0);
    // The click is dropped once it has been seen, so that a later draw does not take it again.
    gMouseClicks = 0;
  }
};

TEST_F(CampaignMenuTest, NamesComeFromTheQuotedDescriptionOrTheDefault) {
  WriteFile("data/missions/miss10.mis", std::vector<uint8_t>({}));
  const std::string desc = "; first\r\nMISSION_DESC \"First Contact\" pic.tga\r\n";
  WriteFile("data/missions/miss10.mis", std::vector<uint8_t>(desc.begin(), desc.end()));
  // The description opens a quote and does not close it, which must give an empty name and not the
  // default.
  const std::string single = "MISSION_DESC \"Half a name\r\n";
  WriteFile("data/missions/miss31.mis", std::vector<uint8_t>(single.begin(), single.end()));
  BuildCampaignMissionNames();
  // US names start at mission 10 and ILA names at mission 30, so miss31 lands in entry 1. Missions
  // without a file get a default numbered from 1: entry 2 becomes #3.
  EXPECT_STREQ(gUsMissionNames[0], "First Contact");
  EXPECT_STREQ(gUsMissionNames[2], "US Mission #3");
  EXPECT_STREQ(gIlaMissionNames[0], "ILA Mission #1");
  EXPECT_STREQ(gIlaMissionNames[1], "") << "a single quote names nothing";
  EXPECT_EQ(gCampaignNamesBuilt, 1);
}

TEST_F(CampaignMenuTest, ARowOpensWhenTheMissionBeforeItWasWon) {
  const struct {
    int32_t row;
    int32_t wonBefore;  // won count of the mission before the row's
    bool present;       // the row's mission file is in the data set
    int32_t chosen;
  } cases[] = {
      {0, 0, true, 10},  // the first of its column is always open
      {1, 0, true, 0},   // 11 needs 10 won
      {1, 1, true, 11},
      {5, 2, true, 15},
      {6, 0, true, 0},
      // A mission the data set lacks cannot be chosen, even the first.
      {0, 0, false, 0},
      {3, 1, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const std::string path = "data/missions/miss" + std::to_string(10 + c.row) + ".mis";
    const std::string text = "MISSION_DESC \"A mission\"\r\n";
    // All cases share one folder, so a file left by an earlier case has to go before this one
    // decides whether its mission is present.
    std::filesystem::remove(folder.path / path);
    if (c.present) WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
    // Folder listings are kept, so without this the menu could go by the files of the case before.
    OsForgetFolderListings();
    gCampaignNamesBuilt = 0;
    std::memset(gSettings.won, 0, sizeof gSettings.won);
    // Row r is mission 10 + r and needs the one before it: row 5 is mission 15 and looks at
    // won[14]. Row 0 has no such mission in its column, so nothing is set for it.
    if (c.row > 0) gSettings.won[10 + c.row - 1] = c.wonBefore;
    gCampaignChoice = 0;
    PointAtRow(c.row, true);
    EXPECT_EQ(gCampaignChoice, c.chosen);
    // A row that cannot be chosen is not hovered either, even with the pointer on it.
    EXPECT_EQ(gCampaignHoverRow, c.chosen ? c.row : -1);
  }
}

TEST_F(CampaignMenuTest, TheHoverRowFollowsThePointerAndClearsOffTheMenu) {
  const std::string text = "MISSION_DESC \"A mission\"\r\n";
  WriteFile("data/missions/miss12.mis", std::vector<uint8_t>(text.begin(), text.end()));
  // Fills every byte with 1, which makes each count nonzero whatever its width, so no row is
  // closed for want of a win.
  std::memset(gSettings.won, 1, sizeof gSettings.won);
  PointAtRow(2, false);
  EXPECT_EQ(gCampaignHoverRow, 2);
  EXPECT_EQ(gCampaignChoice, 0);
  // A second draw with the pointer at rest must keep the row, not toggle or clear it.
  PointAtRow(2, false);
  EXPECT_EQ(gCampaignHoverRow, 2);
  gMouseX = 10;
  gMouseY = 10;
  DrawCampaignMenu(0);
  EXPECT_EQ(gCampaignHoverRow, -1);
}

}  // namespace
