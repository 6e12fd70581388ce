// The text entry line driven by held keys: typing, Backspace, the length
// limit, Shift, the 250-ms repeat of a held key, Escape and Enter, and text
// with bytes the text drawer reads as escapes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "os/os_clock.h"
#include "shell/text_line.h"
#include "shell_fixture.h"

namespace {

using namespace shell_test;

class TextLine : public ShellTest {
 protected:
  // Presses each key in turn, four pumps apart, from pump 2 on.
  void Type(const std::vector<int32_t>& keys, uint32_t from = 2) {
    for (size_t i = 0; i < keys.size(); ++i) Press(from + 4 * static_cast<uint32_t>(i), keys[i]);
  }
};

TEST_F(TextLine, KeySequencesGiveTheirText) {
  const struct {
    const char* start;
    std::vector<int32_t> keys;
    int32_t maxLength;
    bool accepted;
    const char* text;  // the caller's buffer afterwards
  } cases[] = {
      {"", {'A', 'B', VK_BACK, 'C', VK_RETURN}, 32, true, "ac"},
      {"xy", {'Z', VK_ESCAPE}, 32, false, "xyz"},  // cancelled, yet written back
      {"", {VK_RETURN}, 32, false, ""},             // nothing typed
      {"", {'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', VK_RETURN}, 8, true, "aaaaaaa"},
      {"", {'1', VK_SPACE, VK_OEM_MINUS, VK_OEM_2, '0', VK_RETURN}, 32, true, "1 -/0"},
      {"abc", {VK_BACK, VK_BACK, VK_BACK, VK_BACK, 'Q', VK_RETURN}, 32, true, "q"},
      {"too long", {VK_RETURN}, 5, true, "too "},  // the start is cut to the limit
  };
  for (const auto& c : cases) {
    Script().clear();
    ScriptAt() = 0;
    Type(c.keys);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s", c.start);
    char* result = PromptTextLine(100, 100, 130, 16, buffer, c.maxLength);
    EXPECT_STREQ(buffer, c.text) << c.start;
    EXPECT_EQ(result != nullptr, c.accepted) << c.start;
    if (result != nullptr) {
      EXPECT_EQ(result, gTextLine);
      EXPECT_STREQ(result, c.text);
    }
  }
}

TEST_F(TextLine, ShiftGivesTheUpperRow) {
  At(2, KeyDown(VK_SHIFT));
  Type({'1', 'A', VK_OEM_7, VK_OEM_3, VK_OEM_5}, 4);
  At(26, KeyUp(VK_SHIFT));
  Press(28, VK_RETURN);
  char buffer[32] = "";
  ASSERT_NE(PromptTextLine(10, 20, 130, 16, buffer, 32), nullptr);
  // Shifted ` and \ type ' and \ as the game always did.
  EXPECT_STREQ(buffer, "!A\"'\\");
  EXPECT_EQ(TextLineCharacter('2', 1), '@');
  EXPECT_EQ(TextLineCharacter(VK_OEM_PLUS, 0), '=');
  EXPECT_EQ(TextLineCharacter(VK_F1, 0), 0);
}

TEST_F(TextLine, BackspaceHeldAtTheStartAcceptsAtOnce) {
  At(0, KeyDown(VK_BACK));
  At(4, KeyUp(VK_BACK));
  char buffer[16] = "name";
  EXPECT_EQ(PromptTextLine(10, 20, 130, 16, buffer, 16), gTextLine);
  EXPECT_STREQ(buffer, "name");
}

// The release of the held letter comes one second of the clock after its press.
uint32_t gPressedAt = 0;
int32_t gPhase = 0;
bool HoldForASecond(OsEvent* e) {
  if (gPhase == 0) {
    gPressedAt = OsGetTickCount();
    *e = OsEvent{OS_EVENT_KEY_DOWN, 'K', 0, 0, 0, 0};
    gPhase = 1;
    return true;
  }
  if (gPhase == 1 && OsGetTickCount() - gPressedAt >= 1000) {
    *e = OsEvent{OS_EVENT_KEY_UP, 'K', 0, 0, 0, 0};
    gPhase = 2;
    return true;
  }
  if (gPhase >= 2 && gPhase < 6) {
    ++gPhase;
    if (gPhase == 4) {
      *e = OsEvent{OS_EVENT_KEY_DOWN, VK_RETURN, 0, 0, 0, 0};
      return true;
    }
    if (gPhase == 6) {
      *e = OsEvent{OS_EVENT_KEY_UP, VK_RETURN, 0, 0, 0, 0};
      return true;
    }
  }
  return false;
}

TEST_F(TextLine, AHeldLetterRepeatsEvery250Milliseconds) {
  gPhase = 0;
  OsSetEventSourceForTest(HoldForASecond);
  char buffer[32] = "";
  ASSERT_NE(PromptTextLine(10, 20, 130, 16, buffer, 32), nullptr);
  const size_t n = std::strlen(buffer);
  EXPECT_GE(n, 4u) << buffer;
  EXPECT_LE(n, 5u) << buffer;
  EXPECT_EQ(std::string(n, 'k'), buffer);
}

TEST_F(TextLine, EscapeBytesInTheTextAreKeptAndNeverOverread) {
  // A name that ends in a font-switch byte: the drawer shows it as '?', the
  // text itself comes back unchanged, with the typed letter after it.
  char buffer[16] = "ab\x85";
  Type({'C', VK_RETURN});
  ASSERT_NE(PromptTextLine(10, 20, 130, 16, buffer, 16), nullptr);
  EXPECT_STREQ(buffer, "ab\x85" "c");
  // A prompt at the left edge reads no pixel left of the target.
  Script().clear();
  ScriptAt() = 0;
  Type({VK_ESCAPE});
  EXPECT_EQ(PromptTextLine(0, 0, 130, 16, nullptr, 16), nullptr);
  // A limit past the buffer is held to the buffer.
  Script().clear();
  ScriptAt() = 0;
  std::vector<int32_t> keys(TEXT_LINE_LIMIT + 4, 'Z');
  keys.push_back(VK_RETURN);
  for (size_t i = 0; i < keys.size(); ++i) Press(2 + 4 * static_cast<uint32_t>(i), keys[i]);
  char big[1024] = "";
  ASSERT_NE(PromptTextLine(10, 20, 130, 16, big, sizeof big), nullptr);
  EXPECT_EQ(std::strlen(big), static_cast<size_t>(TEXT_LINE_LIMIT));
}

}  // namespace
