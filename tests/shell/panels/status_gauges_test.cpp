// The mission screen's gauges: the supply gauge's steps and cues, the
// low-supply and balance warnings, the balance target with its guarded
// divisor, the pointer's health bar and the edge arrow's choice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "art/hud_art_writer.h"
#include "os/os_events.h"
#include "platform/image_test_support.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "platform/sound/sound_device.h"
#include "platform/sound/zeru.h"
#include "shell/mission/mission_interface.h"
#include "shell/shell_globals.h"
#include "shell/panels/status_gauges.h"
#include "formats/sound_writers.h"
#include "view/status_bars.h"
#include "world/objects/objects.h"
#include "world/world_tick.h"

namespace {

// Draws the gauges on an 800 by 100 target of one flat colour, using flat-coloured pictures, so
// the colour of a probed pixel tells which picture was drawn there. The supply, power, pause and
// hover globals are the input, and the shown values and warning counters carry over from one draw
// to the next until they are reset. Sounds are told apart by elimination: one cue is loaded, one
// frame is run, then the sample slots are polled and emptied before the next frame. The balance
// target and the edge arrow are checked from tables as functions of their arguments.
constexpr uint16_t kBack = 0x0421, kSupplyFull = 0x03FF, kSupplyEmpty = 0x4210;

class Gauges : public TargetTest {
 protected:
  void SetUp() override {
    // Must come before InitSound: SDL reads the driver name when its audio starts, and the dummy
    // driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    UseTarget(800, 100, kBack);
    OsSetFocusForTest(1);  // sounds play only while the window is active
    InitSound();
    SetSoundDeviceManual(true);
    gEffectsVolume = SOUND_FULL_VOLUME;
    gGamePaused = 0;
    ResetStatusGauges();
    // A cap of 6000 makes twelve blocks of 500 each, which the pixel positions in the supply test
    // rely on.
    gSupplyCap[0] = 6000;
    gSideSupply[0] = gSideSupply[1] = 0;
    gPowerProduced[0] = 10;  // a healthy balance: no warning
    gPowerConsumed[0] = 0;
    Picture(STATUS_SUPPLY_FULL, HUD_SUPPLY_BLOCK_WIDTH, HUD_SUPPLY_BLOCK_HEIGHT, kSupplyFull);
    Picture(STATUS_SUPPLY_EMPTY, HUD_SUPPLY_BLOCK_WIDTH, HUD_SUPPLY_BLOCK_HEIGHT, kSupplyEmpty);
  }
  void TearDown() override {
    FreeCues();
    ShutdownSound();
    OsSetFocusForTest(-1);
    gEffectsVolume = 0;
    // The records point into pictures_, which goes away with the fixture, so they are emptied here
    // to leave no dangling pointers for later tests.
    for (ImageRecord& image : gStatusImages) image = ImageRecord{};
    gSideSupply[0] = gSideSupply[1] = 0;
    gPowerProduced[0] = gPowerConsumed[0] = 0;
    ResetStatusGauges();
    TargetTest::TearDown();
  }
  // Keeps the pixels in pictures_ and gives the record only a pointer to them. Adding a further
  // picture may move the inner vectors, but a moved vector keeps its buffer, so earlier records
  // stay valid.
  void Picture(int32_t which, int32_t w, int32_t h, uint16_t colour) {
    pictures_.emplace_back(static_cast<size_t>(w) * h, colour);
    gStatusImages[which] = ImageRecord{pictures_.back().data(), static_cast<uint32_t>(w), static_cast<uint32_t>(h),
                                       0x7C1F, 0, 0, 0};
  }
  void FreeCues() {
    for (int32_t id = 0; id < SOUND_CUE_COUNT; ++id) {
      if (gSoundCues[id]) FreeMemory(gSoundCues[id]);
      // Cleared so that the next call, from LoadOnly or TearDown, does not free the same block
      // twice.
      gSoundCues[id] = nullptr;
    }
    Silence();
  }
  static void Silence() {
    for (int32_t slot = 0; slot < SAMPLE_SLOT_COUNT; ++slot) StopAndReleaseSlot(slot);
  }
  // Only cue id can sound, so whether anything plays tells whether it did.
  void LoadOnly(int32_t id) {
    FreeCues();
    // 2205 samples at 22050 a second: a tenth of a second of tone.
    std::vector<uint8_t> z = BuildZeruBytes(MakeSine(2205, 22050, 500.0f, 20000.0f), 1, 22050);
    ZeruHeader h{};
    // A failed ASSERT leaves only this function; CueFrames would carry on with no cue loaded and
    // report no frames.
    ASSERT_TRUE(ParseZeruHeader(z.data(), static_cast<uint32_t>(z.size()), &h));
    gSoundCues[id] = BuildZeruBlock(h, z.data() + ZERU_HEADER_SIZE);
  }
  // Asking also stops every slot, so a cue still ringing from one frame is not counted again in
  // the next. A second call for the same frame would therefore answer false.
  static bool Heard() {
    bool any = false;
    for (int32_t slot = 0; slot < SAMPLE_SLOT_COUNT; ++slot) any = any || IsSoundPlaying(slot);
    Silence();
    return any;
  }
  // The frames (0-based) of `frames` in which cue `id` sounded.
  template <typename F>
  std::vector<int32_t> CueFrames(int32_t id, int32_t frames, F frame) {
    LoadOnly(id);
    std::vector<int32_t> heard;
    for (int32_t f = 0; f < frames; ++f) {
      frame();
      if (Heard()) heard.push_back(f);
    }
    return heard;
  }
  std::vector<std::vector<uint16_t>> pictures_;
};

// The shown supply moves by 500 a frame and each full step sounds cue 31. From 1500 a further step
// would reach 2000, past 1700, so the fourth frame takes the real value silently.
TEST_F(Gauges, ASupplyRiseFillsTheBlocksOverFourFramesWithThreeRiseCues) {
  gSideSupply[0] = 1700;
  std::vector<int32_t> shown;
  const std::vector<int32_t> cues = CueFrames(31, 4, [&] {
    DrawSupplyGauge();
    shown.push_back(gSupplyShown);
  });
  EXPECT_EQ(shown, (std::vector<int32_t>{500, 1000, 1500, 1700}));
  EXPECT_EQ(cues, (std::vector<int32_t>{0, 1, 2}));
  // 12 empty blocks from x 74; three full ones and a partial of
  // trunc(8 x 0.002 x 200) = 3 columns over them.
  const int32_t bw = HUD_SUPPLY_BLOCK_WIDTH;
  EXPECT_EQ(At(74 + 11 * bw + 3, 6), kSupplyEmpty) << "the twelfth empty block";
  // Column 4 of the third block, the last one that is wholly full: 1700 is 3 x 500 with 200 left
  // over.
  EXPECT_EQ(At(74 + 2 * bw + 4, 6), kSupplyFull);
  EXPECT_EQ(At(74 + 3 * bw + 2, 6), kSupplyFull) << "the partial block's last column";
  EXPECT_EQ(At(74 + 3 * bw + 3, 6), kSupplyEmpty);
  gSupplyShown = 1700;
  shown.clear();
  gSideSupply[0] = 300;  // above the low-supply mark, so only the fall cue can sound
  // Falling goes by the same 500: 1700, 1200, 700, and the next step would be 200.
  EXPECT_EQ(CueFrames(32, 5, [&] {
              DrawSupplyGauge();
              shown.push_back(gSupplyShown);
            }),
            (std::vector<int32_t>{0, 1}))
      << "the third step would pass 300: the real value is shown without a cue";
  EXPECT_EQ(shown, (std::vector<int32_t>{1200, 700, 300, 300, 300}));
}

// The counter starts from the reset in SetUp, so the first frame warns. 3400 frames are enough for
// the third warning at 3280 and end well before a fourth at 4920.
TEST_F(Gauges, LowSupplyWarnsAtOnceAndThenEvery1640Frames) {
  gSideSupply[0] = 100;
  EXPECT_EQ(CueFrames(47, 3400, [] { DrawSupplyGauge(); }), (std::vector<int32_t>{0, 1640, 3280}));
  // Not while the game is paused.
  ResetStatusGauges();
  // The reset just above matters: it makes a warning due on the very next frame, so silence can
  // only come from the pause. Without it the last warning would be 120 frames old and none would
  // be due anyway.
  gGamePaused = 1;
  EXPECT_TRUE(CueFrames(47, 3, [] { DrawSupplyGauge(); }).empty());
  gGamePaused = 0;
}

// The table fits a share of gain / (load + 1) across the width, measured from the middle and
// clamped at both ends: 5 against 9 is 5 / 10 of 120, or 60, hence 0. Loads of -1 and below would
// make the divisor zero or negative; with 1 against -7 the result must still be the right end, 60.
TEST_F(Gauges, TheBalanceTargetWithItsGuardedDivisor) {
  struct Case {
    int32_t gain, load, w, t;
  };
  const Case cases[] = {
      {0, 10, 120, -60},  {11, 10, 120, 60}, {5, 9, 120, 0},   {20, 10, 120, 60}, {-4, 10, 120, -60},
      {3, -1, 120, 60},   {0, -5, 120, -60}, {1, -7, 120, 60}, {2, 3, 0, 0},      {1, 2, 121, -19},
  };
  for (const Case& c : cases) EXPECT_EQ(BalanceTarget(c.gain, c.load, c.w), c.t) << c.gain << "/" << c.load;
}

TEST_F(Gauges, NoGainShowsTheLeftHalfAndWarns) {
  Picture(STATUS_BALANCE, HUD_BALANCE_WIDTH, HUD_BALANCE_HEIGHT, 0x001F);
  gPowerProduced[0] = 0;
  gPowerConsumed[0] = 10;
  const std::vector<int32_t> cues = CueFrames(46, 40, [] { DrawBalanceGauge(); });
  EXPECT_EQ(cues, (std::vector<int32_t>{0})) << "at once, from the target; the next one 318 frames on";
  EXPECT_EQ(gBalanceShown, -60);
  // The centre is at 724, so the probes below fall at 674 in the left half and 744 in the right.
  const int32_t centre = 800 - 60 - 16;
  EXPECT_EQ(At(centre - 50, 8), 0x001F);
  EXPECT_EQ(At(centre + 20, 8), kBack) << "the right half stays empty";
}

TEST_F(Gauges, TheTwoWarningsResetEachOthersCounter) {
  gSideSupply[0] = 100;
  gPowerProduced[0] = 0;
  gPowerConsumed[0] = 10;
  Picture(STATUS_BALANCE, HUD_BALANCE_WIDTH, HUD_BALANCE_HEIGHT, 0x001F);
  // Neither fresh nor due, so the balance gauge does not warn in the first call, and the 1
  // expected afterwards can only come from the supply warning.
  gBalanceWarnFrames = 5;
  DrawStatusGauges(0);  // the balance counts on; the supply warns and restarts both
  EXPECT_EQ(gLowSupplyFrames, 1);
  EXPECT_EQ(gBalanceWarnFrames, 1);
  // High enough for the balance warning to be due, while the supply counter stands at 1 from the
  // call before and is not.
  gBalanceWarnFrames = 320;
  DrawStatusGauges(0);  // the balance warns first and restarts both
  EXPECT_EQ(gBalanceWarnFrames, 2);
  EXPECT_EQ(gLowSupplyFrames, 2) << "set to 1 by the balance warning, then counted by the supply gauge";
}

// The probe at (284, 36) lies 16 left of and 24 above the pointer. The selected case runs first,
// while the target is still blank there.
TEST_F(Gauges, TheObjectUnderThePointerGetsABarUnlessItIsSelected) {
  Picture(STATUS_HEALTH_FULL, HUD_BAR_WIDTH, HUD_BAR_HEIGHT, 0x03E0);
  Picture(STATUS_HEALTH_EMPTY, HUD_BAR_WIDTH, HUD_BAR_HEIGHT, 0x7C00);
  const ObjectRecord saved = gObjects[9];
  gObjects[9] = ObjectRecord{};
  gObjects[9].totalHitPoints = 100;
  gHoverNeutral = gHoverTarget = 0;  // earlier tests may leave a hover behind
  gHoverOwnObject = 9 + 1;            // index + 1
  gMouseX = 300;
  gMouseY = 60;
  gObjects[9].selectionMark = 1;
  DrawStatusGauges(1);
  EXPECT_EQ(At(284, 36), kBack) << "already selected: no bar at the pointer";
  gObjects[9].selectionMark = 0;
  DrawStatusGauges(1);
  EXPECT_EQ(At(284, 36), 0x03E0);
  gObjects[9] = saved;
  gHoverOwnObject = 0;
  // Wipes the bar drawn by the call before, which would otherwise still be found at the probe.
  UseTarget(800, 100, kBack);
  DrawStatusGauges(1);
  EXPECT_EQ(At(284, 36), kBack) << "0 is nothing under the pointer, not slot 0";
}

// North is towards smaller y. A straight arrow needs one coordinate to match the centre exactly;
// an offset of a single unit on both axes, as in (1001, 1999), already gives a diagonal. On the
// centre itself the answer is -1.
TEST(FollowArrow, TheEightWaysFromTheCameraCentre) {
  struct Case {
    int32_t x, y, arrow;
  };
  const int32_t cx = 1000, cy = 2000;
  const Case cases[] = {
      {1000, 1500, STATUS_ARROW_N},  {1000, 2500, STATUS_ARROW_S},  {1500, 2000, STATUS_ARROW_E},
      {500, 2000, STATUS_ARROW_W},   {1001, 1999, STATUS_ARROW_NE}, {1500, 2500, STATUS_ARROW_SE},
      {999, 2001, STATUS_ARROW_SW},  {0, 0, STATUS_ARROW_NW},       {1000, 2000, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(FollowArrowFor(c.x, c.y, cx, cy), c.arrow) << c.x << "," << c.y;
}

}  // namespace
