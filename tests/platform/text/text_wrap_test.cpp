/*
 * Checks two word wrappers that return a new block of text, broken at blanks to fit a width in
 * columns, with an indent on later lines. One keeps the line feeds of the text, the other treats
 * them as blanks.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/memory.h"
#include "platform/text/text_wrap.h"

namespace {

// text is a copy because the wrappers take a writable buffer. Their block belongs to the caller,
// so it is copied to a string and then released.
std::string Wrap(std::string text, int32_t width, int32_t indent, bool reflow = false) {
  char* out = reflow ? WrapTextReflow(text.data(), static_cast<int32_t>(text.size()), width, indent)
                     : WrapTextInPlace(text.data(), static_cast<int32_t>(text.size()), width, indent);
  std::string result(out);
  FreeMemory(out);
  return result;
}

std::string Letters(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c > ' ') out += c;
  return out;
}

TEST(WrapTextInPlace, Table) {
  const struct {
    const char* text;
    int32_t width, indent;
    const char* expected;
  } cases[] = {
      {"abc def ghi", 5, 0, "abc\ndef\nghi"},
      {"ab~0041cd ef", 5, 0, "ab~0041cd\nef"},        // the escape is one column
      {"abcdefghij klm", 5, 0, "abcdefghij\nklm"},      // a long first word stays whole
      {"abc def ghi", 5, 2, "abc\n  def\n  ghi"},
      {"ab\ncd ef", 8, 2, "ab\n  cd ef"},               // a line feed of the text gets the indent too
      {"a   b", 10, 0, "a b"},                          // runs of blanks shrink
      {"a{b", 10, 0, "a b"},                            // 123..255 become blanks
      {"", 5, 3, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Wrap(c.text, c.width, c.indent), c.expected) << c.text;
}

// Letters drops blanks, line feeds and indents, so the comparison holds wherever the lines break.
// The widths include 1, narrower than each word, and indents wider than the line.
TEST(WrapTextInPlace, KeepsEveryLetter) {
  const std::string text =
      "Supply convoys leave the depot at dawn; protect them until they reach the northern bridge crossing.";
  for (int32_t width = 1; width <= 40; ++width)
    for (int32_t indent = 0; indent <= 3; ++indent)
      EXPECT_EQ(Letters(Wrap(text, width, indent)), Letters(text)) << width << " " << indent;
}

TEST(WrapTextReflow, LineFeedsCountAsBlanks) {
  EXPECT_EQ(Wrap("ab\ncd\nef gh", 20, 0, true), "ab cd ef gh");
  EXPECT_EQ(Wrap("abc\ndef ghi", 5, 0, true), "abc\ndef\nghi");
}

}  // namespace
