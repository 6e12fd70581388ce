/*
 * Feeds keys, mouse and close requests to the input layer and checks the global state it leaves:
 * key tables, key ring, mouse state and quit request. Input goes in by two roads: Post queues a
 * system event that a pump or DispatchMessages later turns into a window message, while a direct
 * MainWindowProc call delivers the message at once. A full pump starts a new frame, so most checks
 * come right after one. The state is global, and the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "os/os_events.h"
#include "platform/display.h"
#include "platform/input.h"

namespace {

// The window procedure and pumps with a fixed focus and no SDL. Windowed, so
// the pumps do not move the system pointer.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OsResetEventsForTest();
    ClearInputState();
    OsSetFocusForTest(1);
    // Set by hand to agree with the focus, so that a test does not begin with a change of focus
    // still to be noticed.
    gAppActive = 1;
    gWindowedDib = 1;
  }
  void TearDown() override {
    OsResetEventsForTest();
    ClearInputState();
    // The globals outlive the test, so the windowed flag must not leak into the next one.
    gWindowedDib = 0;
  }
};

// Fields that an event type does not use stay 0. Button events in these tests also leave x and y
// at 0, since the pointer's place comes from the last move.
void Post(int32_t type, int32_t vk = 0, int32_t x = 0, int32_t y = 0, int32_t button = 0, int32_t value = 0) {
  OsPostEvent(OsEvent{type, vk, x, y, button, value});
}
void KeyDown(int32_t vk) { Post(OS_EVENT_KEY_DOWN, vk); }
void KeyUp(int32_t vk) { Post(OS_EVENT_KEY_UP, vk); }

// One step of a mouse sequence: a window message, or a pump followed by the
// state it must leave.
struct MouseStep {
  uint32_t message;  // 0: pump
  uint32_t wParam;
  // For a message, the position it carries; for a pump, the pointer position expected after it.
  int32_t x, y;
  // Compared only after a pump; message steps leave both at 0.
  uint32_t buttons, clicks;
};

// Message 0 is WM_NULL, which no sequence sends, so the value is free to mark a pump.
constexpr uint32_t PUMP = 0;

struct MouseCase {
  const char* name;
  std::vector<MouseStep> steps;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

class MouseSequenceTest : public InputTest, public ::testing::WithParamInterface<MouseCase> {};

// Messages go straight to the window procedure and only pumps are checked. Frames count from 1,
// because the counter moves before the comparisons that print it.
TEST_P(MouseSequenceTest, GivesPerFrameState) {
  int frame = 0;
  for (const MouseStep& s : GetParam().steps) {
    if (s.message != PUMP) {
      MainWindowProc(s.message, s.wParam, MakePointParam(s.x, s.y));
      continue;
    }
    PumpMessages();
    ++frame;
    EXPECT_EQ(gMouseButtons, s.buttons) << "frame " << frame;
    EXPECT_EQ(gMouseClicks, s.clicks) << "frame " << frame;
    EXPECT_EQ(gMouseX, s.x) << "frame " << frame;
    EXPECT_EQ(gMouseY, s.y) << "frame " << frame;
  }
}

// Button changes are queued with their pointer position and a pump takes one of them; with none
// queued it takes the latest raw state. So a press and release between two pumps still show as one
// frame down and one frame up. Moves alone overwrite each other: after (5, 5) and (30, 40) the
// pump gives only (30, 40). A press at (10, 20) followed by a move to (50, 60) gives the press
// position first and the later one a frame after. Clicks hold just the buttons that went down in
// that frame.
INSTANTIATE_TEST_SUITE_P(
    Sequences, MouseSequenceTest,
    ::testing::Values(
        MouseCase{"ClickBetweenTwoPumps",
                  {{WM_MOUSEMOVE, 0, 10, 20, 0, 0},
                   {WM_LBUTTONDOWN, MK_LBUTTON, 10, 20, 0, 0},
                   {WM_LBUTTONUP, 0, 10, 20, 0, 0},
                   {PUMP, 0, 10, 20, MOUSE_LEFT, MOUSE_LEFT},
                   {PUMP, 0, 10, 20, 0, 0},
                   {PUMP, 0, 10, 20, 0, 0}}},
        MouseCase{"MovesAloneAreNotQueued",
                  {{WM_MOUSEMOVE, 0, 5, 5, 0, 0},
                   {WM_MOUSEMOVE, 0, 30, 40, 0, 0},
                   {PUMP, 0, 30, 40, 0, 0},
                   {WM_MOUSEMOVE, 0, -3, 700, 0, 0},
                   {PUMP, 0, -3, 700, 0, 0}}},
        MouseCase{"HeldButtonTakesThePressPositionThenTheLatest",
                  {{WM_MOUSEMOVE, 0, 10, 20, 0, 0},
                   {WM_LBUTTONDOWN, MK_LBUTTON, 10, 20, 0, 0},
                   {WM_MOUSEMOVE, MK_LBUTTON, 50, 60, 0, 0},
                   {PUMP, 0, 10, 20, MOUSE_LEFT, MOUSE_LEFT},
                   {PUMP, 0, 50, 60, MOUSE_LEFT, 0}}},
        MouseCase{"MoveFlagsChangeTheButtons",
                  {{WM_MOUSEMOVE, MK_RBUTTON, 7, 8, 0, 0},
                   {WM_MOUSEMOVE, MK_RBUTTON | MK_LBUTTON, 9, 9, 0, 0},
                   {PUMP, 0, 7, 8, MOUSE_RIGHT, MOUSE_RIGHT},
                   {PUMP, 0, 9, 9, MOUSE_RIGHT | MOUSE_LEFT, MOUSE_LEFT},
                   {PUMP, 0, 9, 9, MOUSE_RIGHT | MOUSE_LEFT, 0}}},
        MouseCase{"RightClickThenLeftClickOneFrameEach",
                  {{WM_RBUTTONDOWN, 0, 0, 0, 0, 0},
                   {WM_RBUTTONUP, 0, 0, 0, 0, 0},
                   {WM_LBUTTONDOWN, 0, 0, 0, 0, 0},
                   {WM_LBUTTONUP, 0, 0, 0, 0, 0},
                   {PUMP, 0, 0, 0, MOUSE_RIGHT, MOUSE_RIGHT},
                   {PUMP, 0, 0, 0, 0, 0},
                   {PUMP, 0, 0, 0, MOUSE_LEFT, MOUSE_LEFT},
                   {PUMP, 0, 0, 0, 0, 0}}},
        // Five changes fill the 5-entry queue round to its read index: it
        // reads as empty and the frame takes the raw state (intended).
        MouseCase{"FiveChangesOverrunTheQueue",
                  {{WM_LBUTTONDOWN, 0, 0, 0, 0, 0},
                   {WM_LBUTTONUP, 0, 0, 0, 0, 0},
                   {WM_LBUTTONDOWN, 0, 0, 0, 0, 0},
                   {WM_LBUTTONUP, 0, 0, 0, 0, 0},
                   {WM_LBUTTONDOWN, 0, 0, 0, 0, 0},
                   {PUMP, 0, 0, 0, MOUSE_LEFT, MOUSE_LEFT},
                   {PUMP, 0, 0, 0, MOUSE_LEFT, 0}}}),
    [](const ::testing::TestParamInfo<MouseCase>& info) { return std::string(info.param.name); });

// Repeated downs without a release count as one press: gKeyPressed is 1 for the first frame only,
// while gKeyDown stays 1 until the release. The ring likewise yields 'A' once for four downs.
TEST_F(InputTest, AutoRepeatAddsOneRingEntryAndOnePressedFrame) {
  KeyDown('A');
  KeyDown('A');
  KeyDown('A');
  PumpMessages();
  EXPECT_EQ(gKeyDown['A'], 1);
  EXPECT_EQ(gKeyPressed['A'], 1);
  EXPECT_EQ(WasKeyPressed('A'), 1);
  KeyDown('A');
  PumpMessages();
  EXPECT_EQ(gKeyDown['A'], 1);
  EXPECT_EQ(gKeyPressed['A'], 0);
  EXPECT_EQ(GetNextKeyPress(), uint32_t('A'));
  EXPECT_EQ(GetNextKeyPress(), 0u);
  KeyUp('A');
  PumpMessages();
  EXPECT_EQ(gKeyDown['A'], 0);
  EXPECT_EQ(gKeyPressed['A'], 0);
}

// A tap shorter than a frame reads as a key held for the one frame that the
// next full pump starts, for the key tables and for IsKeyDown alike; the
// pump after that forgets it.
TEST_F(InputTest, PressAndReleaseInOneFrameIsSeenForOneFrame) {
  KeyDown(VK_RETURN);
  KeyUp(VK_RETURN);
  // Delivers both messages without starting a frame, so the tap is recorded but not yet visible.
  DispatchMessages();
  EXPECT_EQ(IsKeyDown(VK_RETURN), 0);  // not before the frame's pump
  PumpMessages();
  EXPECT_EQ(gKeyPressed[VK_RETURN], 1);
  EXPECT_EQ(gKeyDown[VK_RETURN], 1);
  EXPECT_EQ(WasKeyPressed(VK_RETURN), 1);
  EXPECT_EQ(IsKeyDown(VK_RETURN), KEY_DOWN_BIT);
  PumpMessagesNoInput();
  EXPECT_EQ(IsKeyDown(VK_RETURN), KEY_DOWN_BIT);  // dispatches keep the frame's state
  // The ring is separate from the frame state: the press waits there across pumps until it is
  // read.
  EXPECT_EQ(GetNextKeyPress(), uint32_t(VK_RETURN));
  PumpMessages();
  EXPECT_EQ(gKeyPressed[VK_RETURN], 0);
  EXPECT_EQ(gKeyDown[VK_RETURN], 0);
  EXPECT_EQ(IsKeyDown(VK_RETURN), 0);
}

// Taps of plain keys and of the system keys (F10, Alt), and two taps of one key
// between two pumps, which count as one.
TEST_F(InputTest, EveryKindOfTapIsSeenOnce) {
  for (int32_t vk : {int32_t(VK_ESCAPE), int32_t(VK_SPACE), int32_t('Y'), int32_t(VK_F10), int32_t(VK_MENU)}) {
    KeyDown(vk);
    KeyUp(vk);
    KeyDown(vk);
    KeyUp(vk);
    PumpMessages();
    EXPECT_EQ(gKeyPressed[vk], 1) << vk;
    EXPECT_EQ(IsKeyDown(vk), KEY_DOWN_BIT) << vk;
    PumpMessages();
    EXPECT_EQ(gKeyPressed[vk], 0) << vk;
    EXPECT_EQ(IsKeyDown(vk), 0) << vk;
  }
}

// A key pressed in one frame and let go in a later one is down exactly while
// held, with no frame added at its release.
TEST_F(InputTest, AHeldKeyIsDownOnlyWhileHeld) {
  KeyDown(VK_ESCAPE);
  PumpMessages();
  EXPECT_EQ(gKeyPressed[VK_ESCAPE], 1);
  PumpMessages();
  EXPECT_EQ(gKeyDown[VK_ESCAPE], 1);
  EXPECT_EQ(gKeyPressed[VK_ESCAPE], 0);
  KeyUp(VK_ESCAPE);
  DispatchMessages();
  // A release of a held key shows in IsKeyDown as soon as it is dispatched, before the next full
  // pump.
  EXPECT_EQ(IsKeyDown(VK_ESCAPE), 0);
  PumpMessages();
  EXPECT_EQ(gKeyDown[VK_ESCAPE], 0);
  EXPECT_EQ(IsKeyDown(VK_ESCAPE), 0);
}

// The ring can hold KEY_RING_SIZE - 1 unread presses. One more brings the write index round to the
// read index, which reads as empty, so all the waiting presses are lost and not just the oldest.
TEST_F(InputTest, RingLosesThirtyTwoUnreadPresses) {
  for (int i = 0; i < KEY_RING_SIZE - 1; ++i) {
    KeyDown('0' + i % 10);
    // Each key is released again because a repeated down would add no ring entry. The changing
    // digits let the read loop check the order as well as the number.
    KeyUp('0' + i % 10);
  }
  DispatchMessages();
  for (int i = 0; i < KEY_RING_SIZE - 1; ++i) ASSERT_EQ(GetNextKeyPress(), uint32_t('0' + i % 10));
  EXPECT_EQ(GetNextKeyPress(), 0u);
  for (int i = 0; i < KEY_RING_SIZE; ++i) {
    KeyDown('B');
    KeyUp('B');
  }
  DispatchMessages();
  EXPECT_EQ(GetNextKeyPress(), 0u);  // the write index caught up with the read index
  KeyDown('C');
  DispatchMessages();
  FlushKeyPresses();
  EXPECT_EQ(GetNextKeyPress(), 0u);
}

// Alt itself, a key pressed under Alt, and F10 arrive as WM_SYSKEYDOWN, and none of them enters
// the ring. 'Y', pressed after Alt is let go, arrives as WM_KEYDOWN and does.
TEST_F(InputTest, AltCombinationsStayOutOfTheRing) {
  KeyDown(VK_MENU);
  KeyDown('X');
  PumpMessages();
  EXPECT_EQ(GetNextKeyPress(), 0u);
  EXPECT_EQ(gKeyDown['X'], 1);  // the key state still sees it
  EXPECT_EQ(gKeyDown[VK_MENU], 1);
  KeyUp('X');
  KeyUp(VK_MENU);
  KeyDown(VK_F10);
  KeyUp(VK_F10);
  KeyDown('Y');
  DispatchMessages();
  EXPECT_EQ(GetNextKeyPress(), uint32_t('Y'));
  EXPECT_EQ(GetNextKeyPress(), 0u);
}

TEST_F(InputTest, KeyEventsBecomeTheSystemsMessages) {
  struct Case {
    // Events sent and drained first, to set which keys are held when the tested event arrives.
    std::vector<OsEvent> before;
    OsEvent event;
    uint32_t message;
    // Expected bits above the low word of lParam; the comparison masks the low 16 bits away.
    uint32_t lParamBits;
  };
  const OsEvent alt{OS_EVENT_KEY_DOWN, VK_MENU, 0, 0, 0, 0};
  const OsEvent ctrl{OS_EVENT_KEY_DOWN, VK_CONTROL, 0, 0, 0, 0};
  const OsEvent xDown{OS_EVENT_KEY_DOWN, 'X', 0, 0, 0, 0};
  const OsEvent xUp{OS_EVENT_KEY_UP, 'X', 0, 0, 0, 0};
  // The message kind and the Alt bit are separate. With Ctrl and Alt both held, X is a plain
  // WM_KEYDOWN that still carries the Alt bit, while F10 alone is a system key without it. A
  // second down of X differs from the first only by the was-down bit.
  const Case cases[] = {
      {{}, xDown, WM_KEYDOWN, 0},
      {{xDown}, xDown, WM_KEYDOWN, KEY_PARAM_WAS_DOWN},
      {{xDown}, xUp, WM_KEYUP, KEY_PARAM_WAS_DOWN | KEY_PARAM_RELEASE},
      {{}, alt, WM_SYSKEYDOWN, KEY_PARAM_ALT},
      {{alt}, xDown, WM_SYSKEYDOWN, KEY_PARAM_ALT},
      {{alt, xDown}, xUp, WM_SYSKEYUP, KEY_PARAM_ALT | KEY_PARAM_WAS_DOWN | KEY_PARAM_RELEASE},
      {{ctrl, alt}, xDown, WM_KEYDOWN, KEY_PARAM_ALT},
      {{}, {OS_EVENT_KEY_DOWN, VK_F10, 0, 0, 0, 0}, WM_SYSKEYDOWN, 0},
  };
  for (const Case& c : cases) {
    // Forgets the keys held by the previous case; otherwise X could count as a repeat or still be
    // under Alt.
    OsResetEventsForTest();
    OsMessage m;
    for (const OsEvent& e : c.before) {
      OsPostEvent(e);
      ASSERT_TRUE(OsGetMessage(&m));
    }
    OsPostEvent(c.event);
    ASSERT_TRUE(OsGetMessage(&m));
    EXPECT_EQ(m.message, c.message) << "vk " << c.event.vk << " after " << c.before.size();
    EXPECT_EQ(m.wParam, uint32_t(c.event.vk));
    EXPECT_EQ(m.lParam & ~0xFFFFu, c.lParamBits) << "vk " << c.event.vk << " after " << c.before.size();
    // One event gives exactly one message, so nothing may be left in the queue.
    EXPECT_FALSE(OsGetMessage(&m));
  }
}

TEST_F(InputTest, MouseButtonsAreKeysOneTwoAndFour) {
  Post(OS_EVENT_MOUSE_MOVE, 0, 12, 34);
  // Carries position 0, 0, yet the pump below reports 12, 34 from the move before it.
  Post(OS_EVENT_BUTTON_DOWN, 0, 0, 0, OS_BUTTON_LEFT);
  Post(OS_EVENT_BUTTON_DOWN, 0, 0, 0, OS_BUTTON_MIDDLE);
  PumpMessages();
  EXPECT_EQ(IsKeyDown(VK_LBUTTON), KEY_DOWN_BIT);
  EXPECT_EQ(IsKeyDown(VK_RBUTTON), 0);
  EXPECT_EQ(IsKeyDown(VK_MBUTTON), KEY_DOWN_BIT);
  EXPECT_EQ(gKeyDown[VK_LBUTTON], 1);
  EXPECT_EQ(gMouseButtons, MOUSE_LEFT);  // the middle button is not a game button
  EXPECT_EQ(gMouseX, 12);
  EXPECT_EQ(gMouseY, 34);
  Post(OS_EVENT_MOUSE_MOVE, 0, 40, 44);  // carries the held left button in its flags
  Post(OS_EVENT_BUTTON_UP, 0, 0, 0, OS_BUTTON_LEFT);
  PumpMessages();
  EXPECT_EQ(gMouseButtons, 0u);
  EXPECT_EQ(gMouseX, 40);
}

// Distances within a frame are not added up: three notches one way and one back give -WHEEL_DELTA,
// not two notches. A frame without wheel events reads 0.
TEST_F(InputTest, WheelGivesTheLastDistanceForOneFrame) {
  Post(OS_EVENT_WHEEL, 0, 0, 0, 0, 3 * WHEEL_DELTA);
  Post(OS_EVENT_WHEEL, 0, 0, 0, 0, -WHEEL_DELTA);
  PumpMessages();
  EXPECT_EQ(gMouseWheel, -WHEEL_DELTA);
  PumpMessages();
  EXPECT_EQ(gMouseWheel, 0);
  // The distance travels in the high word of wParam, hence the shift.
  EXPECT_EQ(MainWindowProc(WM_MOUSEWHEEL, 240u << 16, 0), 1);
}

// Without focus the query functions answer 0 and mouse messages are dropped, but the last mouse
// state is kept. First the same queries are shown to answer 1 with focus, so the zeros that follow
// come from the focus alone.
TEST_F(InputTest, InactiveWindowAnswersNothingAndIgnoresTheMouse) {
  Post(OS_EVENT_MOUSE_MOVE, 0, 5, 5);
  Post(OS_EVENT_BUTTON_DOWN, 0, 0, 0, OS_BUTTON_LEFT);
  KeyDown('K');
  PumpMessages();
  ASSERT_EQ(IsKeyDown('K'), KEY_DOWN_BIT);
  ASSERT_EQ(IsMouseClickInRect(0, 0, 10, 10, MOUSE_LEFT), 1);
  ASSERT_EQ(IsMouseDownInRect(0, 0, 10, 10, MOUSE_LEFT), 1);

  OsSetFocusForTest(0);
  EXPECT_EQ(IsAppActive(), 0);
  EXPECT_EQ(gAppActive, 0);
  EXPECT_EQ(IsKeyDown('K'), 0);
  EXPECT_EQ(IsMouseInRect(0, 0, 10, 10), 0);
  EXPECT_EQ(IsMouseClickInRect(0, 0, 10, 10, MOUSE_LEFT), 0);
  EXPECT_EQ(IsMouseDownInRect(0, 0, 10, 10, MOUSE_LEFT), 0);
  InjectMouseClick(MOUSE_RIGHT);
  EXPECT_EQ(gMouseClicks & MOUSE_RIGHT, 0u);
  MainWindowProc(WM_MOUSEMOVE, 0, MakePointParam(99, 99));
  MainWindowProc(WM_RBUTTONDOWN, MK_RBUTTON, 0);
  PumpMessages();
  // The pump clears the key table while inactive, although K was never released.
  EXPECT_EQ(gKeyDown['K'], 0);
  EXPECT_EQ(gMouseX, 5);  // the messages were ignored
  EXPECT_EQ(gMouseButtons, MOUSE_LEFT);

  // The cursor pump does nothing at all: not even the close request is seen.
  ClearPumpedFlag();
  Post(OS_EVENT_CLOSE);
  PumpMessagesWithCursor(0);
  EXPECT_EQ(WasPumped(), 0);
  EXPECT_EQ(gQuitRequested, 0);

  OsSetFocusForTest(1);
  EXPECT_EQ(IsAppActive(), 1);
  // No new key event was sent: K is still held underneath, so it reads as down again once the
  // focus is back.
  EXPECT_EQ(IsKeyDown('K'), KEY_DOWN_BIT);
}

TEST_F(InputTest, MouseInRectIsInclusive) {
  struct Case {
    int32_t x, y, inside;
  };
  // Both edges belong to the rectangle: 0 and 10 are inside, -1 and 11 are outside.
  const Case cases[] = {{10, 10, 1}, {11, 10, 0}, {10, 11, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {5, 5, 1}};
  for (const Case& c : cases) {
    gMouseX = c.x;
    gMouseY = c.y;
    EXPECT_EQ(IsMouseInRect(0, 0, 10, 10), c.inside) << c.x << "," << c.y;
  }
  // The state is written directly, without a pump, to tell the two queries apart: a held button
  // answers the down query, but the click query needs its bit in gMouseClicks. The inject calls
  // then add those bits at once.
  gMouseX = gMouseY = 10;
  gMouseButtons = MOUSE_RIGHT;
  gMouseClicks = 0;
  EXPECT_EQ(IsMouseDownInRect(0, 0, 10, 10, MOUSE_RIGHT), 1);
  EXPECT_EQ(IsMouseDownInRect(0, 0, 10, 10, MOUSE_LEFT), 0);
  EXPECT_EQ(IsMouseClickInRect(0, 0, 10, 10, MOUSE_RIGHT), 0);
  InjectMouseClick(MOUSE_RIGHT);
  InjectMouseButtons(MOUSE_LEFT);
  EXPECT_EQ(IsMouseClickInRect(0, 0, 10, 10, MOUSE_RIGHT), 1);
  EXPECT_EQ(IsMouseDownInRect(0, 0, 10, 10, MOUSE_LEFT), 1);
}

TEST_F(InputTest, ResetMouseGivesTheCentreUntilTheNextPump) {
  MainWindowProc(WM_MOUSEMOVE, 0, MakePointParam(70, 80));
  MainWindowProc(WM_LBUTTONDOWN, MK_LBUTTON, 0);
  MainWindowProc(WM_LBUTTONUP, 0, 0);
  // Takes only the press; the release stays queued for ResetMouse to drop.
  PumpMessages();
  ASSERT_EQ(gMouseClicks, MOUSE_LEFT);
  ResetMouse();
  EXPECT_EQ(gMouseX, 320);
  EXPECT_EQ(gMouseY, 240);
  EXPECT_EQ(gMouseClicks, 0u);
  EXPECT_EQ(WasPumped(), 1);
  PumpMessages();  // the queued release was dropped: the raw pointer again
  EXPECT_EQ(gMouseX, 70);
  EXPECT_EQ(gMouseY, 80);
  EXPECT_EQ(gMouseClicks, 0u);
}

TEST_F(InputTest, CloseMessagesRecordTheRequest) {
  struct Case {
    uint32_t message;
    int32_t request;
  };
  const Case cases[] = {{WM_CLOSE, 2}, {WM_DESTROY, 1}, {WM_NCDESTROY, 3}};
  for (const Case& c : cases) {
    // Cleared before each message, so the value checked is the one this message wrote.
    gQuitRequested = 0;
    EXPECT_EQ(MainWindowProc(c.message, 0, 0), 1);
    EXPECT_EQ(gQuitRequested, c.request);
  }
  gQuitRequested = 0;
  // Messages the procedure leaves alone answer 0 and record no request, unlike the close messages,
  // which answer 1.
  EXPECT_EQ(MainWindowProc(WM_PAINT, 0, 0), 0);
  EXPECT_EQ(MainWindowProc(WM_CHAR, 'a', 0), 0);
  EXPECT_EQ(gQuitRequested, 0);
}

TEST_F(InputTest, AltF4ClosesTheWindow) {
  KeyDown(VK_F4);
  DispatchMessages();
  EXPECT_EQ(gQuitRequested, 0);
  // F4 alone must not close. It is let go first, so that the second F4 is a fresh press, this time
  // under Alt.
  KeyUp(VK_F4);
  KeyDown(VK_MENU);
  KeyDown(VK_F4);
  // Dispatches instead of pumping, because a pump would end the program on the request before it
  // could be checked.
  DispatchMessages();
  EXPECT_EQ(gQuitRequested, 2);
}

TEST_F(InputTest, PumpsEndTheProgramOnACloseRequest) {
  using Pump = void (*)();
  // The lambda is needed because PumpMessagesWithCursor takes an argument; without captures it
  // converts to the plain function pointer.
  const Pump pumps[] = {PumpMessages, PumpMessagesNoInput, [] { PumpMessagesWithCursor(0); }};
  for (Pump pump : pumps) {
    Post(OS_EVENT_CLOSE);
    // The death test runs the pump in a child process, so its exit does not end the test program.
    EXPECT_EXIT(pump(), ::testing::ExitedWithCode(0), "");
    // The parent did not run the pump, so its close event is still queued and must go before the
    // next round. Focus is then set again, since the cursor pump does nothing without it.
    OsResetEventsForTest();
    OsSetFocusForTest(1);
  }
}

}  // namespace
