/*
 * Checks scripted input, where each text line gives a frame number, an event name and its values.
 * The first two tests parse single lines with ParseInputLine. The fixture tests write a scratch
 * file and either load it directly with LoadInputFile or name it in DOVRAK_INPUT, which the first
 * dispatch or pump picks up and then plays frame by frame. Those tests share process-wide event,
 * key and mouse state as well as the environment, so the fixture resets them before and after each
 * test.
 */
#include <gtest/gtest.h>

#include "test_paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "os/os_events.h"
#include "os/os_input_file.h"
#include "platform/display.h"
#include "platform/input.h"

namespace fs = std::filesystem;

namespace {

TEST(InputFileLine, ReadsEveryEvent) {
  struct Case {
    const char* line;
    uint32_t frame;
    OsEvent event;
  };
  // The event fields run type, vk, x, y, button, value, and some events borrow them: "9 build 4
  // 640 -20 2" puts 4 in value, 640 and -20 in x and y, and the last number, 2, in vk. An attack
  // puts its first number in value and its second in x.
  const Case cases[] = {
      {"0 key-down 65", 0, {OS_EVENT_KEY_DOWN, 65, 0, 0, 0, 0}},
      {"12 key-up 255\r\n", 12, {OS_EVENT_KEY_UP, 255, 0, 0, 0, 0}},
      {"  3\tmove -4 700 ", 3, {OS_EVENT_MOUSE_MOVE, 0, -4, 700, 0, 0}},
      {"4 button-down left", 4, {OS_EVENT_BUTTON_DOWN, 0, 0, 0, OS_BUTTON_LEFT, 0}},
      {"4 button-up right", 4, {OS_EVENT_BUTTON_UP, 0, 0, 0, OS_BUTTON_RIGHT, 0}},
      {"5 wheel -120", 5, {OS_EVENT_WHEEL, 0, 0, 0, 0, -120}},
      {"6 char 97", 6, {OS_EVENT_CHAR, 0, 0, 0, 0, 97}},
      {"4294967295 close", 4294967295u, {OS_EVENT_CLOSE, 0, 0, 0, 0, 0}},
      {"7 order 12 -300 70000", 7, {OS_EVENT_ORDER, 0, -300, 70000, 0, 12}},
      {"8 attack 5 9", 8, {OS_EVENT_ATTACK, 0, 9, 0, 0, 5}},
      {"9 build 4 640 -20 2", 9, {OS_EVENT_BUILD, 2, 640, -20, 0, 4}},
      {"10 answer yes", 10, {OS_EVENT_ANSWER, 0, 0, 0, 0, 1}},
      {"10 answer no", 10, {OS_EVENT_ANSWER, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    InputFileEvent e;
    char error[160] = {};
    // An assert, because the fields compared below mean nothing unless the line parsed as an
    // event.
    ASSERT_EQ(ParseInputLine(c.line, &e, error, sizeof error), 1) << c.line << ": " << error;
    EXPECT_EQ(e.frame, c.frame) << c.line;
    EXPECT_EQ(e.event.type, c.event.type) << c.line;
    EXPECT_EQ(e.event.vk, c.event.vk) << c.line;
    EXPECT_EQ(e.event.x, c.event.x) << c.line;
    EXPECT_EQ(e.event.y, c.event.y) << c.line;
    EXPECT_EQ(e.event.button, c.event.button) << c.line;
    EXPECT_EQ(e.event.value, c.event.value) << c.line;
  }
}

TEST(InputFileLine, SkipsBlanksAndCommentsAndNamesFaults) {
  struct Case {
    const char* line;
    // 0 means the line holds nothing to play, -1 means a fault described in error.
    int32_t result;
    // A fragment looked up inside the message, so a row can give just the part that matters.
    const char* error;
  };
  // Ranges are probed one step outside: key codes 0 and 256 against 1..255, build item 256 against
  // 0..255, and an order coordinate of 2147483648, one more than int32_t holds. The whole word
  // must be a number, so 6x is not read as 6.
  const Case cases[] = {
      {"", 0, ""},
      {"   \n", 0, ""},
      {"# a comment", 0, ""},
      {"x key-down 65", -1, "frame \"x\" is not a number of pumps"},
      {"-1 close", -1, "frame \"-1\""},
      {"3", -1, "no event after frame 3"},
      {"3 jump", -1, "unknown event \"jump\""},
      {"3 key-down 0", -1, "key code \"0\" is not 1..255"},
      {"3 key-down 256", -1, "key code \"256\""},
      {"3 key-down 6x", -1, "key code \"6x\""},
      {"3 key-down", -1, "event \"key-down\" has the wrong number of values"},
      {"3 close now", -1, "event \"close\" has the wrong number"},
      {"3 order 5 1", -1, "event \"order\" has the wrong number"},
      {"3 order -1 1 2", -1, "object slot \"-1\""},
      {"3 order 5 1 2147483648", -1, "order point \"1 ...\""},
      {"3 move 1 2 3", -1, "wrong number"},
      {"3 move 1 40000", -1, "position"},
      {"3 button-down middle", -1, "button \"middle\" is not left or right"},
      {"3 wheel 99999", -1, "wheel distance"},
      {"3 char 300", -1, "character code \"300\""},
      {"3 build 4 10 20", -1, "event \"build\" has the wrong number"},
      {"3 build 4 10 20 256", -1, "build item \"256\" is not 0..255"},
      {"3 build 4 10 20 1 2", -1, "wrong number"},
      {"3 answer maybe", -1, "answer \"maybe\" is not yes or no"},
      {"3 answer", -1, "event \"answer\" has the wrong number"},
  };
  for (const Case& c : cases) {
    InputFileEvent e;
    // Zeroed so that a parse that writes no message still leaves a terminated string to search.
    char error[160] = {};
    EXPECT_EQ(ParseInputLine(c.line, &e, error, sizeof error), c.result) << c.line;
    EXPECT_NE(std::string(error).find(c.error), std::string::npos) << c.line << ": " << error;
  }
}

class InputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so tests run side by side do not write over each other's
    // script.
    path_ = TestScratchPath(std::string("dovrak-input-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    OsResetEventsForTest();
    ClearInputState();
    gAppActive = 1;
    gWindowedDib = 1;
  }
  void TearDown() override {
    // Otherwise a later test's pump could look for the file removed below.
    unsetenv("DOVRAK_INPUT");
    OsResetEventsForTest();
    ClearInputState();
    gWindowedDib = 0;
    fs::remove(path_);
  }
  // Only writes the script and names it; nothing is loaded until the next dispatch or pump, so
  // call this first.
  void Use(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // anything opens the file.
    std::ofstream(path_, std::ios::binary) << text;
    setenv("DOVRAK_INPUT", path_.string().c_str(), 1);
  }
  // Returns the loader's message for a text that must be refused, and checks that the refusal
  // leaves no file loaded.
  std::string Error(const std::string& text) {
    std::ofstream(path_, std::ios::binary) << text;
    char error[256] = {};
    EXPECT_FALSE(LoadInputFile(path_.string().c_str(), error, sizeof error));
    EXPECT_FALSE(InputFileLoaded());
    return error;
  }
  fs::path path_;
};

// Answers are kept apart from the events: the yes/no boxes shown headless take
// them in order once their frame has begun, and the pumps never see them.
TEST_F(InputFileTest, AnswersWaitForTheirFrameAndAreTakenInOrder) {
  std::ofstream(path_, std::ios::binary) << "2 answer yes\n2 key-down 65\n5 answer no\n";
  char error[160] = {};
  ASSERT_TRUE(LoadInputFile(path_.string().c_str(), error, sizeof error)) << error;
  int32_t yes = -1;
  EXPECT_FALSE(TakeInputFileAnswer(1, &yes));
  ASSERT_TRUE(TakeInputFileAnswer(2, &yes));
  EXPECT_EQ(yes, 1);
  // The next answer belongs to frame 5, so frame 4 is still too early for it.
  EXPECT_FALSE(TakeInputFileAnswer(4, &yes));
  OsEvent e{};
  ASSERT_TRUE(TakeInputFileEvent(2, &e));
  EXPECT_EQ(e.type, OS_EVENT_KEY_DOWN);
  EXPECT_FALSE(TakeInputFileEvent(9, &e));
  // An answer stays available after its frame has passed: the one for frame 5 is taken at 9, and
  // only once.
  ASSERT_TRUE(TakeInputFileAnswer(9, &yes));
  EXPECT_EQ(yes, 0);
  EXPECT_FALSE(TakeInputFileAnswer(9, &yes));
  UnloadInputFile();
}

// An event of frame n has taken effect once the n-th PumpMessages returns.
TEST_F(InputFileTest, EventsEnterAtTheirFullPumpCount) {
  Use("# frame 0 is the first dispatch\n0 move 5 6\n\n2 key-down 65\n2 key-up 65\n3 button-down left\n"
      "3 button-up left\n4 key-down 27\n");
  DispatchMessages();
  EXPECT_TRUE(OsInputFileActive());
  EXPECT_TRUE(OsIsForegroundAndFocused());  // the window counts as active
  PumpMessages();  // 1
  EXPECT_EQ(gMouseX, 5);
  EXPECT_EQ(gMouseY, 6);
  EXPECT_EQ(GetNextKeyPress(), 0u);
  PumpMessagesNoInput();  // does not count
  EXPECT_EQ(GetNextKeyPress(), 0u);
  PumpMessages();  // 2
  EXPECT_EQ(GetNextKeyPress(), uint32_t('A'));
  EXPECT_EQ(gKeyDown['A'], 1);  // a press and release of one frame reads as held for that frame
  PumpMessages();  // 3
  // The release from frame 2 shows only now, one pump after the press.
  EXPECT_EQ(gKeyDown['A'], 0);
  // Press and release share frame 3, yet the click is still reported, for this pump alone.
  EXPECT_EQ(gMouseClicks, MOUSE_LEFT);
  EXPECT_EQ(gKeyDown[VK_ESCAPE], 0);
  PumpMessages();  // 4
  EXPECT_EQ(gMouseClicks, 0u);
  EXPECT_EQ(gKeyPressed[VK_ESCAPE], 1);
}

TEST_F(InputFileTest, CloseEndsTheProgramAtItsPump) {
  Use("3 close\n");
  PumpMessages();
  PumpMessages();
  EXPECT_EQ(gQuitRequested, 0);
  // The third pump reaches frame 3. EXPECT_EXIT runs it in a child process, so the test program
  // outlives the exit.
  EXPECT_EXIT(PumpMessages(), ::testing::ExitedWithCode(0), "");
}

TEST_F(InputFileTest, BadFileIsFatalAndNamesTheLine) {
  Use("1 key-down 65\n\n2 key-dwn 65\n");
  EXPECT_EXIT(PumpMessages(), ::testing::ExitedWithCode(1), "line 3: unknown event \"key-dwn\"");
}

TEST_F(InputFileTest, FileFaultsAreNamed) {
  EXPECT_NE(Error("5 close\n4 close\n").find("line 2: frame 4 comes after frame 5"), std::string::npos);
  // 300 digits and " close" make 306 characters; the length is reported rather than the oversized
  // number.
  EXPECT_NE(Error(std::string(300, '1') + " close\n").find("line 1: longer than 255 characters"),
            std::string::npos);
  char error[256] = {};
  // Called directly because Error() would create the file first.
  EXPECT_FALSE(LoadInputFile("/nonexistent/dovrak/input.txt", error, sizeof error));
  EXPECT_NE(std::string(error).find("cannot be opened"), std::string::npos);
  std::ofstream(path_, std::ios::binary) << "1 close";  // no newline at the end
  EXPECT_TRUE(LoadInputFile(path_.string().c_str(), error, sizeof error)) << error;
}

TEST_F(InputFileTest, PointerWarpsReachTheWindowInFileMode) {
  Use("1 move 9 9\n");
  PumpMessages();
  EXPECT_EQ(gMouseX, 9);
  // Posted events stand for the system's own (a pointer warp), not the person's.
  gWindowedDib = 0;
  // The script's one event is already spent, so the position seen after the next pump comes from
  // this warp.
  SetMousePosition(100, 120);
  PumpMessages();
  EXPECT_EQ(gMouseX, 100);
  EXPECT_EQ(gMouseY, 120);
}

}  // namespace
