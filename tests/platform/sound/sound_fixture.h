// Sound tests run on the null device with its clock stopped, in a folder of
// their own holding the files they write.
#pragma once
#include "test_paths.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "os/os_events.h"
#include "platform/input.h"
#include "platform/sound/music.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_device.h"
#include "formats/sound_writers.h"

class SoundTest : public ::testing::Test {
 public:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = TestScratchPath(std::string("dovrak-sound-") + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "data" / "sounds");
    std::filesystem::create_directories(folder_ / "data" / "taunts");
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    OsSetFocusForTest(1);
    gAppActive = 1;
    // The mission loop's music state is program-wide: a front-end test that
    // backed out to the menu leaves a cross-fade counting, which keeps
    // UpdateMusic from pausing the other track.
    gMusicState = gMusicFadeIn = gMusicFadeOut = gMusicSet = gMusicStarted = 0;
    InitSound();
    SetSoundDeviceManual(true);
  }
  void TearDown() override {
    ShutdownSound();
    OsSetFocusForTest(-1);
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  // Writes a file under the test folder; name uses '/'.
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string error;
    ASSERT_TRUE(WriteBytesFile((folder_ / name).string(), bytes, &error)) << error;
  }

  std::filesystem::path folder_;
  std::filesystem::path previous_;
};
