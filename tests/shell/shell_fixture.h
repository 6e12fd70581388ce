// A scratch installation folder for shell tests: the data files the shell
// reads are written there with the tools' writers, the path base points at it
// and the null display shows a small back buffer.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "os/os_display.h"
#include "os/os_events.h"
#include "os/os_paths.h"
#include "platform/device3d.h"
#include "platform/display.h"
#include "platform/files/files.h"
#include "platform/input.h"
#include "platform/graphics/render_target.h"
#include "platform/trace.h"
#include "platform/graphics/cursors.h"
#include "platform/file_test_support.h"
#include "art/popup_art_writer.h"
#include "shell/screens/popups.h"
#include "shell/shell_globals.h"

namespace shell_test {

// Input by full-pump count: the events of a pump are given when it asks.
struct ScriptedEvent {
  uint32_t pump;
  OsEvent event;
};
inline std::vector<ScriptedEvent>& Script() {
  static std::vector<ScriptedEvent> script;
  return script;
}
inline size_t& ScriptAt() {
  static size_t at = 0;
  return at;
}
inline bool ScriptSource(OsEvent* e) {
  auto& s = Script();
  size_t& at = ScriptAt();
  if (at >= s.size() || s[at].pump > OsGetFullPumpCount()) return false;
  *e = s[at++].event;
  return true;
}
inline OsEvent KeyDown(int32_t vk) { return OsEvent{OS_EVENT_KEY_DOWN, vk, 0, 0, 0, 0}; }
inline OsEvent KeyUp(int32_t vk) { return OsEvent{OS_EVENT_KEY_UP, vk, 0, 0, 0, 0}; }
inline OsEvent MoveTo(int32_t x, int32_t y) { return OsEvent{OS_EVENT_MOUSE_MOVE, 0, x, y, 0, 0}; }
inline OsEvent Button(bool down, int32_t button = OS_BUTTON_LEFT) {
  return OsEvent{down ? OS_EVENT_BUTTON_DOWN : OS_EVENT_BUTTON_UP, 0, 0, 0, button, 0};
}

class ShellTest : public ::testing::Test {
 protected:
  file_test::TempFolder folder;

  void SetUp() override {
    ClosePackFile();
    OsSetPathBase(folder.str().c_str());
    std::string error;
    ASSERT_TRUE(WritePopupArt(folder.str(), &error)) << error;
    OsForgetFolderListings();
    gDisplayChangeFlag = 0;
    ReleaseDisplay();
    OsForceNullDisplay(true);
    OsSetNullDisplayFaults({});
    gHardware3D = 0;
    SetCursorVisible(0);
    ASSERT_EQ(SetWindowedMode(800, 600, 16), 1);
    FollowBackBuffer();
    OsResetEventsForTest();
    ClearInputState();
    OsSetFocusForTest(1);
    gAppActive = 1;
    Script().clear();
    ScriptAt() = 0;
    OsSetEventSourceForTest(ScriptSource);
    gFontLookupPresent = 0;
    gPopupCountdown = gPopupZoom = gPopupSoundPending = gPopupPreformatted = 0;
    ResetPopupBoxPosition();
  }
  void TearDown() override {
    if (gPopupImagesLoaded) FreePopupImages();
    OsResetEventsForTest();
    gDisplayChangeFlag = 0;
    ReleaseDisplay();
    OsSetPathBase(nullptr);
    OsForgetFolderListings();
  }
  // Events handed out at full pump number pump (counted from now).
  void At(uint32_t pump, OsEvent e) { Script().push_back({OsGetFullPumpCount() + pump, e}); }
  // A key pressed at pump and released two pumps later.
  void Press(uint32_t pump, int32_t vk) {
    At(pump, KeyDown(vk));
    At(pump + 2, KeyUp(vk));
  }
  void ClickAt(uint32_t pump, int32_t x, int32_t y, int32_t button = OS_BUTTON_LEFT) {
    At(pump, MoveTo(x, y));
    At(pump + 1, Button(true, button));
    At(pump + 3, Button(false, button));
  }
  void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) {
    std::filesystem::path p = folder.path / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
    OsForgetFolderListings();
  }
  std::vector<uint8_t> ReadFile(const std::string& relative) {
    std::ifstream in(folder.path / relative, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace shell_test
