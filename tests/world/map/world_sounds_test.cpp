// The sounds the world plays by itself, heard through the mixer: the alert of
// a sighted long-range missile and the tileset ambience.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "os/os_events.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "platform/sound/sound_device.h"
#include "platform/sound/zeru.h"
#include "render/view_transform.h"
#include "formats/sound_writers.h"
#include "world/alerts.h"
#include "world/map/ambience.h"
#include "world/order_world.h"
#include "world/map/tile_drawing.h"
#include "world/map/tile_store.h"

namespace {

class WorldSounds : public OrderWorld {
 protected:
  void SetUp() override {
    OrderWorld::SetUp();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    OsSetFocusForTest(1);
    gAppActive = 1;
    InitSound();
    SetSoundDeviceManual(true);
    gEffectsVolume = SOUND_FULL_VOLUME;  // as LoadSoundCues leaves it
  }
  void TearDown() override {
    for (int32_t id : cues_) {
      FreeMemory(gSoundCues[id]);
      gSoundCues[id] = nullptr;
    }
    ShutdownSound();
    OsSetFocusForTest(-1);
    gTileSet = 0;
    gPositionalSoundOn = 0;
    gEffectsVolume = 0;
    OrderWorld::TearDown();
  }
  // A loud mono tone as cue id.
  void LoadTone(int32_t id) {
    std::vector<uint8_t> z = BuildZeruBytes(MakeSine(22050, 22050, 500.0f, 20000.0f), 1, 22050);
    ZeruHeader h{};
    ASSERT_TRUE(ParseZeruHeader(z.data(), static_cast<uint32_t>(z.size()), &h));
    gSoundCues[id] = BuildZeruBlock(h, z.data() + ZERU_HEADER_SIZE);
    cues_.push_back(id);
  }
  // The loudest sample of each side over a short mix.
  static void MixPeaks(int32_t* left, int32_t* right) {
    std::vector<int16_t> out(2 * 4000);
    MixSoundBuffers(out.data(), 4000);
    *left = *right = 0;
    for (size_t f = 0; f < out.size(); f += 2) {
      *left = std::max(*left, std::abs(static_cast<int32_t>(out[f])));
      *right = std::max(*right, std::abs(static_cast<int32_t>(out[f + 1])));
    }
  }
  std::vector<int32_t> cues_;
};

TEST_F(WorldSounds, ASightedLongRangeMissileSoundsTheAlertAtFullVolume) {
  LoadTone(5);
  const int32_t missile = AddResource("Missile", "LARGEMISSILE");
  Unit(missile, 500.0f, 500.0f, SIDE_OTHER);
  gTickCount = 32;
  RunSimulationTick();
  ASSERT_EQ(gAlertTicks, ALERT_FLASH_TICKS);
  int32_t left = 0, right = 0;
  MixPeaks(&left, &right);
  EXPECT_GT(left, 10000);
  EXPECT_GT(right, 10000);
}

TEST_F(WorldSounds, TheTilesetAmbiencePlaysAtTheCameraPosition) {
  for (int32_t id = 59; id <= 61; ++id) LoadTone(id);
  gTileSet = 1;
  gPositionalSoundOn = 1;
  gVisibleRiverTile.recorded = gVisibleOceanTile.recorded = 0;
  gCameraZoom = 1.0f;
  gViewCentreX = 1000.0f;
  gViewCentreY = 500.0f;
  // The camera left and then right of the view centre: the cue is heard on its side.
  for (const int32_t cameraX : {700, 1300}) {
    StopAllSamples();
    gCameraX = cameraX;
    gCameraY = 500;
    SeedRandom(11);
    ResetAmbientSounds();
    for (int32_t i = 0; i < 30 * 200 && FindIdleSampleSlot() == 0; ++i) PlayAmbientSounds();
    ASSERT_NE(FindIdleSampleSlot(), 0) << "no tileset cue in 200 tries";
    int32_t left = 0, right = 0;
    MixPeaks(&left, &right);
    if (cameraX < 1000)
      EXPECT_GT(left, 2 * right) << cameraX;
    else
      EXPECT_GT(right, 2 * left) << cameraX;
  }
  gCameraX = gCameraY = 0;
  gViewCentreX = gViewCentreY = 0.0f;
}

}  // namespace
