// The lower panel's two controls, with the cues heard through the mixer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "os/os_events.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "platform/sound/sound_device.h"
#include "platform/sound/zeru.h"
#include "shell/panels/lower_panel.h"
#include "formats/sound_writers.h"
#include "world/orders/selection.h"
#include "world_fixture.h"

namespace {

struct PanelState {
  int32_t slide, step, open;
};

class LowerPanelTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    OsSetFocusForTest(1);
    gAppActive = 1;
    InitSound();
    SetSoundDeviceManual(true);
    gEffectsVolume = SOUND_FULL_VOLUME;
    const int32_t tankType = AddResource("Tank", "LAND");
    const int32_t builderType = AddResource("Engineer", "LAND");
    gResources[builderType].primaryCommand = 11;
    const int32_t factoryType = AddResource("Factory", "BUILDING");
    gResources[factoryType].buildingList = 2;
    tank = AddObject({tankType, 100, 100});
    builder = AddObject({builderType, 200, 100});
    factory = AddObject({factoryType, 300, 100});
  }
  void TearDown() override {
    FreeCue();
    ShutdownSound();
    OsSetFocusForTest(-1);
    gEffectsVolume = 0;
    gSelectedObject = -1;
    gLowerPanelSlide = 0;
    gLowerPanelStep = 1;
    gLowerPanelOpen = 0;
  }
  void FreeCue() {
    for (int32_t id : {53, 54}) {
      if (gSoundCues[id]) FreeMemory(gSoundCues[id]);
      gSoundCues[id] = nullptr;
    }
    for (int32_t slot = 0; slot < SAMPLE_SLOT_COUNT; ++slot) StopAndReleaseSlot(slot);
  }
  // Only cue id can sound: whether anything plays tells whether it was that cue.
  void LoadOnly(int32_t id) {
    FreeCue();
    std::vector<uint8_t> z = BuildZeruBytes(MakeSine(2205, 22050, 500.0f, 20000.0f), 1, 22050);
    ZeruHeader h{};
    ASSERT_TRUE(ParseZeruHeader(z.data(), static_cast<uint32_t>(z.size()), &h));
    gSoundCues[id] = BuildZeruBlock(h, z.data() + ZERU_HEADER_SIZE);
  }
  static bool AnyPlaying() {
    for (int32_t slot = 0; slot < SAMPLE_SLOT_COUNT; ++slot)
      if (IsSoundPlaying(slot)) return true;
    return false;
  }
  static void Set(const PanelState& s) {
    gLowerPanelSlide = s.slide;
    gLowerPanelStep = s.step;
    gLowerPanelOpen = s.open;
  }
  // Runs the control from the state once per cue; the cue it played (0 none).
  template <typename F>
  int32_t HeardCue(const PanelState& from, F control) {
    int32_t heard = 0;
    for (int32_t id : {53, 54}) {
      LoadOnly(id);
      Set(from);
      control();
      if (AnyPlaying()) heard = heard ? -1 : id;  // -1: both, which no control does
    }
    return heard;
  }
  int32_t tank = 0, builder = 0, factory = 0;
};

TEST_F(LowerPanelTest, ToggleStartsAShutPanelAndReversesAMovingOrOpenOne) {
  struct Case {
    PanelState from, to;
    int32_t cue;
  };
  const Case cases[] = {
      {{0, 1, 0}, {32, 32, 1}, 54},       // shut: the slide starts out
      {{0, -32, 0}, {32, 32, 1}, 54},     // shut after closing
      {{96, 32, 1}, {96, -32, 0}, 53},    // sliding out: back in at once
      {{260, 32, 1}, {260, -32, 0}, 53},  // open
      {{128, -32, 0}, {128, 32, 1}, 0},   // closing: out again, silently
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HeardCue(c.from, [] { ToggleLowerPanel(); }), c.cue) << c.from.slide << " " << c.from.step;
    EXPECT_EQ(gLowerPanelSlide, c.to.slide) << c.from.slide << " " << c.from.step;
    EXPECT_EQ(gLowerPanelStep, c.to.step) << c.from.slide << " " << c.from.step;
    EXPECT_EQ(gLowerPanelOpen, c.to.open) << c.from.slide << " " << c.from.step;
  }
}

TEST_F(LowerPanelTest, ABuilderSlidesThePanelInAndAnotherUnitSlidesItOut) {
  struct Case {
    int32_t selected;  // 0 none, 1 tank, 2 builder, 3 factory
    PanelState from, to;
    int32_t result, cue;
  };
  const Case cases[] = {
      {2, {260, 32, 1}, {260, -32, 1}, 1, 53},  // nearly out: the cue
      {2, {228, 32, 1}, {228, -32, 1}, 1, 53},
      {2, {227, 32, 1}, {227, -32, 1}, 1, 0},   // on its way: silent
      {3, {260, 32, 1}, {260, -32, 1}, 1, 53},  // a building list counts as a builder
      {1, {0, -32, 1}, {32, 32, 1}, 0, 54},     // slid in: out again
      {1, {64, -32, 1}, {64, 32, 1}, 0, 0},
      {0, {0, -32, 1}, {32, 32, 1}, 0, 54},
      {2, {260, 32, 0}, {260, 32, 0}, 0, 0},    // kept shut by the player: nothing
      {1, {0, -32, 0}, {0, -32, 0}, 0, 0},
  };
  const int32_t slots[] = {-1, tank, builder, factory};
  for (const Case& c : cases) {
    gSelectedObject = slots[c.selected];
    int32_t result = -1;
    EXPECT_EQ(HeardCue(c.from, [&] { result = AutoSlideLowerPanel(); }), c.cue) << c.selected << " " << c.from.slide;
    EXPECT_EQ(result, c.result) << c.selected << " " << c.from.slide;
    EXPECT_EQ(gLowerPanelSlide, c.to.slide) << c.selected << " " << c.from.slide;
    EXPECT_EQ(gLowerPanelStep, c.to.step) << c.selected << " " << c.from.slide;
    EXPECT_EQ(gLowerPanelOpen, c.to.open) << c.selected << " " << c.from.slide;
  }
}

}  // namespace
