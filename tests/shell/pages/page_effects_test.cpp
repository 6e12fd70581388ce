// The laser drawing's steps and the colour fade of pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/page_fixture.h"
#include "platform/cpu_speed.h"
#include "shell/pages/page_effects.h"
#include "shell/pages/page_media.h"
#include "formats/sprite_writers.h"

namespace {

using page_test::N;
using page_test::PageTest;

// A 10-frame picture file (N = 5) and a 4-frame pointer: the frame pair, the
// pointer frame and its offset at every step from -20 to 35.
TEST(LaserSteps, PairsPlayAtTheirStepsAndThePointerFliesInAndOut) {
  // With N = 5 the offset moves 12 across and 8 down for each step. Before step 0 it counts from
  // zero, so step -20 gives 68 - 240 and 70 + 160. During steps 1 to N the pointer rests at (w,
  // h), and after that it counts from N, so step 35 gives 30 * 12 = 360 and 30 * 8 = 240.
  const int32_t pairs = 5, w = 68, h = 70;
  const struct {
    int32_t step;
    uint32_t colour, mask, pointer;
    int32_t dx, dy;
  } cases[] = {
      {-20, 0, 1, 0, 68 - 240, 70 + 160}, {-16, 0, 1, 0, 68 - 192, 70 + 128}, {-15, 0, 1, 0, 68 - 180, 70 + 120},
      {-14, 0, 1, 1, 68 - 168, 70 + 112}, {-13, 0, 1, 2, 68 - 156, 70 + 104}, {-1, 0, 1, 3, 68 - 12, 70 + 8},
      {1, 0, 1, 3, 68, 70},              {3, 4, 5, 3, 68, 70},              {5, 8, 9, 3, 68 + 0, 70 + 0},
      {6, 7, 8, 3, 68 + 12, 70 + 8},     {35, 7, 8, 3, 68 + 360, 70 + 240},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    // While the drawing runs, the colour frame is 2 * (step - 1) and its mask is the frame after
    // it: step 3 gives 4 and 5, step 5 gives 8 and 9. Negative steps already hold the first pair,
    // and steps past N hold 7 and 8.
    LaserFrames f = LaserFramesForStep(c.step, pairs, 10);
    EXPECT_EQ(f.colour, c.colour);
    EXPECT_EQ(f.mask, c.mask);
    // The four pointer frames change only between steps -15 and -12 or so: 0 up to step -15, then
    // 1 at -14, 2 at -13, and 3 by step -1 and from there on.
    LaserPointerPlace p = LaserPointerFor(c.step, pairs, 4, w, h);
    EXPECT_EQ(p.frame, c.pointer);
    EXPECT_EQ(p.dx, c.dx);
    EXPECT_EQ(p.dy, c.dy);
  }
}

TEST(ColourFade, EachChannelMovesTowardItsTargetAndStops) {
  // Channels are five bits wide and are not masked here, so a value above 31 would spill into the
  // next channel.
  auto rgb = [](int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); };
  // A step is a distance in channel units, held at the target. From (0, 10, 31) to (31, 12, 0)
  // with step 4, red rises to 4, green stops at 12 instead of 14, and blue falls to 27.
  const struct {
    uint16_t from, to;
    int32_t step;
    uint16_t out;
  } cases[] = {
      {rgb(0, 0, 0), rgb(31, 31, 31), 0, rgb(0, 0, 0)},     {rgb(0, 0, 0), rgb(31, 31, 31), 5, rgb(5, 5, 5)},
      {rgb(0, 10, 31), rgb(31, 12, 0), 4, rgb(4, 12, 27)},  {rgb(20, 20, 20), rgb(3, 25, 20), 31, rgb(3, 25, 20)},
      {rgb(31, 0, 16), rgb(0, 31, 16), 16, rgb(15, 16, 16)},
  };
  for (const auto& c : cases) {
    // No case expects 0xFFFF, since the packed colours leave the top bit clear, so a pixel that
    // was not written fails the comparison.
    uint16_t out = 0xFFFF;
    // The target frame comes first and the starting frame second, the reverse of the table's
    // order.
    FadeFrameStep(&c.to, &c.from, c.step, &out, 1);
    EXPECT_EQ(out, c.out) << std::hex << c.from << " to " << c.to << " step " << std::dec << c.step;
  }
  // Without a from frame the fade starts from black.
  uint16_t to = rgb(20, 3, 9), out = 0;
  // Six steps up from zero give 6, 3 and 6, because green has already reached its target of 3.
  FadeFrameStep(&to, nullptr, 6, &out, 1);
  EXPECT_EQ(out, rgb(6, 3, 6));
}

class ColourFadePage : public PageTest {
 protected:
  void TearDown() override {
    // The score is a global that a test may lower, so it is put back to the fast value before the
    // next test.
    gCpuScore = 500.0f;
    PageTest::TearDown();
  }
  // Two flat frames of 4 x 2, written as a page animation file.
  void WriteFade(uint16_t first, uint16_t second) {
    std::vector<SpriteFrameSpec> frames = {MakeFlatFrame(4, 2, first, first), MakeFlatFrame(4, 2, second, second)};
    WriteFile("data/idc/fade.spt", MakeSpriteAnimation(frames, SpriteStorage::Plain));
  }
  // Runs the page on for a number of frames and returns the first pixel of element 0, which must
  // exist and have an image. Element state carries over between calls, so successive counts add
  // up.
  uint16_t RunFramesAndLook(int32_t frames) {
    gPageWaitFrames = frames;
    RunPageFrameLoop();
    return gPageElements[0].image.pixels[0];
  }
};

