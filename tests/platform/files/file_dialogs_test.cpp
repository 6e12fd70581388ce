// The tool modes' file pickers, driven by key and mouse events frame by frame
// on the null display: what they accept, what they ask, the list and its
// scrolling.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/display_fixture.h"
#include "os/os_events.h"
#include "os/os_paths.h"
#include "platform/files/file_dialogs.h"
#include "platform/files/folder_settings.h"
#include "test_paths.h"

namespace {

struct TimedEvent {
  uint32_t frame;  // full pumps since the picker opened
  OsEvent event;
};
std::vector<TimedEvent> gEvents;
size_t gNextEvent = 0;
uint32_t gFirstPump = 0;
std::vector<std::string> gQuestions;
int32_t gAnswer = 0;

bool TimedSource(OsEvent* e) {
  if (gNextEvent >= gEvents.size() || gEvents[gNextEvent].frame > OsGetFullPumpCount() - gFirstPump) return false;
  *e = gEvents[gNextEvent++].event;
  return true;
}

int32_t RecordedYesNo(const char* text) {
  gQuestions.push_back(text);
  return gAnswer;
}

const DialogScript kOnlyQuestions{nullptr, RecordedYesNo};
const FileFilter kModels[] = {{"Models", "*.ASE;*.BSE"}};

class FileDialogTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    folder_ = TestScratchPath("dovrak-file-dialogs");
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "data" / "maps");
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    ResetFolderSettings();
    OsForgetFolderListings();
    OsResetEventsForTest();
    ClearInputState();
    OsSetFocusForTest(1);
    OsSetEventSourceForTest(TimedSource);
    ASSERT_EQ(SetWindowedMode(800, 600, 16), 1);
    SetDialogScript(&kOnlyQuestions);
    gEvents.clear();
    gNextEvent = 0;
    gQuestions.clear();
    gAnswer = 0;
    frame_ = 1;
  }
  void TearDown() override {
    SetDialogScript(nullptr);
    OsSetEventSourceForTest(nullptr);
    OsResetEventsForTest();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
    DisplayTest::TearDown();
  }
  void Touch(const std::string& name) { std::ofstream(folder_ / name) << "x"; }
  void At(int32_t type, int32_t vk = 0, int32_t x = 0, int32_t y = 0, int32_t button = 0, int32_t value = 0) {
    gEvents.push_back({frame_, OsEvent{type, vk, x, y, button, value}});
  }
  void Key(int32_t vk) {
    At(OS_EVENT_KEY_DOWN, vk);
    At(OS_EVENT_KEY_UP, vk);
    ++frame_;
  }
  // Types text after clearing what the picker started with.
  void Type(const std::string& text) {
    for (int32_t i = 0; i < 40; ++i) Key(VK_BACK);
    for (char c : text) {
      if (c >= 'a' && c <= 'z') Key(c - 'a' + 'A');
      else if (c == '.') Key(VK_OEM_PERIOD);
      else if (c == '\\') Key(VK_OEM_5);
      else Key(c);
    }
  }
  void ClickRow(int32_t row) {
    At(OS_EVENT_MOUSE_MOVE, 0, 50, 92 + row * 12);
    ++frame_;
    At(OS_EVENT_BUTTON_DOWN, 0, 0, 0, OS_BUTTON_LEFT);
    ++frame_;
    At(OS_EVENT_BUTTON_UP, 0, 0, 0, OS_BUTTON_LEFT);
    ++frame_;
  }
  // Runs the picker on the events so far, with Escape last so it always ends.
  bool Run(bool save, std::string* chosen) {
    frame_ += 2;
    Key(VK_ESCAPE);
    gFirstPump = OsGetFullPumpCount();
    char out[256] = "untouched";
    const bool ok = save ? AskSaveFileName(kModels, 1, "Save", out, sizeof out)
                         : AskOpenFileName(kModels, 1, "Open", out, sizeof out);
    *chosen = out;
    return ok;
  }
  std::filesystem::path folder_, previous_;
  uint32_t frame_ = 1;
};

