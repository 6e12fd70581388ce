/*
 * Checks the message table: a pool of keys and texts plus an index of offsets into it, read from
 * data/ under the current folder. The first LookUpMessage after FreeMessageTable loads the files
 * and later ones use the global table it left, so a test must write its files before it looks
 * anything up, or free the table in between. Missing files or keys give the key back, while a
 * damaged record ends the process. The last tests call the text encoders directly and look up a
 * sample message.
 */
#include <gtest/gtest.h>

#include "test_paths.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/message_table_writer.h"
#include "platform/text/messages.h"

namespace fs = std::filesystem;

namespace {

// Runs each test in its own folder holding data/, the folder the table is read from.
class MessageTableTest : public ::testing::Test {
 protected:
  // The table is global to the process, so it is freed here too: one left by an earlier test would
  // keep this test's files from being read.
  void SetUp() override {
    old_ = fs::current_path();
    root_ = TestScratchPath(std::string("dovrak-msg-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
    fs::current_path(root_);
    FreeMessageTable();
  }
  // The old folder becomes current again before the test's own is removed, or the process would
  // stand in a folder that is gone.
  void TearDown() override {
    FreeMessageTable();
    fs::current_path(old_);
    fs::remove_all(root_);
  }
  void Write(const std::vector<MessageEntry>& entries) {
    std::string error;
    ASSERT_TRUE(WriteMessageTable(root_.string(), entries, &error)) << error;
  }
  void WriteRaw(const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream f(root_ / "data" / name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  fs::path old_, root_;
};

// Order matters: "first" must win over "second", and IndexRemainderIsDropped keeps only the first
// two records.
std::vector<MessageEntry> Fixture() {
  return {
      {"Tilde", u"a~b"},
      {"Two\nLines", u"one\ntwo"},
      {"Tab", u"before\tafter"},
      {"Wide", u"\u0100\uABCDx"},
      {"Twice", u"first"},
      {"Twice", u"second"},
  };
}

// Mode 0 escapes a character as ~ and four 4-bit groups, each added to "0"; the tilde itself is
// escaped too, since it opens an escape. Mode 1 keeps only low bytes.
TEST_F(MessageTableTest, LooksUpByModes) {
  Write(Fixture());
  struct Case {
    const char* key;
    int32_t mode;
    std::string expected;
  };
  const Case cases[] = {
      {"Tilde", 0, "a~007>b"},        // 126 = 0x007E: "0" + 14 is ">"
      {"Tilde", 1, "a~b"},
      {"Two\nLines", 0, "one\ntwo"},  // the newline is kept
      {"Two\nLines", 1, "one\ntwo"},
      {"Tab", 0, "before"},           // a tab ends the text
      {"Tab", 1, "before"},
      {"Wide", 0, "~0100~:;<=x"},     // 0xABCD: groups 10..13 as ":;<="
      {"Wide", 1, ""},                // the low byte of 0x0100 is 0
      {"Twice", 0, "first"},          // the first match wins
      {"tilde", 0, "tilde"},          // case-sensitive
      {"Tilde ", 1, "Tilde "},
      {"Missing", 0, "Missing"},
      {"Tilde", 3, "Tilde"},          // an unknown mode gives the key
      {"Tilde", -1, "Tilde"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(LookUpMessage(c.key, c.mode)), c.expected) << c.key << " mode " << c.mode;
}

TEST_F(MessageTableTest, NotFoundGivesTheKeyItself) {
  Write(Fixture());
  const char* key = "Nothing like it";
  // EXPECT_EQ on two char pointers compares addresses, so a miss must return the caller's own
  // pointer. The count of 6 shows that the table was loaded.
  EXPECT_EQ(LookUpMessage(key, 0), key);
  EXPECT_EQ(LookUpMessage(key, 2), key);
  EXPECT_EQ(gMessageTable.count, 6u);
}

TEST_F(MessageTableTest, ModeTwoPointsIntoThePool) {
  Write(Fixture());
  const char* p = LookUpMessage("Tilde", 2);
  const uint8_t* u = reinterpret_cast<const uint8_t*>(p);
  ASSERT_GE(u, gMessageTable.pool);
  ASSERT_LT(u, gMessageTable.pool + gMessageTable.poolSize);
  const uint8_t expected[] = {'a', 0, '~', 0, 'b', 0, 0, 0};
  EXPECT_EQ(std::memcmp(u, expected, sizeof expected), 0);
  LookUpMessage("Tab", 0);
  EXPECT_EQ(LookUpMessage("Tilde", 2), p);  // stays valid
}

TEST_F(MessageTableTest, ModesZeroAndOneShareTheBuffer) {
  Write(Fixture());
  const char* first = LookUpMessage("Tilde", 1);
  const char* second = LookUpMessage("Twice", 0);
  EXPECT_EQ(first, second);
  // The pointer got for "Tilde" now reads the text of "Twice": a caller must copy a result before
  // the next look-up in mode 0 or 1.
  EXPECT_STREQ(first, "first");
}

TEST_F(MessageTableTest, MissingFilesGiveAnEmptyTableThatIsNotLoadedAgain) {
  EXPECT_STREQ(LookUpMessage("Tilde", 0), "Tilde");
  // loaded marks the attempt, not its success, so only FreeMessageTable makes a later look-up read
  // the files.
  EXPECT_EQ(gMessageTable.loaded, 1);
  EXPECT_EQ(gMessageTable.count, 0u);
  Write(Fixture());
  EXPECT_STREQ(LookUpMessage("Tilde", 0), "Tilde");  // a failed load is not retried
}

// A pool beside a missing or empty index used to ask for a block of 0 bytes,
// whose fatal error looked its text up again, without end.
TEST_F(MessageTableTest, PoolWithoutIndexGivesAnEmptyTable) {
  // Key "K" is at offset 0 with a one-byte end, text "T" at offset 2 with a two-byte end.
  WriteRaw("msglook.bin", {'K', 0, 'T', 0, 0, 0});
  EXPECT_STREQ(LookUpMessage("K", 0), "K");
  FreeMessageTable();
  WriteRaw("msgtable.bin", {});
  EXPECT_STREQ(LookUpMessage("K", 0), "K");
  FreeMessageTable();
  WriteRaw("msgtable.bin", {0, 0, 0, 0, 2, 0, 0});  // shorter than one record
  EXPECT_STREQ(LookUpMessage("K", 0), "K");
  EXPECT_EQ(gMessageTable.count, 0u);
}

TEST_F(MessageTableTest, IndexRemainderIsDropped) {
  MessageTableBytes t = BuildMessageTable(Fixture());
  // 2 * 8 + 5 = 21 bytes hold two whole records; "Tab", the third, is cut off and comes back as
  // its own key.
  t.index.resize(2 * MESSAGE_RECORD_SIZE + 5);
  WriteRaw("msglook.bin", t.pool);
  WriteRaw("msgtable.bin", t.index);
  EXPECT_STREQ(LookUpMessage("Two\nLines", 1), "one\ntwo");
  EXPECT_EQ(gMessageTable.count, 2u);
  EXPECT_STREQ(LookUpMessage("Tab", 1), "Tab");
}

struct BadTable {
  const char* name;
  std::vector<uint8_t> pool;
  std::vector<uint8_t> index;
  const char* message;
};

void PrintTo(const BadTable& t, std::ostream* os) { *os << t.name; }

class MessageTableDeathTest : public MessageTableTest, public ::testing::WithParamInterface<BadTable> {};

TEST_P(MessageTableDeathTest, BadRecordIsFatalAndNamed) {
  WriteRaw("msglook.bin", GetParam().pool);
  WriteRaw("msgtable.bin", GetParam().index);
  EXPECT_EXIT(LookUpMessage("K", 0), ::testing::ExitedWithCode(1), GetParam().message);
}

// KeyOutside passes record 0 and fails on record 1, whose offset 6 equals the pool size.
// KeyUnended finds X and Y but no zero byte. TextUnended reads the units T and U, then has one odd
// byte left, too short for a terminator. TextOutside uses the largest 32-bit offset, where an
// addition could wrap.
INSTANTIATE_TEST_SUITE_P(
    Records, MessageTableDeathTest,
    ::testing::Values(
        BadTable{"KeyOutside", {'K', 0, 'T', 0, 0, 0}, {0, 0, 0, 0, 2, 0, 0, 0, 6, 0, 0, 0, 2, 0, 0, 0},
                 "msgtable.bin: record 1 has a key at offset 6 that does not end inside the 6-byte pool"},
        BadTable{"KeyUnended", {'K', 0, 'T', 0, 0, 0, 'X', 'Y'}, {6, 0, 0, 0, 2, 0, 0, 0},
                 "record 0 has a key at offset 6 that does not end"},
        BadTable{"TextUnended", {'K', 0, 'T', 0, 'U', 0, 'V'}, {0, 0, 0, 0, 2, 0, 0, 0},
                 "record 0 has a text at offset 2 that does not end inside the 7-byte pool"},
        BadTable{"TextOutside", {'K', 0, 'T', 0, 0, 0}, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
                 "record 0 has a text at offset 4294967295"}),
    [](const ::testing::TestParamInfo<BadTable>& info) { return std::string(info.param.name); });

TEST(MessageText, EscapedOutputStopsBeforeACharacterThatDoesNotFit) {
  std::vector<uint8_t> text;
  for (int i = 0; i < 200; ++i) text.insert(text.end(), {0x34, 0x12});
  text.insert(text.end(), {0, 0});
  char out[MESSAGE_BUFFER_SIZE];
  // The buffer holds 512 bytes: 102 escapes of 5 take 510 and the NUL one more, while a 103rd
  // escape would need 515.
  int32_t n = EncodeMessageText(text.data(), static_cast<uint32_t>(text.size()), out, sizeof out);
  EXPECT_EQ(n, 102 * 5 + 1);  // 102 whole escapes, then the NUL
  EXPECT_EQ(std::strlen(out), 510u);
  EXPECT_EQ(std::string(out + 505), "~1234");
}

TEST(MessageText, NarrowOutputIsCutAtTheBuffer) {
  std::vector<uint8_t> text;
  for (int i = 0; i < 600; ++i) text.insert(text.end(), {'a', 0});
  char out[MESSAGE_BUFFER_SIZE];
  EXPECT_EQ(NarrowMessageText(text.data(), static_cast<uint32_t>(text.size()), out, sizeof out), 512);
  EXPECT_EQ(std::strlen(out), 511u);
  // The text's own bound ends it too: no terminator needed inside textBytes.
  EXPECT_EQ(NarrowMessageText(text.data(), 7, out, sizeof out), 4);
  // Seven bytes hold three whole 16-bit units and an odd byte that is not read; the returned 4
  // counts the NUL.
  EXPECT_STREQ(out, "aaa");
}

TEST(SampleMessages, EveryTextIsFoundAsWritten) {
  const fs::path old = fs::current_path();
  const fs::path root = TestScratchPath("dovrak-msg-sample");
  fs::remove_all(root);
  fs::create_directories(root / "data");
  std::string error;
  ASSERT_TRUE(WriteSampleMessageTable(root.string(), &error)) << error;
  fs::current_path(root);
  FreeMessageTable();
  const char* key = "Exit Program?";
  const char* shown = LookUpMessage(key, 1);
  // This text equals its key, so only the differing address proves that it came from the table and
  // was not a miss.
  EXPECT_NE(shown, key);
  EXPECT_STREQ(shown, key);
  FreeMessageTable();
  fs::current_path(old);
  fs::remove_all(root);
}

}  // namespace
