/*
 * Runs whole command lines through the parser and compares the options that come out. A table
 * covers the ordinary forms and odd spellings, and separate tests cover the limits on numbers,
 * token count and text length. The last test goes the other way: it joins an argument array into
 * one line and parses that line again.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/command_line.h"
#include "repro_inputs.h"

namespace {

// One input line with the values expected after parsing; zeros and empty strings stand for options
// left at their defaults.
struct Case {
  const char* line;
  int32_t showTimers, sessionOption, netHost, mission, windowed;
  const char* netAddress;
  const char* playerName;
};

// A blank inside a value does not end it, so "-PJohn Smith" keeps both words. -S stores n + 1 and
// also sets netHost, to -1 for 0 and to -2 for the larger numbers here: "-S2" gives 3 and -2.
const Case kCases[] = {
    {"dovrak -T1", 1, 0, 0, 0, 0, "", ""},
    {"dovrak -T", 0, 0, 0, 0, 0, "", ""},              // no number: stays off
    {"dovrak -T 1", 1, 0, 0, 0, 0, "", ""},            // the blank becomes "+": +1
    {"dovrak -N1.2.3.4", 0, 0, 0, 0, 0, "1.2.3.4", ""},
    {"dovrak -N 1.2.3.4", 0, 0, 0, 0, 0, "", ""},      // the value starts with "+"
    {"dovrak -N10.0.0.7:99", 0, 0, 0, 0, 0, "10.0.0.7", ""},
    {"dovrak -PJohn Smith", 0, 0, 0, 0, 0, "", "John Smith"},
    {"dovrak -G1 -PJohn Smith -T1", 1, 0, 0, 0, 1, "", "John Smith"},
    {"dovrak -t1 -g1", 0, 0, 0, 0, 0, "", ""},         // lower-case letters are not options
    {"dovrak /T1 T1", 0, 0, 0, 0, 0, "", ""},          // only "-" starts an option
    {"dovrak -S0", 0, 1, -1, 0, 0, "", ""},
    {"dovrak -S2", 0, 3, -2, 0, 0, "", ""},
    {"dovrak -S", 0, 0, 0, 0, 0, "", ""},
    {"dovrak -S2147483647", 0, INT32_MAX, -2, 0, 0, "", ""},  // n + 1 sticks at the limit
    {"dovrak -S3333333333", 0, INT32_MAX, -2, 0, 0, "", ""},
    {"dovrak -M-2147483648", 0, 0, 0, INT32_MIN, 0, "", ""},
    {"dovrak -M5 -M7", 0, 0, 0, 7, 0, "", ""},         // later tokens win
    {"dovrak \"-M3\"", 0, 0, 0, 3, 0, "", ""},         // quotes become blanks
    {"dovrak#-M4", 0, 0, 0, 4, 0, "", ""},             // "#" becomes a blank
    {"-PAlice", 0, 0, 0, 0, 0, "", ""},                // the first token is the program
    {"", 0, 0, 0, 0, 0, "", ""},
};

TEST(CommandLine, OptionTable) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    // Fresh options for each row, so a value set by one line cannot satisfy the next.
    CommandLineOptions o;
    ParseCommandLine(c.line, &o);
    EXPECT_EQ(o.showTimers, c.showTimers);
    EXPECT_EQ(o.sessionOption, c.sessionOption);
    EXPECT_EQ(o.netHost, c.netHost);
    EXPECT_EQ(o.missionNumber, c.mission);
    EXPECT_EQ(o.windowed, c.windowed);
    EXPECT_STREQ(o.netAddress, c.netAddress);
    EXPECT_STREQ(o.playerName, c.playerName);
  }
}

// The fuzzer's smallest line whose -S number overflowed n + 1.
TEST(CommandLine, TheSessionNumberOfTheReproLineStaysDefined) {
  const std::vector<uint8_t> bytes = ReproBytes("cmdline/session-option-fuzzer-min");
  // An empty input would hold no -S option at all, so the test stops here.
  ASSERT_FALSE(bytes.empty());
  const std::string line(bytes.begin(), bytes.end());
  CommandLineOptions o;
  ParseCommandLine(line.c_str(), &o);
  EXPECT_EQ(o.sessionOption, INT32_MAX);
  EXPECT_EQ(o.netHost, -2);
}

// The program name does not use up one of the nineteen places. After 19 fillers "-M9" is the
// twentieth option and is ignored, with tokenCount at 20; after 18 fillers it is the nineteenth
// and is read.
TEST(CommandLine, KeepsOnlyNineteenTokens) {
  std::string line = "dovrak";
  for (int i = 0; i < 19; ++i) line += " -X0";
  line += " -M9";
  CommandLineOptions o;
  ParseCommandLine(line.c_str(), &o);
  EXPECT_EQ(o.missionNumber, 0);
  EXPECT_EQ(o.tokenCount, 20);

  line = "dovrak";
  for (int i = 0; i < 18; ++i) line += " -X0";
  line += " -M9";
  ParseCommandLine(line.c_str(), &o);
  EXPECT_EQ(o.missionNumber, 9);
}

TEST(CommandLine, RegistryFolderIsRecorded) {
  CommandLineOptions o;
  ParseCommandLine("dovrak -Rc:\\games\\", &o);
  ASSERT_EQ(o.registryFolderCount, 1);
  // The folder keeps its case and its closing backslash.
  EXPECT_STREQ(o.registryFolders[0], "c:\\games\\");
}

TEST(CommandLine, OverlongInputIsCut) {
  std::string name(300, 'n');
  std::string line = "dovrak -P" + name + " " + std::string(600, 'x');
  CommandLineOptions o;
  ParseCommandLine(line.c_str(), &o);
  // One place of PLAYER_NAME_SIZE goes to the terminator, so a longer name loses its tail.
  EXPECT_EQ(std::string(o.playerName), std::string(PLAYER_NAME_SIZE - 1, 'n'));
  // A "-P" at the very start never writes before the buffer.
  ParseCommandLine("-Pabc -Pdef", &o);
  EXPECT_STREQ(o.playerName, "def");
}

TEST(CommandLine, BuildsWindowsStyleLine) {
  char a0[] = "dovrak", a1[] = "-G1", a2[] = "-PJohn Smith";
  char* argv[] = {a0, a1, a2};
  char out[64];
  BuildWindowsCommandLine(3, argv, out, sizeof out);
  // Only the argument with a blank gets quotes. The parser turns them into blanks again, and the
  // name comes back without a trailing one.
  EXPECT_STREQ(out, "dovrak -G1 \"-PJohn Smith\"");
  CommandLineOptions o;
  ParseCommandLine(out, &o);
  EXPECT_STREQ(o.playerName, "John Smith");
  EXPECT_EQ(o.windowed, 1);
  char tiny[8];
  BuildWindowsCommandLine(3, argv, tiny, sizeof tiny);
  // Seven characters and the terminator fill the 8 bytes, so the line ends after the first blank.
  EXPECT_STREQ(tiny, "dovrak ");
}

}  // namespace
