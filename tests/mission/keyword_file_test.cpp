#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "mission/keyword_file.h"
#include "platform/file_test_support.h"
#include "formats/vada_script_writer.h"

namespace {

TEST(KeywordFile, CommentLines) {
  struct Case {
    const char* line;
    bool comment;
  } cases[] = {
      {"; note", true}, {"/ note", true}, {"", true},  {"\tKEY", true},
      {" KEY", false},  {"KEY 1", false}, {"\x80KEY", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsKeywordComment(c.line), c.comment) << c.line;
}

TEST(KeywordFile, OrderAndMatchKindDecide) {
  // Words that contain one another: the first entry that matches wins.
  const KeywordEntry table[] = {
      {"GROUNDTRAILONLY", KEYWORD_SUBSTRING, 1}, {"GROUNDTRAIL", KEYWORD_SUBSTRING, 2},
      {"DIRSHADOWIMAGE", KEYWORD_SUBSTRING, 3},  {"SHADOWIMAGE", KEYWORD_SUBSTRING, 4},
      {"2DFILE", KEYWORD_SUBSTRING, 5},          {"UNIQUE_RESOURCE", KEYWORD_EXACT, 6},
  };
  struct Case {
    const char* word;
    int32_t id;
  } cases[] = {
      {"GROUNDTRAILONLY", 1}, {"GROUNDTRAIL", 2},      {"XGROUNDTRAILX", 2},
      {"DIRSHADOWIMAGE", 3},  {"SHADOWIMAGE", 4},      {"X2DFILE", 5},
      {"2DTRANSFILE", -1},    {"UNIQUE_RESOURCE", 6},  {"UNIQUE_RESOURCE2", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(FindKeyword(c.word, table, 6, -1), c.id) << c.word;
}

// The filters that pass entries over never turn away a match: every word
// made from pieces of the keywords (and bytes past 127) finds what a plain
// walk of the table finds.
TEST(KeywordFile, TheFiltersAnswerAsAPlainWalk) {
  const KeywordEntry table[] = {
      {"END_RESOURCE", KEYWORD_EXACT, 1}, {"TYPE", KEYWORD_SUBSTRING, 2},  {"PE", KEYWORD_SUBSTRING, 3},
      {"S", KEYWORD_SUBSTRING, 4},        {"\xE9T", KEYWORD_SUBSTRING, 5}, {"X", KEYWORD_EXACT, 6},
      {"SPEED", KEYWORD_SUBSTRING, 7},    {"", KEYWORD_SUBSTRING, 8},
  };
  const int32_t n = static_cast<int32_t>(std::size(table));
  auto plain = [&](const std::string& word, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
      if (KeywordMatches(word.c_str(), table[i].keyword, table[i].match)) return table[i].id;
    return -1;
  };
  const char* pieces[] = {"END_", "RESOURCE", "TY", "PE", "S", "\xE9", "T", "X", "SPE", "ED", "Q", "_"};
  uint32_t seed = 12345;
  for (int32_t round = 0; round < 4000; ++round) {
    std::string word;
    seed = seed * 214013u + 2531011u;
    for (uint32_t k = 0, parts = (seed >> 16) % 4 + 1; k < parts; ++k) {
      seed = seed * 214013u + 2531011u;
      word += pieces[(seed >> 16) % std::size(pieces)];
    }
    // Without the catch-all last entry as well, so "not found" is met too.
    for (int32_t count : {n, n - 1}) EXPECT_EQ(FindKeyword(word.c_str(), table, count, -1), plain(word, count)) << word;
  }
}

TEST(KeywordFile, ValuesReadLikeScanfAndKeepDefaults) {
  int32_t a = 7, b = 8, c = 9;
  KeywordValues v = ValuesAfterKeyword("SPEED 12 -3");
  EXPECT_TRUE(ReadValueInt(&v, &a));
  EXPECT_TRUE(ReadValueInt(&v, &b));
  EXPECT_FALSE(ReadValueInt(&v, &c));
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, -3);
  EXPECT_EQ(c, 9);

  // The first value that does not convert stops the reading for good.
  a = 1, b = 2;
  v = ValuesAfterKeyword("KEY x 5");
  EXPECT_FALSE(ReadValueInt(&v, &a));
  EXPECT_FALSE(ReadValueInt(&v, &b));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);

  // "12abc": the number stops at the letters, which the next %d cannot read.
  v = ValuesAfterKeyword("K 12abc 4");
  EXPECT_TRUE(ReadValueInt(&v, &a));
  EXPECT_EQ(a, 12);
  EXPECT_FALSE(ReadValueInt(&v, &b));

  float f = 0;
  v = ValuesAfterKeyword("SCALE 2.5e1 .5");
  EXPECT_TRUE(ReadValueFloat(&v, &f));
  EXPECT_FLOAT_EQ(f, 25.0f);
  EXPECT_TRUE(ReadValueFloat(&v, &f));
  EXPECT_FLOAT_EQ(f, 0.5f);

  v = ValuesAfterKeyword("K 99999999999 -99999999999");
  EXPECT_TRUE(ReadValueInt(&v, &a));
  EXPECT_TRUE(ReadValueInt(&v, &b));
  EXPECT_EQ(a, INT32_MAX);
  EXPECT_EQ(b, INT32_MIN);
}

TEST(KeywordFile, WordsAreCutToTheirBuffer) {
  char word[5];
  KeywordValues v = ValuesFrom("ABCDEFGH 12");
  EXPECT_TRUE(ReadValueWord(&v, word, sizeof word));
  EXPECT_STREQ(word, "ABCD");
  int32_t n = 0;
  EXPECT_TRUE(ReadValueInt(&v, &n));  // the cut part of the word is passed over
  EXPECT_EQ(n, 12);
  EXPECT_EQ(ReadFirstWord("   FIRST second", word, sizeof word), 4);
  EXPECT_STREQ(word, "FIRS");
  EXPECT_EQ(ReadFirstWord("   ", word, sizeof word), 0);
  EXPECT_STREQ(word, "");
}

TEST(KeywordFile, LeadingNumberIsAtoi) {
  struct Case {
    const char* word;
    int32_t value;
  } cases[] = {{"12", 12}, {"-7x", -7}, {"THEN", 0}, {"", 0}, {"+3", 3}, {"5-", 5}};
  for (const Case& c : cases) EXPECT_EQ(LeadingNumber(c.word), c.value) << c.word;
}

TEST(KeywordFile, QuotedText) {
  char out[32];
  const char* after = nullptr;
  EXPECT_TRUE(CopyQuotedText("POPUP 1 2 \"Line one\\nTwo \\\\ back\" page snd", 512, out, sizeof out, &after));
  EXPECT_STREQ(out, "Line one\nTwo \\ back");
  EXPECT_STREQ(after, " page snd");

  EXPECT_FALSE(CopyQuotedText("NO QUOTE HERE", 512, out, sizeof out, &after));
  EXPECT_STREQ(out, "");

  // The opening quote must lie within the search limit.
  EXPECT_FALSE(CopyQuotedText("0123456789\"late\"", 5, out, sizeof out, nullptr));
  // No closing quote: the text runs to the line end. Long texts are cut.
  EXPECT_TRUE(CopyQuotedText("\"open ended", 512, out, sizeof out, nullptr));
  EXPECT_STREQ(out, "open ended");
  char small[4];
  EXPECT_TRUE(CopyQuotedText("\"abcdef\"", 512, small, sizeof small, nullptr));
  EXPECT_STREQ(small, "abc");
}

TEST(KeywordFile, LinesDropCarriageReturnsAndCutOverlongLines) {
  // Data names resolve below the data folder, "data\" under the working folder.
  namespace fs = std::filesystem;
  file_test::TempFolder folder;
  fs::path dir = folder.path;
  std::string error;
  ASSERT_TRUE(WriteVadaScript((dir / "data" / "lines.txt").string(),
                              {"FIRST 1", std::string(300, 'A') + " TAIL", "LAST"}, &error));
  fs::path old = fs::current_path();
  fs::current_path(dir);

  KeywordFile kf;
  bool opened = OpenKeywordFile(&kf, "data\\lines.txt");
  EXPECT_TRUE(opened);
  char line[KEYWORD_LINE_SIZE];
  if (opened) {
    EXPECT_TRUE(ReadKeywordLine(&kf, line, sizeof line));
    EXPECT_STREQ(line, "FIRST 1");
    EXPECT_TRUE(ReadKeywordLine(&kf, line, sizeof line));
    EXPECT_EQ(std::string(line), std::string(255, 'A'));
    EXPECT_TRUE(ReadKeywordLine(&kf, line, sizeof line));
    EXPECT_STREQ(line, "LAST");  // the rest of the long line was not read as a line
    EXPECT_EQ(kf.lineNumber, 3);
    EXPECT_FALSE(ReadKeywordLine(&kf, line, sizeof line));
    CloseKeywordFile(&kf);
  }
  ASSERT_TRUE(WriteVadaScript((dir / "data" / "statements.txt").string(),
                              {"; comment", "", "/ also", "  MAPFILE  map1.map", "\tHIDDEN", "LAST 2"}, &error));
  ASSERT_TRUE(OpenKeywordFile(&kf, "data\\statements.txt"));
  char word[16];
  EXPECT_TRUE(ReadKeywordStatement(&kf, line, sizeof line, word, sizeof word));
  EXPECT_STREQ(word, "MAPFILE");
  EXPECT_STREQ(line, "  MAPFILE  map1.map");
  EXPECT_TRUE(ReadKeywordStatement(&kf, line, sizeof line, word, sizeof word));
  EXPECT_STREQ(word, "LAST");
  EXPECT_EQ(kf.lineNumber, 6);
  EXPECT_FALSE(ReadKeywordStatement(&kf, line, sizeof line, word, sizeof word));
  CloseKeywordFile(&kf);
  EXPECT_FALSE(OpenKeywordFile(&kf, "data\\missing.txt"));
  fs::current_path(old);
}

}  // namespace
