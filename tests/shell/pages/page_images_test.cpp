/*
 * Tests how page pictures and animations are loaded, stepped, moved and drawn. The fixture writes
 * tiny files whose flat colours identify a frame or a file, so that one pixel tells which picture
 * is in use. Each test then builds a page script, opens it and parses it into gPageElements, the
 * state that the later calls share. Stepping and drawing functions are called directly on an
 * element index instead of through the frame loop, so the tests provide the time, the clip
 * rectangle and the mouse state themselves. Malformed animation files must leave no element
 * behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/page_fixture.h"
#include "platform/display.h"
#include "platform/graphics/render_target.h"
#include "formats/sprite_writers.h"

namespace {

using page_test::N;
using page_test::PageTest;

class PageImageTest : public PageTest {
 protected:
  // n frames of 4 x 4, frame f all of colour 100 + f.
  void WriteAnimation(const std::string& relative, int32_t n, SpriteStorage storage) {
    std::vector<SpriteFrameSpec> frames;
    for (int32_t f = 0; f < n; ++f) {
      SpriteFrameSpec s;
      s.width = s.height = 4;
      // Sixteen pixels fill the 4 x 4 frame. The offset of 100 keeps a frame's colour apart from
      // zero, so reading 102 means frame 2.
      s.pixels.assign(16, static_cast<uint16_t>(100 + f));
      frames.push_back(s);
    }
    WriteFile(relative, MakeSpriteAnimation(frames, storage));
  }
  uint16_t ScreenPixel(int32_t x, int32_t y) {
    // The render target is fetched again for each read, and its pitch, not the screen width, leads
    // from one row to the next.
    const RenderTarget& t = SyncRenderTarget();
    return t.pixels[y * t.pitch + x];
  }
};

TEST_F(PageImageTest, AnimationStepping) {
  WriteAnimation("data/idc/plain.spt", 3, SpriteStorage::Plain);
  WriteAnimation("data/idc/rle.spt", 3, SpriteStorage::RunLength);
  WriteAnimation("data/idc/pairs.spt", 6, SpriteStorage::Plain);
  WriteAnimation("data/idc/odd.spt", 5, SpriteStorage::Plain);
  // The number after 50 picks the mode: 1 loops, 0 plays once and 3 starts paused.
  // TRANSLUCENT_ANIM moves two frames at a time over its pairs, giving 2, 4, 0 from six frames,
  // while TRANSLUCENT_ANIM2 moves one at a time.
  const struct {
    const char* row;
    const char* frames;  // the frame after each step
    bool playingAtEnd;
  } cases[] = {
      {"STANDARD_ANIM data\\idc\\plain.spt 0 0 0 0 50 1 none", "1 2 0 1 2 0 ", true},   // loops
      {"STANDARD_ANIM data\\idc\\rle.spt 0 0 0 0 50 0 none", "1 2 2 2 2 2 ", false},    // stops on its last
      {"STANDARD_ANIM data\\idc\\plain.spt 0 0 0 0 50 3 none", "0 0 0 0 0 0 ", true},   // paused
      {"TRANSLUCENT_ANIM data\\idc\\pairs.spt 0 0 0 0 50 1 none", "2 4 0 2 4 0 ", true},
      {"TRANSLUCENT_ANIM2 data\\idc\\pairs.spt 0 0 0 0 50 0 none", "1 2 3 4 5 5 ", false},
  };
  for (const auto& c : cases) {
    ResetPage();
    PageScriptSpec p;
    AddPageLine(&p, c.row);
    OpenPage(p);
    ParsePageScript();
    ASSERT_EQ(gPageElementCount, 1) << c.row;
    PageElement& e = gPageElements[0];
    // Hidden beforehand, so that the check after the loop can see an animation that stops make
    // itself visible.
    e.hidden = 1;
    std::string frames;
    for (int32_t step = 0; step < 6; ++step) {
      // The first call comes before any sleep and already moves a playing animation on from frame
      // 0.
      StepPageAnimation(0);
      frames += N(e.frame) + " ";
      ASSERT_NE(e.image.pixels, nullptr);
      EXPECT_EQ(e.image.pixels[5], 100 + e.frame) << c.row;
      // A masked animation holds two pictures at once. At frame 4 the colour pixel is 104 and the
      // mask pixel 105.
      if (e.kind == PAGE_MASKED_ANIM) {
        ASSERT_NE(e.image2.pixels, nullptr);
        EXPECT_EQ(e.image2.pixels[5], 101 + e.frame) << c.row;  // the mask is the next frame
      }
      // Waits out the row's 50 ms, so that the next frame is due at the next call.
      OsSleep(50);
    }
    EXPECT_EQ(frames, c.frames) << c.row;
    EXPECT_EQ((e.flags & PAGE_FLAG_PLAYING) != 0, c.playingAtEnd) << c.row;
    if (!c.playingAtEnd) { EXPECT_EQ(e.hidden, 0) << c.row; }  // a stopped animation is shown
    // In these cases ownsFrame is set for the run-length file alone; the elements playing plain
    // files keep it at 0.
    EXPECT_EQ(e.ownsFrame, std::string(c.row).find("rle") != std::string::npos ? 1 : 0) << c.row;
  }
  // Mask pairs need an even frame count.
  ResetPage();
  // Five frames would leave the last colour frame without a mask, so the row is refused and makes
  // no element.
  PageScriptSpec odd;
  AddPageRow(&odd, "TRANSLUCENT_ANIM", {"data\\idc\\odd.spt", "0", "0", "0", "0", "50", "1", "none"});
  OpenPage(odd);
  ParsePageScript();
  EXPECT_EQ(gPageElementCount, 0);
  EXPECT_NE(std::string(gPageRefusal).find("not colour and mask pairs"), std::string::npos) << gPageRefusal;
}

TEST_F(PageImageTest, HostileAnimationFilesAreRefused) {
  // Appends a value as four bytes, lowest first, the byte order of the animation file.
  auto u32 = [](std::vector<uint8_t>* b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b->push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  // The files hold a frame count, an offset for each frame, and at that offset the frame's size.
  // The first points to byte 4000 of an 8-byte file, the second claims 100 x 100 pixels with none
  // following, and the third has a side of zero.
  std::vector<uint8_t> farOffset, tooBig, zero;
  u32(&farOffset, 1), u32(&farOffset, 4000);
  u32(&tooBig, 1), u32(&tooBig, 8), u32(&tooBig, 100), u32(&tooBig, 100);
  u32(&zero, 1), u32(&zero, 8), u32(&zero, 0), u32(&zero, 4);
  std::vector<uint8_t> manyFrames;
  // A table of 0x3FFFFFFF four-byte offsets takes 0xFFFFFFFC bytes. Adding the four bytes of the
  // count wraps a 32-bit sum to 0, so a size check in 32 bits would let this file through.
  u32(&manyFrames, 0x3FFFFFFF);
  for (auto* bytes : {&farOffset, &tooBig, &zero, &manyFrames}) {
    ResetPage();
    // Cleared for each file, so that the count of 1 below shows one refusal per file.
    gPageRefusalCount = 0;
    WriteFile("data/idc/bad.spt", *bytes);
    PageScriptSpec p;
    AddPageRow(&p, "STANDARD_ANIM", {"data\\idc\\bad.spt", "0", "0", "0", "0", "50", "1", "none"});
    OpenPage(p);
    ParsePageScript();
    EXPECT_EQ(gPageElementCount, 0);
    EXPECT_EQ(gPageRefusalCount, 1);
  }
}

TEST_F(PageImageTest, MovesInThousandthsEndExactlyOnTheTarget) {
  WriteImage("data/idc/sq.tga", 10, 10, 0x001F);
  PageScriptSpec p;
  AddPageName(&p, "a");
  AddPageRow(&p, "STANDARD_IMAGE", {"-sq.tga", "0", "0", "10", "10", "none", "0"});
  AddPageName(&p, "b");
  AddPageRow(&p, "STANDARD_IMAGE", {"-sq.tga", "0", "0", "10", "10", "none", "0"});
  // In thousandths, 10 over 3 frames is 3333 a frame, which reads as 3 and then 6. Three such
  // steps make only 9999, or 9, so the last frame has to take the target itself to reach 10.
  AddPageRow(&p, "MANIPULATE_IMAGE", {"a", "10", "20", "-1", "-1", "3"});
  // Going to -10, x passes -3.333 and -6.666, which cut toward zero give -3 and -6 where rounding
  // down would give -4 and -7. Width grows by 10.333 a frame from 10: 20, 30, then 41.
  AddPageRow(&p, "MANIPULATE_IMAGE", {"b", "-10", "0", "41", "0", "3"});
  OpenPage(p);
  ParsePageScript();
  ASSERT_EQ(gPageElementCount, 2);
  std::string a, b;
  // One step more than the move lasts, to show that a finished move leaves the element alone.
  for (int32_t f = 0; f < 4; ++f) {
    StepElementMove(0);
    StepElementMove(1);
    const PageElement& ea = gPageElements[0];
    const PageElement& eb = gPageElements[1];
    a += N(ea.x) + "," + N(ea.y) + "," + N(ea.width) + " ";
    b += N(eb.x) + "," + N(eb.width) + "," + N(eb.height) + " ";
  }
  EXPECT_EQ(a, "3,6,10 6,13,10 10,20,10 10,20,10 ");  // size kept: the targets were -1
  EXPECT_EQ(b, "-3,20,6 -6,30,3 -10,41,0 -10,41,0 ");  // toward zero; at least 1 on the way
  EXPECT_EQ(gPageElements[0].flags & PAGE_FLAG_MOVING, 0u);
}

// Only the image keywords put a dashed name in the page folder: the highlight
// and selection pictures take their file as written, dash and all.
TEST_F(PageImageTest, HighlightAndSelectionFilesAreTakenAsWritten) {
  // Five files with five colours: the same two names exist with and without the dash in different
  // folders, so the loaded colour tells which path was used.
  WriteImage("data/idc/plain.tga", 20, 20, 0x0011);
  WriteImage("data/idc/lit.tga", 20, 20, 0x0222);
  WriteImage("data/idc/pressed.tga", 20, 20, 0x3333);
  WriteImage("-lit.tga", 20, 20, 0x0444);
  WriteImage("-pressed.tga", 20, 20, 0x0555);
  PageScriptSpec p;
  AddPageName(&p, "b");
  AddPageRow(&p, "STANDARD_IMAGE", {"-plain.tga", "100", "100", "0", "0", "none", "0"});
  // Were the dash treated as in the image row above, this would load data/idc/lit.tga and the
  // pixel would be 0x0222, not 0x0444.
  AddPageRow(&p, "HIGHLIGHT_IMAGE", {"b", "-lit.tga"});
  AddPageRow(&p, "SELECTION_IMAGE", {"b", "-pressed.tga"});
  OpenPage(p);
  ParsePageScript();
  ASSERT_EQ(gPageElementCount, 1);
  ASSERT_NE(gPageElements[0].highlight.pixels, nullptr);
  ASSERT_NE(gPageElements[0].selection.pixels, nullptr);
  EXPECT_EQ(gPageElements[0].image.pixels[0], 0x0011);
  EXPECT_EQ(gPageElements[0].highlight.pixels[0], 0x0444);
  EXPECT_EQ(gPageElements[0].selection.pixels[0], 0x0555);
}

TEST_F(PageImageTest, PictureChoiceAndBackground) {
  WriteImage("data/idc/plain.tga", 20, 20, 0x0011);
  WriteImage("data/idc/lit.tga", 20, 20, 0x0222);
  WriteImage("data/idc/pressed.tga", 20, 20, 0x3333);
  PageScriptSpec p;
  AddPageName(&p, "b");
  AddPageRow(&p, "STANDARD_IMAGE", {"-plain.tga", "100", "100", "0", "0", "none", "0"});
  AddPageRow(&p, "HIGHLIGHT_IMAGE", {"b", "data\\idc\\lit.tga"});
  AddPageRow(&p, "SELECTION_IMAGE", {"b", "data\\idc\\pressed.tga"});
  AddPageRow(&p, "BACKGROUND", {"1", "255", "255", "255"});
  OpenPage(p);
  ParsePageScript();
  ASSERT_EQ(gPageElementCount, 1);
  // Drawing is called directly below, so the clip rectangle is opened to the whole screen here.
  SetClipRect(0, 0, gScreenWidth, gScreenHeight);
  // The picture covers 100 to 119 both ways. A pointer at 300 is off it and shows the plain
  // picture, one at 110 shows the highlight, and a click there shows the selection.
  const struct {
    int32_t x, y;
    bool click;
    uint16_t expected;
  } cases[] = {{300, 300, false, 0x0011}, {110, 110, false, 0x0222}, {110, 110, true, 0x3333}};
  for (const auto& c : cases) {
    gMouseX = c.x;
    gMouseY = c.y;
    gMouseButtons = c.click ? MOUSE_LEFT : 0;
    gMouseClicks = gMouseButtons;
    // The background goes first, since it would otherwise cover the picture. The pixel at (50, 50)
    // lies outside the picture and must keep the background's white.
    DrawPageBackground();
    DrawPageImage(0);
    EXPECT_EQ(ScreenPixel(105, 105), c.expected) << c.x << " " << c.click;
    EXPECT_EQ(ScreenPixel(50, 50), 0x7FFF);
  }
  EXPECT_EQ(PageBackgroundColour(255, 255, 255), 0x7FFF);
  // Each 8-bit channel loses its low three bits: 8 becomes 1, 16 becomes 2 and 248 becomes 31.
  EXPECT_EQ(PageBackgroundColour(8, 16, 248), (1 << 10) | (2 << 5) | 31);
  // The mouse state is global, so the click of the last case is taken back here.
  gMouseButtons = gMouseClicks = 0;
}

}  // namespace