TEST_F(ColourFadePage, ASlowMachineSwitchesFramesWithoutCrossFading) {
  WriteFade(static_cast<uint16_t>(31 << 10), static_cast<uint16_t>(31));
  // One score on each side of the 266 limit that the expectations below use: 500 fades, 200
  // switches.
  for (float score : {500.0f, 200.0f}) {
    SCOPED_TRACE(score);
    ResetPage();
    gCpuScore = score;
    PageScriptSpec p;
    AddPageRow(&p, "COLORFADE_ANIM", {"data\\idc\\fade.spt", "10", "10", "0", "0", "none", "1"});
    AddPageRow(&p, "WAIT_FRAMES", {"1"});
    OpenPage(p);
    ASSERT_EQ(ParsePageScript(), 0);
    ASSERT_EQ(gPageElementCount, 1);
    EXPECT_EQ(gPageElements[0].kind, PAGE_COLOUR_FADE);
    // Minus one stands before frame 0, which is why the first fade has no frame to start from and
    // begins at black.
    EXPECT_EQ(gPageElements[0].fadeFrame, -1);
    // Frame by frame from black into frame 0 (red), then toward frame 1 (blue).
    uint16_t first = RunFramesAndLook(1);
    if (score >= 266.0f)
      EXPECT_EQ(first, 0) << "step 0 from black is black";
    else
      EXPECT_EQ(first, 31 << 10) << "the slow form copies the frame at step 0";
    // The first call drew step 0, so ten more frames end on step 10 and red stands at 10.
    uint16_t mid = RunFramesAndLook(10);
    if (score >= 266.0f)
      EXPECT_EQ(mid, 10 << 10) << "ten steps into the red";
    else
      EXPECT_EQ(mid, 31 << 10) << "no fading in between";
    // Finishing the red takes 21 frames and the remaining 9 draw steps 0 to 8 of the next fade. At
    // step 8 red is 31 - 8 = 23 and blue is 8.
    uint16_t later = RunFramesAndLook(30);  // steps 11 to 31, then 0 to 8 toward blue
    if (score >= 266.0f)
      EXPECT_EQ(later, static_cast<uint16_t>(23 << 10 | 8)) << std::hex << later;
    else
      EXPECT_EQ(later, 31) << "switched to the second frame at once";
  }
}

TEST_F(ColourFadePage, ALaserDrawingRunsFromStepMinusTwentyAndEnds) {
  std::vector<SpriteFrameSpec> picture, pointer;
  // 0x0421 is one unit in each of the three channels, so frame i is a grey of level i. Ten frames
  // make the five pairs of this drawing.
  for (int i = 0; i < 10; ++i) picture.push_back(MakeFlatFrame(34, 35, static_cast<uint16_t>(0x0421 * i), 0x7C00));
  for (int i = 0; i < 4; ++i) pointer.push_back(MakeFlatFrame(8, 8, 0x03E0, 0x001F));
  WriteFile("data/idc/laser.spt", MakeSpriteAnimation(picture, SpriteStorage::RunLength));
  WriteFile("data/idc/pointer.spt", MakeSpriteAnimation(pointer, SpriteStorage::Plain));
  WriteImage("data/idc/art/pic.tga", 68, 70, 0x4210);
  PageScriptSpec p;
  // The name belongs to the element made by the next row, and LASER_DRAW finds the picture by it,
  // so the picture row has to come first.
  AddPageName(&p, "pic");
  AddPageRow(&p, "STANDARD_IMAGE", {"-art\\pic.tga", "300", "200", "0", "0", "none", "0"});
  AddPageRow(&p, "LASER_DRAW", {"pic", "data\\idc\\laser.spt", "data\\idc\\pointer.spt"});
  AddPageRow(&p, "WAIT_FRAMES", {"1"});
  OpenPage(p);
  ASSERT_EQ(ParsePageScript(), 0);
  EXPECT_EQ(gPageElements[0].laserStep, -20);
  // Thirty frames from step -20 pass the whole fly-in and the five drawing steps, which leaves the
  // pointer on its way out.
  RunFramesAndLook(30);
  EXPECT_GT(gPageElements[0].laserStep, 5) << "one step a frame, past 0 at once";
  // Sixty more frames are well beyond what is left up to step 35, so the drawing is sure to have
  // ended.
  gPageWaitFrames = 60;
  RunPageFrameLoop();
  // Zero doubles as the value for no drawing in progress, which is why the count skips it on the
  // way up from -1.
  EXPECT_EQ(gPageElements[0].laserStep, 0) << "over after step N + 30";
  EXPECT_GT(gPageElements[0].laserReveal, 70);
}

TEST_F(ColourFadePage, AMissingLaserFileIsFatal) {
  WriteImage("data/idc/art/pic.tga", 8, 8, 0x4210);
  PageScriptSpec p;
  AddPageName(&p, "pic");
  AddPageRow(&p, "STANDARD_IMAGE", {"-art\\pic.tga", "0", "0", "0", "0", "none", "0"});
  AddPageRow(&p, "LASER_DRAW", {"pic", "data\\idc\\none.spt", "data\\idc\\none.spt"});
  OpenPage(p);
  // The parse ends the process, so it runs in a child process that must exit with code 1 and print
  // the message. The picture itself exists, which leaves the laser file names as the cause.
  EXPECT_EXIT(ParsePageScript(), ::testing::ExitedWithCode(1), "Laser Filename is Bad");
}

}  // namespace
