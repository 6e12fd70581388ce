/*
 * These tests follow a page's text from its raw form to what is shown. Escapes are run directly
 * through ProcessPageEscapes and compared byte by byte, and the link boxes it lays out are read
 * from gPageLinks. Text switches, tickers and objective files go through a whole page instead: it
 * is built in a PageScriptSpec, opened and parsed, and then RunTextSwitch or DrawPageTicker is
 * called once per frame. The results lie in globals, so the loops reset counts and tables between
 * cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mission/triggers/trigger_records.h"
#include "shell/page_fixture.h"

namespace {

using page_test::N;
using page_test::PageTest;

using Bytes = std::vector<uint8_t>;

Bytes Str(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Gives the escape tests a direct way in, using element 0 as the text's owner without parsing a
// page. Its position has to be set first because link boxes are laid out from it. The returned
// block belongs to the caller, so it is copied and then freed.
class PageTextTest : public PageTest {
 protected:
  // The escapes run over text as a text element at (100, 200) gets them.
  Bytes Escaped(const std::string& text) {
    gPageElements[0].x = 100;
    gPageElements[0].y = 200;
    uint32_t size = 0;
    uint8_t* out = ProcessPageEscapes(reinterpret_cast<const uint8_t*>(text.data()),
                                      static_cast<uint32_t>(text.size()), 0, &size);
    Bytes b(out, out + size);
    FreeMemory(out);
    return b;
  }
};

// Four scores are set: 80 + 100 + 50 + 10 = 240, and 240 / 4 = 60 for the average of the nonzero
// ones. Mission 7 with 10 counts in both and yet is not passed, so its \v writes nothing, while
// mission 12 with 80 gets its colours. Scores are padded to three characters. An argument of 0
// comes out as 1, as in 255,0,9 giving 255, 1, 9, which keeps zero bytes out of the text.
TEST_F(PageTextTest, Escapes) {
  gSettings.score[12] = 80;
  gSettings.score[3] = 100;
  gSettings.score[4] = 50;
  gSettings.score[7] = 10;
  const Bytes link = {gLinkFontCode[0], 1, gLinkFontCode[2], 1};  // colour 0 is written as 1
  const struct {
    const char* name;
    std::string text;
    Bytes expected;
  } cases[] = {
      {"score", "\\r12", Str(" 80")},
      {"score of no mission", "\\r900", Str("  0")},
      {"sum", "\\k", Str("240")},
      {"average of the nonzero", "\\o5", Str(" 60")},
      {"passed", "\\f6,1,2,3\\v12,255,0,9", {134, 1, 2, 3, 134, 255, 1, 9}},
      {"not passed", "\\v7,255,0,9x", Str("x")},
      {"line break", "A\\nB", {'A', 10, 'B'}},
      {"line ends vanish", "A\r\nB\x01\xC8", Str("AB")},
      {"backslash", "a\\\\b", Str("a\\b")},
      {"unknown escape", "\\qX", Str("X")},
      {"switch byte", "\\t0\\t5", {160, 1, 161, 5}},
      {"shadow and shading", "\\s1,2,3\\a2", {171, 2, 3, 182}},
      {"link target taken raw", "\\l\"gamesel\\camp.swt\"Go\\l!", Cat(Cat(link, Str("Go")), Str("!"))},
      {"link left open keeps its code", "\\l\"x\"abc", Cat(link, Str("abc"))},
  };
  for (const auto& c : cases) {
    // Cleared for each row, so links from earlier rows cannot fill the table or be counted.
    gPageLinkCount = 0;
    std::memset(gPageLinks, 0, sizeof gPageLinks);
    EXPECT_EQ(Escaped(c.text), c.expected) << c.name;
  }
  // This speaks for the last row alone, as the count is zeroed before each one; the open link has
  // to stay last in the table.
  EXPECT_EQ(gPageLinkCount, 0);  // the open link was never added
  gPageLinkCount = 0;
  // The target contains \c, which would be read as an escape if the quoted part were not taken
  // raw.
  Escaped("\\l\"gamesel\\camp.swt\"Go\\l");
  ASSERT_EQ(gPageLinkCount, 1);
  EXPECT_STREQ(gPageLinks[0].item.text, "gamesel\\camp.swt");
}

// The name escape before the first link takes no width, so that link starts right after Go and a
// space. The line break sends the pen back to x 100 and one line down, which puts the second link
// after AB.
TEST_F(PageTextTest, ALinkIsHotWhereThePenStands) {
  // The expected widths come from TextWidth, so the font has to be chosen before anything is
  // measured.
  SetFont(4, 255, 255, 255);
  int32_t slot, r, g, b, lineHeight;
  GetFontState(&slot, &r, &g, &b, &lineHeight);
  const int32_t go = TextWidth("Go ");
  const int32_t cd = TextWidth("CD");
  Escaped("Go \\!first!\\l\"t.swt\"CD\\l\\nAB\\l\"u.swt\"CD\\l");
  ASSERT_EQ(gPageLinkCount, 2);
  const PageLink& a = gPageLinks[0];
  EXPECT_STREQ(a.name, "first");
  EXPECT_EQ(a.item.x, 100 + go);
  EXPECT_EQ(a.item.width, cd);
  EXPECT_EQ(a.item.height, lineHeight);
  EXPECT_EQ(a.element, 0);
  const PageLink& second = gPageLinks[1];
  EXPECT_EQ(second.item.x, 100 + TextWidth("AB"));
  EXPECT_EQ(second.item.y - a.item.y, lineHeight);
}

// Each TEXT_SWITCH row adds one text to element e, so switchCount is 2 although three texts take
// turns. The rows ask for 2 x 1 and then 2 x 2 frames, and the later 4 holds for the whole cycle.
TEST_F(PageTextTest, TextSwitchShowsEachTextInTurnAndTheLastPeriodWins) {
  PageScriptSpec p;
  for (const char* n : {"e", "b1", "b2"}) {
    AddPageName(&p, n);  // the name after TEXTEND is read and not used
    AddPageText(&p, n, 0, 20, {std::string("xx") + n});
  }
  AddPageRow(&p, "TEXT_SWITCH", {"e", "b1", "1"});
  AddPageRow(&p, "TEXT_SWITCH", {"e", "b2", "2"});  // period 2 x 2 frames
  OpenPage(p);
  ParsePageScript();
  ASSERT_EQ(gPageElementCount, 3);
  EXPECT_EQ(gPageElements[0].switchCount, 2);
  EXPECT_EQ(gPageElements[0].switchPeriod, 4);
  // The two alternates are hidden by hand so that one text is showing when the frames start.
  gPageElements[1].hidden = gPageElements[2].hidden = 1;
  std::string shown;
  for (int32_t frame = 0; frame < 12; ++frame) {
    RunTextSwitch(0);
    for (int32_t i = 0; i < 3; ++i)
      if (!gPageElements[i].hidden) shown += N(i);
  }
  // The first call already counts towards the period, so text 0 shows for three frames, then texts
  // 1 and 2 for four each, and the twelfth frame is back at text 0.
  EXPECT_EQ(shown, "000111122220");
  // The text was given as xxb1 but starts with 161 and 20, the same form as the 161, 5 that \t5
  // yields.
  EXPECT_EQ(gPageElements[1].data[0], 161);
  EXPECT_EQ(gPageElements[1].data[1], 20);
}

// The right edge is 100 + 200 = 300. The text is gone once it has moved 200 plus its own width, at
// 2 pixels a frame rounded up: a width of 41 takes (200 + 41 + 1) / 2 = 121 steps.
TEST_F(PageTextTest, TickerStartsAtTheRightEdgeAndWraps) {
  PageScriptSpec p;
  AddPageRow(&p, "TICKER", {"100", "500", "200", "\"Hello\""});
  AddPageRow(&p, "TICKER", {"100", "500", "200", "\"\""});  // empty: no picture
  AddPageRow(&p, "TICKER", {"100", "500", "200"});          // no text at all
  OpenPage(p);
  ParsePageScript();
  ASSERT_EQ(gPageElementCount, 1);
  PageElement& t = gPageElements[0];
  EXPECT_EQ(t.kind, PAGE_TICKER);
  EXPECT_EQ(t.x, 300);
  const int32_t width = gTickerTextWidth;
  ASSERT_GT(width, 0);
  int32_t steps = 0;
  // The ticker begins at 300, the very value that ends the loop, so the first step is forced; the
  // limit inside keeps a ticker that misses 300 from looping forever.
  while (t.x != 300 || steps == 0) {
    DrawPageTicker(0);
    ++steps;
    ASSERT_LT(steps, 1000);
  }
  // It scrolled off on the left, 2 pixels a frame, and came back to the right edge.
  EXPECT_EQ(steps, (200 + width + 1) / 2);
  EXPECT_EQ(gTickerPosition, 300);
  // The next page's ticker goes on from there.
  gTickerPosition = 250;
  ResetPage();
  OpenPage(p, "second.swt");
  ParsePageScript();
  EXPECT_EQ(gPageElements[0].x, 250);
}

// A file name containing OBJ in capitals stands for the file named in gObjectivesPageName, looked
// up in the page folder. An empty name or a missing file quietly makes no element, while a path
// out of the data folder or one that is too long is refused.
TEST_F(PageTextTest, AnObjTextFileShowsTheMissionsObjectives) {
  WriteFile("data/idc/obj01.txt", Str("Take the bridge."));
  WriteFile("data/idc/gamesel/obj01.txt", Str("Hold the ford."));
  WriteFile("data/idc/obj.txt", Str("A page's own text."));
  const std::string longName(250, 'o');
  const struct {
    const char* what;
    const char* row;
    std::string objectives;
    const char* folder;
    const char* shown;    // nullptr: no text element
    const char* refusal;  // nullptr: not refused
  } cases[] = {
      {"OBJ alone", "OBJ", "obj01.txt", "data\\idc\\", "Take the bridge.", nullptr},
      {"OBJ within a name", "brf_OBJ.txt", "obj01.txt", "data\\idc\\", "Take the bridge.", nullptr},
      {"from the page folder", "OBJ", "obj01.txt", "data\\idc\\gamesel\\", "Hold the ford.", nullptr},
      {"lower case is a plain name", "obj.txt", "obj01.txt", "data\\idc\\", "A page's own text.", nullptr},
      {"no objectives named", "OBJ", "", "data\\idc\\", nullptr, nullptr},
      {"the objectives file missing", "OBJ", "gone.txt", "data\\idc\\", nullptr, nullptr},
      {"objectives outside the data folder", "OBJ", "..\\obj01.txt", "data\\idc\\", nullptr, "leaves the data folder"},
      {"objectives too long a name", "OBJ", longName, "data\\idc\\", nullptr, "too long"},
  };
  for (const auto& c : cases) {
    ResetPage();
    gPageRefusalCount = 0;
    // Set after ResetPage and before parsing; the gamesel row reads its own text only if OpenPage
    // leaves this folder in place.
    CopyBounded(gPageFolder, c.folder, PAGE_PATH_SIZE);
    CopyBounded(gObjectivesPageName, c.objectives.c_str(), TRIGGER_NAME_SIZE);
    PageScriptSpec p;
    AddPageRow(&p, "TEXTFILE", {c.row, "10", "20"});
    OpenPage(p);
    ParsePageScript();
    EXPECT_EQ(gPageRefusalCount, c.refusal ? 1 : 0) << c.what;
    if (c.refusal) { EXPECT_NE(std::strstr(gPageRefusal, c.refusal), nullptr) << c.what << ": " << gPageRefusal; }
    if (!c.shown) {
      EXPECT_EQ(gPageElementCount, 0) << c.what;
      continue;
    }
    ASSERT_EQ(gPageElementCount, 1) << c.what;
    const PageElement& e = gPageElements[0];
    EXPECT_EQ(e.kind, PAGE_TEXT) << c.what;
    EXPECT_EQ(e.x, 10) << c.what;
    EXPECT_STREQ(reinterpret_cast<const char*>(e.data), c.shown) << c.what;
  }
  // Other tests share this global, and a name left here would change what their OBJ files show.
  gObjectivesPageName[0] = 0;
}

}  // namespace
