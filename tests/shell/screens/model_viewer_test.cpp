/*
 * Drives the model viewer without a window or a user: dialogs are answered from a script and keys
 * are posted as events. Tests load sample models through ViewerLoad, step the viewer with
 * ViewerFrame, edit the vertices and read a saved model back. The answers, the recorded questions
 * and the save name are globals shared by the script functions and the tests, so a test fills them
 * before the call that asks. Two further tests cover the editor menu stub and the matching of file
 * names and key characters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/angles.h"
#include "platform/graphics/cammo.h"
#include "platform/command_line.h"
#include "platform/files/file_dialogs.h"
#include "platform/image_test_support.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "os/os_events.h"
#include "render/model_slots.h"
#include "render/model_test_support.h"
#include "sample/sample_models.h"
#include "shell/screens/model_viewer.h"
#include "shell/shell_globals.h"
#include "world/objects/object_slots.h"

namespace {

std::vector<int32_t> gAnswers;
std::vector<std::string> gQuestions;
std::string gSaveName;

// Keeps the question for later checks and takes the oldest answer. Once the answers run out it
// says 0, which is No, so an unexpected question cannot stall a test but still shows in
// gQuestions.
int32_t ScriptedYesNo(const char* text) {
  gQuestions.push_back(text);
  if (gAnswers.empty()) return 0;
  const int32_t a = gAnswers.front();
  gAnswers.erase(gAnswers.begin());
  return a;
}

// An empty gSaveName plays a cancelled dialog: the result is false.
bool ScriptedName(bool, const char*, char* out, int32_t size) {
  std::snprintf(out, static_cast<size_t>(size), "%s", gSaveName.c_str());
  return !gSaveName.empty();
}

const DialogScript kScript{ScriptedName, ScriptedYesNo};

// The key counts as held until KeyUp is posted, so one KeyDown acts on several frames.
void KeyDown(int32_t vk) { OsPostEvent(OsEvent{OS_EVENT_KEY_DOWN, vk, 0, 0, 0, 0}); }
void KeyUp(int32_t vk) { OsPostEvent(OsEvent{OS_EVENT_KEY_UP, vk, 0, 0, 0, 0}); }

// Loading changes the source option, the current pattern and the model store, so all of them are
// reset on both sides of a test.
class ModelViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    InitAngleMath();
    ResetModelStoreForTest();
    std::string error;
    ASSERT_TRUE(WriteSampleModels(folder_.Path(""), &error)) << error;
    SetDialogScript(&kScript);
    gAnswers.clear();
    gQuestions.clear();
    gSaveName.clear();
    gOptSourceModels = 1;
    gViewerModelName[0] = 0;
    gViewWidth = 800;
    gViewHeight = 600;
    gCurrentCammo = -1;
    gAppActive = 1;
    OsSetFocusForTest(1);
  }
  void TearDown() override {
    SetDialogScript(nullptr);
    ResetModelStoreForTest();
    gOptSourceModels = 1;
    gCurrentCammo = -1;
    // Drops posted events and held keys, so a test that stops before its KeyUp does not press keys
    // in the next one.
    OsResetEventsForTest();
    ClearInputState();
  }
  bool Exists(const char* relative) { return std::filesystem::exists(folder_.Path(relative)); }
  ScratchFolder folder_;
};

// The loads share one ViewerState and build on each other: what a pattern does depends on the
// model name that the load before it left in gViewerModelName.
TEST_F(ModelViewer, LoadFlowTable) {
  ViewerState s;
  // An ASE model not saved: no BSE, the name to reload is "none.non", sources are preferred again.
  gAnswers = {0};
  ViewerLoad(&s, "data\\models\\chopperase.ASE");
  ASSERT_GE(s.slot, 0);
  EXPECT_EQ(gModelSlots[s.slot].frameCount, 4);
  EXPECT_STREQ(gViewerModelName, "none.non");
  EXPECT_EQ(gOptSourceModels, 1);
  EXPECT_FALSE(Exists("data/models/chopperase.BSE"));
  ASSERT_EQ(gQuestions.size(), 1u);
  EXPECT_EQ(gQuestions[0], "Do you want to save\ndata\\models\\chopperase.BSE?");

  // A team pattern next (No): no model comes back.
  gAnswers = {0};
  // Choosing a pattern reloads the model by its remembered name. After the unsaved load that name
  // is "none.non", so the slot ends at -1.
  ViewerLoad(&s, "data\\models\\cammo1.tga");
  EXPECT_EQ(s.slot, -1);

  // Saved: the BSE is written, and a pattern chosen next (Yes) reloads it from the BSE.
  gAnswers = {1};
  ViewerLoad(&s, "data\\models\\chopperase.ASE");
  EXPECT_TRUE(Exists("data/models/chopperase.BSE"));
  EXPECT_STREQ(gViewerModelName, "data\\models\\chopperase.ASE");
  gAnswers = {1};
  // This time the name is that of the ASE and its BSE exists, so the reload succeeds and keeps all
  // 4 frames.
  ViewerLoad(&s, "data\\models\\cammo1.tga");
  ASSERT_GE(s.slot, 0);
  EXPECT_EQ(gModelSlots[s.slot].fromBse, 1u);
  EXPECT_EQ(gModelSlots[s.slot].frameCount, 4);
  EXPECT_EQ(gCurrentCammo, 0);
  EXPECT_STREQ(gCammoAlphaImageNames[0], "data\\models\\cammo1a.TGA");

  // KMD: the source option stays 0 after it.
  gAnswers = {0};
  ViewerLoad(&s, "data\\models\\truckkmd.KMD");
  ASSERT_GE(s.slot, 0);
  EXPECT_EQ(gOptSourceModels, 0);
  EXPECT_EQ(gQuestions.back(), "Do you want to save\ndata\\models\\truckkmd.KMD?");

  // A missing file: no model and no question.
  const size_t asked = gQuestions.size();
  ViewerLoad(&s, "data\\models\\nothing.ASE");
  EXPECT_EQ(s.slot, -1);
  EXPECT_EQ(gQuestions.size(), asked);
}

// With 4 keyframes and 1 tween after each, the counter has 4 * (1 + 1) = 8 positions. It therefore
// runs from 0 to 7, and the eighth frame brings it back to 0.
TEST_F(ModelViewer, HoldingAStepsTheCounterThroughFramesAndTweens) {
  ViewerState s;
  gAnswers = {0};
  ViewerLoad(&s, "data\\models\\chopperase.ASE");
  ASSERT_GE(s.slot, 0);
  s.interpolation = 1;
  KeyDown('A');
  std::vector<int32_t> seen;
  for (int32_t i = 0; i < 9; ++i) {
    ASSERT_TRUE(ViewerFrame(&s));
    seen.push_back(s.counter);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 0, 1}));
  KeyUp('A');
  // Up never goes below 0.
  KeyDown(VK_UP);
  // Interpolation starts at 1, so three frames with Up held would pass 0 if nothing stopped them.
  for (int32_t i = 0; i < 3; ++i) ASSERT_TRUE(ViewerFrame(&s));
  EXPECT_EQ(s.interpolation, 0);
  KeyUp(VK_UP);

  // Without keyframes A, Up and Down do nothing.
  gAnswers = {0};
  ViewerLoad(&s, "data\\models\\jeep.BSE");
  ASSERT_GE(s.slot, 0);
  KeyDown('A');
  KeyDown(VK_DOWN);
  for (int32_t i = 0; i < 3; ++i) ASSERT_TRUE(ViewerFrame(&s));
  EXPECT_EQ(s.counter, 0);
  EXPECT_EQ(s.interpolation, 0);
  KeyUp('A');
  KeyUp(VK_DOWN);
  // Escape ends the viewer: ViewerFrame returns false and the slot goes back to -1.
  KeyDown(VK_ESCAPE);
  EXPECT_FALSE(ViewerFrame(&s));
  EXPECT_EQ(s.slot, -1);
  KeyUp(VK_ESCAPE);
}

TEST_F(ModelViewer, EditsReachEveryKeyframeAndTheSavedBse) {
  ViewerState s;
  gAnswers = {0};
  ViewerLoad(&s, "data\\models\\chopperase.ASE");
  ASSERT_GE(s.slot, 0);
  ModelSlot& m = gModelSlots[s.slot];
  const int32_t v = m.mesh.vertexCount;
  // Keyframes lie one after another, each with 3 floats a vertex, so 4 * v * 3 floats cover them
  // all. The copy is needed because the edits change them in place.
  const std::vector<float> before(m.keyframes, m.keyframes + 4 * v * 3);
  gViewerScale = 1.0f;
  ScaleViewerModel(s.slot, 2.0f);
  ShiftViewerModel(s.slot, 0.5f);
  TurnViewerModelZ(s.slot);
  TurnViewerModelZ(s.slot);  // a half turn: x and y change sign
  EXPECT_FLOAT_EQ(gViewerScale, 2.0f);
  // The x of the last vertex in the fourth keyframe. With 10 vertices it would be (30 + 9) * 3 =
  // 117 of 120 floats. An edit that reached only the first keyframe would fail here.
  const int32_t last = (3 * v + v - 1) * 3;
  // The order of the edits matters: scale, then shift along x, then turn. An x of 1 becomes 2,
  // then 2.5, then -2.5.
  EXPECT_NEAR(m.keyframes[last], -(before[last] * 2.0f + 0.5f), 1e-3);
  EXPECT_NEAR(m.keyframes[last + 1], -(before[last + 1] * 2.0f), 1e-3);
  EXPECT_NEAR(m.keyframes[last + 2], before[last + 2] * 2.0f, 1e-3);
  // Saving asks for a name, and the script answers with this one.
  gSaveName = "data\\models\\edited.BSE";
  SaveModelAsBse(s.slot);
  const int32_t back = LoadModel("data\\models\\edited.BSE", 1.0f, 0, 0);
  ASSERT_GE(back, 0) << gModelLoadError;
  ASSERT_EQ(gModelSlots[back].frameCount, 4);
  EXPECT_FLOAT_EQ(gModelSlots[back].keyframes[last], m.keyframes[last]);
}

TEST(EditorMenuStub, LoadsFreesAndReturnsOne) {
  ScratchFolder folder;
  std::string error;
  ASSERT_TRUE(WriteSampleModels(folder.Path(""), &error)) << error;
  ASSERT_TRUE(std::filesystem::exists(folder.Path("data/editor/menu.tga"))) << "the sample data ships the menu picture";
  // Measured before the call, so that an equal figure afterwards shows that the stub released what
  // it loaded.
  const uint32_t inUse = GetMemoryInUse();
  EXPECT_EQ(RunEditorMenuStubResult(), 1);
  EXPECT_EQ(gEditorMode, 0u);
  EXPECT_EQ(GetMemoryInUse(), inUse);
}

TEST(FileDialogs, PatternsMatchCaseInsensitively) {
  EXPECT_TRUE(NameMatchesPatterns("tank.ase", "*.ASE;*.KMD;*.BSE;*.TGA;"));
  EXPECT_TRUE(NameMatchesPatterns("TANK.Kmd", "*.ASE;*.KMD;"));
  EXPECT_FALSE(NameMatchesPatterns("tank.lwo", "*.ASE;*.KMD;*.BSE;*.TGA;"));
  // The pattern for all files also takes a name without a dot.
  EXPECT_TRUE(NameMatchesPatterns("x", "*.*"));
  EXPECT_EQ(CharOfKey('A', false), 'a');
  EXPECT_EQ(CharOfKey('A', true), 'A');
  EXPECT_EQ(CharOfKey(VK_OEM_5, false), '\\');
  // A key that types nothing gives 0.
  EXPECT_EQ(CharOfKey(VK_F1, false), 0);
}

}  // namespace
