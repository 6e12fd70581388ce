/*
 * Pages are built row by row in a PageScriptSpec, opened with OpenPage and run by ParsePageScript,
 * after which the tests read the outcome from global tables, flags and the refusal text. One call
 * of ParsePageScript is one pass: it stops at a WAIT, at the end of the page or at a row that
 * leaves the page, and after a WAIT the next call reads on from there. Elements stay in the table
 * between passes, so a test that opens a second page calls ResetPage first. The two keyword
 * functions are tested alone, without a page.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/page_fixture.h"

namespace {

using page_test::N;
using page_test::PageTest;

// Recognition goes by containment, so a keyword that holds a shorter one has to be tested before
// it: HEADTOHEADS holds HEADTOHEAD, and WAIT_FOREVER, WAIT_FRAMES and PLAY_SOUND_WAIT hold WAIT.
// In the other order the longer word would be taken for the shorter. JUMPWAIT settles that JUMP
// comes before WAIT. Case counts: wait gives PK_NONE.
TEST(PageKeywords, FirstContainedKeywordInListOrderWins) {
  const struct {
    const char* word;
    // Inside a text block TEXTEND gets a code of its own, while WAIT is recognised just as it is
    // outside.
    bool inBlock;
    int32_t expected;
  } cases[] = {
      {"WAIT", false, PK_WAIT},
      {"WAITLINKTOMAIN", false, PK_WAIT},  // WAIT is tested before LINKTOMAIN
      {"xTRANSLUCENT_IMAGEy", false, PK_TRANSLUCENT_IMAGE},
      {"HEADTOHEADS", false, PK_HEADTOHEADS},
      {"HEADTOHEAD", false, PK_HEADTOHEAD},
      {"F_SKIRMISH", false, PK_F_SKIRMISH},
      {"SKIRMISH", false, PK_SKIRMISH},
      {"LINKSAVE_EXECUTE", false, PK_LINKSAVE_EXECUTE},
      {"LINKSAVE", false, PK_LINKSAVE},
      {"SETPLAYONCE_VIDEO", false, PK_SETPLAYONCE_VIDEO},
      {"PLAYONCE_VIDEO", false, PK_PLAYONCE_VIDEO},
      {"RESET_TICKER", false, PK_RESET_TICKER},
      {"TICKER", false, PK_TICKER},
      {"WAIT_FOREVER", false, PK_WAIT_FOREVER},
      {"WAIT_FRAMES", false, PK_WAIT_FRAMES},
      {"PLAY_SOUND_WAIT", false, PK_PLAY_SOUND_WAIT},
      {"TRANSLUCENT_ANIM2", false, PK_TRANSLUCENT_ANIM},
      {"LINKTOMISSION", false, PK_LINKTOMISSION},
      {"JUMPWAIT", false, PK_JUMP},
      {"TEXTEND", false, PK_TEXTEND},
      {"TEXTEND", true, PK_TEXTEND_IN_BLOCK},
      {"xTEXTENDx", true, PK_TEXTEND_IN_BLOCK},
      {"WAIT", true, PK_WAIT},  // the caller appends it to the block
      {"wait", false, PK_NONE},
      {"NOTHING", false, PK_NONE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RecognisePageKeyword(c.word, c.inBlock), c.expected) << c.word << (c.inBlock ? " in a block" : "");
}

// The first byte decides in these rows: a semicolon, a slash, a tab or 0xC8 skips the line, and an
// empty line is skipped too. A leading space does not skip it, so a row may be indented with a
// space but not with a tab.
TEST(PageKeywords, SkipRules) {
  const struct {
    const char* line;
    bool skipped;
  } cases[] = {{"; a comment", true}, {"/ also", true}, {"\tWAIT 10", true}, {"\xC8WAIT", true},
               {"", true},            {" WAIT 10", false}, {"WAIT 10", false}, {"!name", false}};
  for (const auto& c : cases) EXPECT_EQ(IsPageCommentLine(c.line), c.skipped) << '"' << c.line << '"';
}

TEST_F(PageTest, ElementAndLinkTablesFromAPage) {
  WriteImage("data/idc/art/a.tga", 10, 6, 0x1234);
  // The first picture's link needs this page to exist: its target is kept because next.swt is
  // there.
  WriteFile("data/idc/next.swt", {'W', 'A', 'I', 'T', ' ', '1', '\r', '\n'});
  PageScriptSpec p;
  AddPageComment(&p, "a page");
  AddPageLine(&p, "\tSTANDARD_IMAGE -art\\a.tga 1 1 0 0 none");  // tab-indented: a comment
  AddPageName(&p, "pic");
  // The leading dash makes the path relative to the page folder, so -art\a.tga is read from
  // data/idc/art. The animation further down has no dash and spells its path out from data on.
  AddPageRow(&p, "STANDARD_IMAGE", {"-art\\a.tga", "5", "7", "0", "0", "next.swt", "0"});
  AddPageName(&p, "pic");
  AddPageRow(&p, "TRANSPARENT_IMAGE", {"-art\\a.tga", "50", "70", "20", "12", "none"});
  AddPageName(&p, "anim");
  AddPageRow(&p, "STANDARD_ANIM", {"data\\idc\\missing.spt", "1", "2", "0", "0", "100", "1", "none"});
  // The first link shares the name pic with the two pictures, which lets the lookups at the end
  // show the search order.
  AddPageText(&p, "words", 100, 200,
              {"Go ", PageTextLink("next.swt", "there", "pic"), " or ", PageTextLink("next.swt", "here", "ln2")});
  AddPageRow(&p, "QUIT_LINK", {"ln2"});
  AddPageLine(&p, " !label");  // a label, names nothing
  AddPageRow(&p, "GRID", {"16", "16", "255", "0", "0"});
  OpenPage(p);
  EXPECT_EQ(ParsePageScript(), 0);
  ASSERT_EQ(gPageElementCount, 4);  // the missing animation used no slot
  EXPECT_EQ(gPageElements[0].kind, PAGE_IMAGE);
  EXPECT_STREQ(gPageElements[0].name, "pic");
  EXPECT_EQ(gPageElements[0].x, 5);
  EXPECT_EQ(gPageElements[0].image.width, 10u);
  ASSERT_NE(gPageElements[0].target, nullptr);
  EXPECT_STREQ(gPageElements[0].target, "next.swt");
  EXPECT_EQ(gPageElements[1].kind, PAGE_KEYED_IMAGE);
  EXPECT_EQ(gPageElements[1].target, nullptr);  // no such page: no link
  EXPECT_EQ(gPageElements[1].width, 20);
  // The animation's name went to the next element made: the text.
  EXPECT_EQ(gPageElements[2].kind, PAGE_TEXT);
  EXPECT_STREQ(gPageElements[2].name, "anim");
  // A text's links are a half-open range of the link table: from 0 up to but not including 2 for
  // the two links here.
  EXPECT_EQ(gPageElements[2].firstLink, 0);
  EXPECT_EQ(gPageElements[2].linkEnd, 2);
  EXPECT_EQ(gPageElements[3].kind, PAGE_GRID);
  EXPECT_STREQ(gPageElements[3].name, "");
  ASSERT_EQ(gPageLinkCount, 2);
  EXPECT_STREQ(gPageLinks[0].item.text, "next.swt");
  EXPECT_STREQ(gPageLinks[1].name, "ln2");
  EXPECT_EQ(gPageLinks[1].linkAction, LINK_QUIT);
  // Elements before links, the first of two elements.
  EXPECT_EQ(FindPageElement("pic"), 0);
  // Link results start at 256, which tells them from element indexes: ln2 is link 1, so 256 + 1 =
  // 257.
  EXPECT_EQ(FindPageElement("ln2"), 257);
  EXPECT_EQ(FindPageElement("none"), -1);
  // A missing animation and a link to no page are passed over without counting as refusals.
  EXPECT_EQ(gPageRefusalCount, 0) << gPageRefusal;
}

// The first pass makes grid 1, jumps over grid 2, makes grid 3 and stops at the WAIT. The second
// reads JUMP top, goes back to the start and repeats the same path up to the WAIT, so grid 4 is
// not reached.
TEST_F(PageTest, JumpsForwardBackwardAndToNowhere) {
  PageScriptSpec p;
  AddPageName(&p, "top");
  AddPageRow(&p, "GRID", {"1"});
  AddPageRow(&p, "JUMP", {"later"});
  AddPageRow(&p, "GRID", {"2"});
  AddPageName(&p, "later");
  AddPageRow(&p, "GRID", {"3"});
  AddPageRow(&p, "WAIT", {"5"});
  AddPageRow(&p, "JUMP", {"top"});
  AddPageRow(&p, "GRID", {"4"});
  OpenPage(p);
  // The grid widths serve as markers: joined in table order they show which GRID rows were read
  // and in what order.
  auto widths = [] {
    std::string s;
    for (int32_t i = 0; i < gPageElementCount; ++i) s += N(gPageElements[i].width) + " ";
    return s;
  };
  EXPECT_EQ(ParsePageScript(), 0);
  EXPECT_EQ(widths(), "1 3 ");
  // Above the jump: found again from the top; reading goes on after it.
  EXPECT_EQ(ParsePageScript(), 0);
  EXPECT_EQ(widths(), "1 3 1 3 ");
  EXPECT_EQ(gPageRefusalCount, 0);

  // Empties the element table; without it the count of 1 below would include the four grids made
  // above.
  ResetPage();
  PageScriptSpec q;
  AddPageRow(&q, "GRID", {"1"});
  AddPageRow(&q, "JUMP", {"nowhere"});
  AddPageRow(&q, "GRID", {"2"});
  OpenPage(q, "nowhere.swt");
  EXPECT_EQ(ParsePageScript(), 0);
  // A search for a label that is not there runs to the end of the page, so grid 2 is passed over.
  // The flag must be down again afterwards, or a later page would start out skipping rows.
  EXPECT_EQ(gJumpSearching, 0);
  EXPECT_EQ(gPageElementCount, 1);
  EXPECT_NE(std::string(gPageRefusal).find("data\\idc\\nowhere.swt"), std::string::npos) << gPageRefusal;
  EXPECT_NE(std::string(gPageRefusal).find("nowhere not found"), std::string::npos) << gPageRefusal;
}

// A row with fewer numbers than it takes keeps those of the row before, but within one pass. The
// second GRID repeats 7, 8, 1, 2, 3; the third comes after the WAIT and gets 0, neither the 7 nor
// the WAIT's own 1.
TEST_F(PageTest, NumbersStartEachPassAtZeroWordsCarryOver) {
  PageScriptSpec p;
  AddPageRow(&p, "GRID", {"7", "8", "1", "2", "3"});
  AddPageRow(&p, "GRID");  // the values of the line before
  AddPageRow(&p, "WAIT", {"1"});
  AddPageRow(&p, "GRID");  // a new pass: 0
  OpenPage(p);
  EXPECT_EQ(ParsePageScript(), 0);
  EXPECT_EQ(ParsePageScript(), 0);
  ASSERT_EQ(gPageElementCount, 3);
  EXPECT_EQ(gPageElements[1].width, 7);
  EXPECT_EQ(gPageElements[1].gridB, 3);
  EXPECT_EQ(gPageElements[2].width, 0);
}

// The GRID after the tested row shows whether reading stopped there. TO_SIM and ENDALL return 1,
// and of the two TO_SIM alone takes the menus down; the three page changes return 0 and raise
// gPageReload instead.
TEST_F(PageTest, EndOfRunAndReloadRows) {
  const struct {
    const char* row;
    int32_t result, reload, showMenus;
  } cases[] = {{"TO_SIM", 1, 0, 0}, {"ENDALL", 1, 0, 1}, {"NEXTPAGE other.swt", 0, 1, 1},
               {"LASTPAGE", 0, 1, 1}, {"LINKSAVE_EXECUTE", 0, 1, 1}, {"WAIT_FRAMES 0", 0, 0, 1}};
  for (const auto& c : cases) {
    ResetPage();
    // Set again for each row, since TO_SIM leaves it at 0.
    gShowMenus = 1;
    gTickerPosition = 5;
    PageScriptSpec p;
    AddPageLine(&p, c.row);
    AddPageRow(&p, "GRID", {"9"});
    OpenPage(p);
    EXPECT_EQ(ParsePageScript(), c.result) << c.row;
    EXPECT_EQ(gPageReload, c.reload) << c.row;
    EXPECT_EQ(gShowMenus, c.showMenus) << c.row;
    // Only WAIT_FRAMES 0 reads on to the grid.
    EXPECT_EQ(gPageElementCount, std::string(c.row) == "WAIT_FRAMES 0" ? 1 : 0) << c.row;
  }
  // OpenPage without a file name uses test.swt in the page folder.
  EXPECT_STREQ(gCurrentPagePath, "data\\idc\\test.swt");
}

TEST_F(PageTest, HostilePagesAreRefusedNamingFileAndLine) {
  const struct {
    std::vector<std::string> lines;
    int32_t line;
    const char* reason;
  } cases[] = {
      {{"; unterminated", "TEXTSTART", "some text", "more"}, 2, "text block not closed"},
      {{"DIRTREE ..\\..\\etc"}, 1, "leaves the data folder"},
      {{"DIRTREE /etc"}, 1, "leaves the data folder"},
      {{"GRID 1", "STANDARD_IMAGE -..\\..\\x.tga 0 0 0 0 none 0"}, 2, "leaves the data folder"},
      {{"TEXTFILE ..\\secret.txt 0 0"}, 1, "leaves the data folder"},
      {{"NEXTPAGE C:\\x.swt"}, 1, "leaves the data folder"},
      {{"!a", "GRID 1", "LINKTOMAIN a ..\\x.swt"}, 3, "leaves the data folder"},
  };
  for (const auto& c : cases) {
    ResetPage();
    // The count runs on from case to case unless it is zeroed here.
    gPageRefusalCount = 0;
    PageScriptSpec p;
    for (const std::string& l : c.lines) AddPageLine(&p, l);
    OpenPage(p, "bad.swt");
    ParsePageScript();
    EXPECT_EQ(gPageRefusalCount, 1) << c.lines.back();
    std::string want = "data\\idc\\bad.swt line " + N(c.line) + ": ";
    // rfind from position 0 matches at the start only, so the message must begin with the path and
    // line.
    EXPECT_EQ(std::string(gPageRefusal).rfind(want, 0), 0u) << gPageRefusal;
    EXPECT_NE(std::string(gPageRefusal).find(c.reason), std::string::npos) << gPageRefusal;
    // A refused DIRTREE must leave the page folder as it was.
    EXPECT_STREQ(gPageFolder, "data\\idc\\");
  }
}

// Two grids too many give two refusals and one link too many a third. Grid i has width i + 1, so
// slot PAGE_ELEMENT_LIMIT - 2 still holding PAGE_ELEMENT_LIMIT - 1 shows that the refused rows
// overwrote nothing there.
TEST_F(PageTest, CountsPastTheTablesAreRefused) {
  PageScriptSpec p;
  for (int32_t i = 0; i < PAGE_ELEMENT_LIMIT + 2; ++i) AddPageRow(&p, "GRID", {N(i + 1)});
  std::string text;
  for (int32_t i = 0; i < PAGE_LINK_LIMIT + 1; ++i) text += PageTextLink("x.swt", "x");
  // Frees one slot of the full table; the text that follows needs it to get its links in.
  AddPageRow(&p, "CLEAR_LAST");
  AddPageText(&p, "links", 0, 0, {text});
  OpenPage(p);
  ParsePageScript();
  EXPECT_EQ(gPageElementCount, PAGE_ELEMENT_LIMIT);
  EXPECT_EQ(gPageElements[PAGE_ELEMENT_LIMIT - 2].width, PAGE_ELEMENT_LIMIT - 1);
  EXPECT_EQ(gPageLinkCount, PAGE_LINK_LIMIT);
  EXPECT_GE(gPageRefusalCount, 3);
  EXPECT_NE(std::string(gPageRefusal).find("more than 200 text links"), std::string::npos) << gPageRefusal;
}

// After DIRTREE menus the dash path is looked up under data\menus, where the only b.tga is.
TEST_F(PageTest, DirTreeNamesAFolderInsideTheDataFolder) {
  WriteImage("data/menus/art/b.tga", 4, 4, 0x0421);
  PageScriptSpec p;
  AddPageRow(&p, "DIRTREE", {"menus"});
  AddPageRow(&p, "STANDARD_IMAGE", {"-art\\b.tga", "0", "0", "0", "0", "none", "0"});
  OpenPage(p);
  ParsePageScript();
  EXPECT_STREQ(gPageFolder, "data\\menus\\");
  ASSERT_EQ(gPageElementCount, 1);
  EXPECT_EQ(gPageElements[0].image.width, 4u);
}

}  // namespace