TEST_F(FileDialogTest, OpenTakesOnlyAFileThatExists) {
  Touch("data/maps/there.ase");
  Type("data\\maps\\missing.ase");
  Key(VK_RETURN);
  std::string chosen;
  EXPECT_FALSE(Run(false, &chosen));  // Enter on a missing name leaves the picker open until Escape
  EXPECT_TRUE(gQuestions.empty());

  gEvents.clear();
  gNextEvent = 0;
  frame_ = 1;
  Type("data\\maps\\missing.ase");
  Key(VK_RETURN);
  Type("data\\maps\\there.ase");
  Key(VK_RETURN);
  EXPECT_TRUE(Run(false, &chosen));
  EXPECT_EQ(chosen, "data\\maps\\there.ase");
}

struct SaveCase {
  const char* name;
  const char* typed;
  int32_t answer;
  bool chosen;
  const char* question;  // "" when none is asked
};

class FileDialogSaveTest : public FileDialogTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(FileDialogSaveTest, AsksBeforeReplacingAndBeforeCreating) {
  const SaveCase& c = GetParam();
  Touch("data/maps/old.bse");
  gAnswer = c.answer;
  Type(c.typed);
  Key(VK_RETURN);
  std::string chosen;
  EXPECT_EQ(Run(true, &chosen), c.chosen);
  if (c.chosen) { EXPECT_EQ(chosen, c.typed); }
  if (*c.question) {
    ASSERT_EQ(gQuestions.size(), 1u);
    EXPECT_EQ(gQuestions[0], std::string(c.typed) + c.question);
  } else {
    EXPECT_TRUE(gQuestions.empty()) << gQuestions[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileDialogSaveTest,
    ::testing::Values(
        SaveCase{"ReplaceYes", "data\\maps\\old.bse", 1, true, " already exists.\nDo you want to replace it?"},
        SaveCase{"ReplaceNo", "data\\maps\\old.bse", 0, false, " already exists.\nDo you want to replace it?"},
        SaveCase{"CreateYes", "data\\maps\\new.bse", 1, true, " does not exist.\nDo you want to create it?"},
        SaveCase{"CreateNo", "data\\maps\\new.bse", 0, false, " does not exist.\nDo you want to create it?"},
        SaveCase{"NoSuchFolder", "data\\nowhere\\new.bse", 1, false, ""}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// A path without a folder lists the base folder, and a click takes its name.
TEST_F(FileDialogTest, APathWithoutAFolderListsTheBaseFolder) {
  Touch("alpha.ase");
  Touch("beta.txt");
  Type("");
  ClickRow(0);
  Key(VK_RETURN);
  std::string chosen;
  EXPECT_TRUE(Run(false, &chosen));
  EXPECT_EQ(chosen, "alpha.ase");
}

// Fifty names: Page Down shows the last 36 (from the 15th), the wheel moves by
// three, Page Up goes back to the first.
TEST_F(FileDialogTest, TheListScrolls) {
  char name[32];
  for (int32_t i = 0; i < 50; ++i) {
    std::snprintf(name, sizeof name, "data/maps/f%02d.ase", i);
    Touch(name);
  }
  struct Step {
    int32_t action;  // a key, or 0 for a wheel notch toward the user
    const char* expected;
  };
  for (const Step& s : {Step{VK_NEXT, "data\\maps\\f14.ase"}, Step{0, "data\\maps\\f03.ase"},
                        Step{VK_DOWN, "data\\maps\\f01.ase"}, Step{VK_PRIOR, "data\\maps\\f00.ase"}}) {
    gEvents.clear();
    gNextEvent = 0;
    frame_ = 1;
    Type("data\\maps\\");
    if (s.action == VK_PRIOR) Key(VK_NEXT);
    if (s.action == 0) {
      At(OS_EVENT_WHEEL, 0, 0, 0, 0, -WHEEL_DELTA);
      ++frame_;
    } else {
      Key(s.action);
    }
    ClickRow(0);
    Key(VK_RETURN);
    std::string chosen;
    EXPECT_TRUE(Run(false, &chosen)) << s.expected;
    EXPECT_EQ(chosen, s.expected);
  }
}

}  // namespace
