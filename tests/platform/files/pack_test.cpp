/*
 * Runs the data pack, the loose files beside it and the tool code that writes packs against real
 * files in a temporary folder. The fixture writes a pack of four entries and opens it; reads then
 * go through the same calls for packed and loose names, with the pack asked first. The open pack,
 * the path base and the folder settings are global, so they are set before a test and undone after
 * it. Later tests build pack bytes by hand to check the name hash and the refusal of damaged
 * directories.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "os/os_paths.h"
#include "formats/pack_writer.h"
#include "platform/file_test_support.h"
#include "platform/files/files.h"
#include "platform/files/folder_settings.h"
#include "platform/memory.h"

namespace {

using file_test::ReadHostFile;
using file_test::TempFolder;
using file_test::WriteHostFile;

// Copies the characters without a closing NUL, so an entry is as long as its text.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The order of the entries matters to the tests: x.map is 0, lines.txt 1, empty.bin 2 and A.vag 3.
// Since empty.bin has no bytes, the data of A.vag comes next after "three", and a read that ran
// past the text would show it.
class Pack : public ::testing::Test {
 protected:
  TempFolder folder;
  void SetUp() override {
    ClosePackFile();
    OsSetPathBase(folder.str().c_str());
    ResetFolderSettings();
    std::filesystem::create_directories(folder.path / "data");
    std::string error;
    // The text file has no final newline and the pack goes on after it.
    ASSERT_TRUE(WritePack((folder.path / "data/bigfile.dat").string(),
                          {{"data\\maps\\x.map", Bytes("MAPBYTES")},
                           {"data/text/lines.txt", Bytes("one\r\ntwo\nthree")},
                           {"data\\empty.bin", {}},
                           {"Data\\Sounds\\A.vag", Bytes("ZERU")}},
                          &error))
        << error;
    OpenPackFile("data\\bigfile.dat");
    ASSERT_EQ(gPack.open, 1);
  }
  void TearDown() override {
    ClosePackFile();
    OsSetPathBase(nullptr);
    ResetFolderSettings();
  }
  // Asks the size first and reads into a string of that length, as a loader does. A missing file
  // has size 0 and gives an empty string, while a read that disagrees with the size gives
  // "<short>".
  std::string ReadAll(const char* name) {
    uint32_t n = GetDataFileSize(name);
    std::string s(n, '?');
    uint32_t got = ReadWholeFile(name, s.data());
    return got == n ? s : "<short>";
  }
  // Collects lines until ReadTextLine reports the end, and closes the stream, so the caller must
  // not use it again. A buffer of n holds n - 1 characters and the NUL, which is how small values
  // of n split lines.
  std::vector<std::string> Lines(FILE* f, int32_t n = 256) {
    std::vector<std::string> lines;
    std::vector<char> buffer(static_cast<size_t>(n));
    while (ReadTextLine(buffer.data(), n, f)) lines.push_back(buffer.data());
    CloseDataFile(f);
    return lines;
  }
};

TEST_F(Pack, FindsNamesInAnyLetterCaseWithEitherSlash) {
  // Blanks and dots at a name's end are no part of it, as for loose files.
  const char* names[] = {"data\\maps\\x.map", "DATA\\MAPS\\X.MAP", "Data/Maps/X.map", "data/maps\\x.MAP",
                         "data\\maps\\x.map ", "data \\maps.\\x.map. .", "data\\maps\\x.map\t"};
  for (const char* name : names) EXPECT_EQ(FindPackEntry(name), 0) << name;
  EXPECT_EQ(FindPackEntry("data\\sounds\\a.vag"), 3);
  // The directory holds names in capitals with backslashes, whatever spelling the writer was
  // given.
  EXPECT_STREQ(gPack.entries[3].name, "DATA\\SOUNDS\\A.VAG");
  EXPECT_EQ(FindPackEntry("data\\maps\\y.map"), -1);
  EXPECT_EQ(FindPackEntry("maps\\x.map"), -1);
  // A ".." is not resolved against the folder before it; the name just fails to match.
  EXPECT_EQ(FindPackEntry("data\\..\\maps\\x.map"), -1);
  EXPECT_EQ(ReadAll("data\\MAPS\\x.map"), "MAPBYTES");
}

TEST_F(Pack, TextLinesStopAtTheEntryEnd) {
  std::vector<std::string> expected = {"one\n", "two\n", "three"};
  EXPECT_EQ(Lines(OpenDataFile("data\\text\\lines.txt", "r")), expected);
  EXPECT_EQ(Lines(OpenPackedFile("DATA\\TEXT\\LINES.TXT", "r")), expected);
  // A short buffer splits lines but still ends at the entry.
  EXPECT_EQ(Lines(OpenDataFile("data\\text\\lines.txt", "r"), 3),
            (std::vector<std::string>{"on", "e\n", "tw", "o\n", "th", "re", "e"}));
}

TEST_F(Pack, EveryReadOfAPackedStreamIsBounded) {
  FILE* f = OpenDataFile("data\\maps\\x.map", "rb");
  ASSERT_NE(f, nullptr);
  char buffer[64];
  // The buffer has room for 64 bytes, but the stream ends after the 8 of the entry.
  EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, f), 8u);
  EXPECT_EQ(std::fseek(f, 0, SEEK_SET), 0);  // the start of the entry, not of the pack
  EXPECT_EQ(std::fgetc(f), 'M');
  CloseDataFile(f);
}

TEST_F(Pack, StreamsBeyondTheThirtySecondStayBoundedAndWindowsComeBack) {
  std::vector<FILE*> open;
  // Three streams more than there are windows, so the last ones have to be bounded without one.
  for (int i = 0; i < READ_WINDOW_COUNT + 3; ++i) open.push_back(OpenDataFile("data\\text\\lines.txt", "r"));
  int32_t windows = 0;
  for (const ReadWindow& w : gReadWindows) windows += w.stream != nullptr;
  EXPECT_EQ(windows, READ_WINDOW_COUNT);
  char buffer[64];
  std::string rest;
  while (std::fgets(buffer, sizeof buffer, open.back())) rest += buffer;
  // Read with plain fgets, the text keeps its "\r"; dropping it is the work of ReadTextLine.
  EXPECT_EQ(rest, "one\r\ntwo\nthree");
  for (FILE* f : open) CloseDataFile(f);
  // Closing has to give the window back, or later streams would find none free.
  for (const ReadWindow& w : gReadWindows) EXPECT_EQ(w.stream, nullptr);
}

TEST_F(Pack, AnEmptyEntryCountsAsMissing) {
  // The loose file has content, yet the size below is 0: the empty entry hides it.
  WriteHostFile(folder.path / "data/empty.bin", "loose");
  EXPECT_EQ(FindPackEntry("data\\empty.bin"), 2);
  EXPECT_EQ(GetDataFileSize("data\\empty.bin"), 0u);
  char buffer[8];
  EXPECT_EQ(ReadWholeFile("data\\empty.bin", buffer), 0u);
  EXPECT_EQ(ReadFileHead("data\\empty.bin", buffer, 4), 0u);
  EXPECT_EQ(Lines(OpenDataFile("data\\empty.bin", "r")), std::vector<std::string>{});
}

TEST_F(Pack, ThePackComesBeforeALooseFileOfTheSameName) {
  WriteHostFile(folder.path / "data/maps/x.map", "LOOSE");
  WriteHostFile(folder.path / "data/maps/y.map", "LOOSE Y");
  EXPECT_EQ(ReadAll("data\\maps\\x.map"), "MAPBYTES");
  EXPECT_EQ(ReadAll("data\\maps\\y.map"), "LOOSE Y");
  ClosePackFile();
  // With the pack closed, the same name reaches the loose file.
  EXPECT_EQ(ReadAll("data\\maps\\x.map"), "LOOSE");
}

TEST_F(Pack, HeadsAndCapacitiesAreBoundedBySize) {
  char buffer[16] = {};
  EXPECT_EQ(ReadFileHead("data\\maps\\x.map", buffer, 3), 3u);
  EXPECT_EQ(std::string(buffer, 3), "MAP");
  EXPECT_EQ(ReadFileHead("data\\maps\\x.map", buffer, 100), 8u);
  WriteHostFile(folder.path / "data/loose.bin", "abcdef");
  EXPECT_EQ(ReadFileHead("data\\loose.bin", buffer, 2), 2u);
  EXPECT_EQ(ReadFileHead("data\\loose.bin", buffer, 100), 6u);
  // A capacity below the file's size reads nothing rather than a part: 5 is too small for 6 bytes.
  // ReadFileHead, in contrast, gives as much as there is.
  EXPECT_EQ(ReadWholeFile("data\\loose.bin", buffer, 5), 0u);
  EXPECT_EQ(ReadWholeFile("data\\loose.bin", buffer, 6), 6u);
  EXPECT_EQ(ReadWholeFile("data\\maps\\x.map", buffer, 7), 0u);
  EXPECT_EQ(GetDataFileSize("data\\none.bin"), 0u);
  EXPECT_EQ(OpenDataFile("data\\none.bin", "rb"), nullptr);
}

// A loader asks a loose file's size and then reads it: inside a file batch
// that is one open, and a file read twice is not opened again.
TEST_F(Pack, InsideAFileBatchALooseFileSizedAndReadIsOpenedOnce) {
  WriteHostFile(folder.path / "data/models/tank.bse", "tank-mesh");
  // Static because the observer is a lambda without captures, which can reach no local variable;
  // it is set to 0 by hand for the same reason.
  static int32_t opens;
  opens = 0;
  OsSetOpenObserver([](const char*) { ++opens; });
  char buffer[16] = {};
  {
    OsFileBatch batch;
    // Two rounds of size and read, with the name in two letter cases, all served by one open.
    for (int32_t i = 0; i < 2; ++i) {
      ASSERT_EQ(GetDataFileSize("data\\MODELS\\TANK.BSE"), 9u);
      ASSERT_EQ(ReadWholeFile("data\\models\\tank.bse", buffer, sizeof buffer), 9u);
      EXPECT_EQ(std::string(buffer, 9), "tank-mesh");
    }
    EXPECT_EQ(ReadWholeFile("data\\models\\tank.bse", buffer, 8), 0u) << "a file past the capacity is not read";
  }
  // The observer is global and would go on counting in later tests.
  OsSetOpenObserver(nullptr);
  EXPECT_EQ(opens, 1);
}

// The batch's own copy of a loose file is lent out only while the batch
// holds it as the file stands: never outside a batch, for a packed name, a
// missing or empty file, or once the program has written the file.
TEST_F(Pack, ABatchLendsItsCopyOfALooseFileItHolds) {
  WriteHostFile(folder.path / "data/models/tank.bse", "tank-mesh");
  WriteHostFile(folder.path / "data/models/none.bse", "");
  // Starts at a value other than 0 to show that a refused call clears it.
  uint32_t size = 7;
  EXPECT_EQ(PeekWholeFile("data\\models\\tank.bse", &size), nullptr) << "outside a batch";
  EXPECT_EQ(size, 0u);
  OsFileBatch batch;
  // Asking for the copy does not load the file; the size query on the next line does.
  EXPECT_EQ(PeekWholeFile("data\\models\\tank.bse", &size), nullptr) << "not read yet";
  ASSERT_EQ(GetDataFileSize("data\\MODELS\\TANK.BSE"), 9u);
  const uint8_t* lent = PeekWholeFile("DATA\\models\\Tank.bse", &size);
  ASSERT_NE(lent, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(lent), size), "tank-mesh");
  EXPECT_EQ(GetDataFileSize("data\\models\\none.bse"), 0u);
  EXPECT_EQ(PeekWholeFile("data\\models\\none.bse", &size), nullptr) << "an empty file";
  EXPECT_EQ(GetDataFileSize("data\\maps\\x.map"), 8u);
  EXPECT_EQ(PeekWholeFile("data\\maps\\x.map", &size), nullptr) << "a packed name";
  EXPECT_EQ(PeekWholeFile("data\\models\\gone.bse", &size), nullptr) << "a missing file";
  // Opening the file for writing makes the held copy out of date, so the pointer lent above must
  // not be used from here on.
  FILE* f = OpenOwnFile("data\\models\\tank.bse", "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("new", f);
  std::fclose(f);
  EXPECT_EQ(PeekWholeFile("data\\models\\tank.bse", &size), nullptr) << "written in the batch";
}

TEST_F(Pack, LooseTextLinesLoseTheirCarriageReturns) {
  WriteHostFile(folder.path / "data/crlf.txt", "ab\r\ncd\r\n\r\nlast\r");
  // A "\r" is dropped only before a "\n", so the one that ends the file stays.
  EXPECT_EQ(Lines(OpenDataFile("data\\crlf.txt", "r")),
            (std::vector<std::string>{"ab\n", "cd\n", "\n", "last\r"}));
  // The "\r" fills the buffer; its "\n" is taken along.
  EXPECT_EQ(Lines(OpenDataFile("data\\crlf.txt", "r"), 4),
            (std::vector<std::string>{"ab\n", "cd\n", "\n", "las", "t\r"}));
}

TEST_F(Pack, LooseFilesLieInTheDataFolderOfTheSettings) {
  TempFolder elsewhere;
  WriteHostFile(elsewhere.path / "Data/MAPS/Z.MAP", "far");
  // The new folder is registered after the string is changed, so that the lookups below go there.
  // The folders on disk are spelled "Data/MAPS", which the lowercase names still find.
  std::snprintf(gDataFolder, FOLDER_SETTING_SIZE, "%s/data\\", elsewhere.str().c_str());
  RegisterFolderRoots();
  EXPECT_EQ(ReadAll("data\\maps\\z.map"), "far");
  EXPECT_EQ(ReadAll("data\\maps\\x.map"), "MAPBYTES");  // the pack still comes first
  // A name that climbs out of the data folder is treated as missing.
  EXPECT_EQ(GetDataFileSize("data\\..\\..\\etc\\passwd"), 0u);
}

// A name longer than a path buffer is cut to its first FILE_PATH_SIZE - 1
// bytes before it is looked up, whichever call is given it.
TEST_F(Pack, AnOverlongNameIsCutToAPathBuffer) {
  // "own\" takes 4 characters, so the run of n fills the name up to the longest that fits beside
  // its NUL.
  const std::string kept = "own\\" + std::string(FILE_PATH_SIZE - 1 - 4, 'n');
  ASSERT_EQ(kept.size(), static_cast<size_t>(FILE_PATH_SIZE - 1));
  WriteHostFile(folder.path / "own" / std::string(FILE_PATH_SIZE - 1 - 4, 'n'), "cut");
  const std::string asked = kept + "beyond.txt";
  EXPECT_EQ(GetDataFileSize(asked.c_str()), 3u);
  EXPECT_EQ(ReadAll(asked.c_str()), "cut");
  FILE* f = OpenOwnFile(asked.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(GetDataFileSize(kept.substr(0, kept.size() - 1).c_str()), 0u) << "one byte shorter names no file";
}

TEST_F(Pack, WholeFilesAreWrittenUnderTheirOwnName) {
  std::filesystem::create_directories(folder.path / "data/GameSave");
  uint8_t bytes[3] = {1, 2, 3};
  EXPECT_EQ(WriteWholeFile("data\\gamesave\\config.gam", bytes, 3), 3u);
  // The existing folder "GameSave" was used although the name asked for "gamesave".
  EXPECT_EQ(ReadHostFile(folder.path / "data/GameSave/config.gam"), std::string("\1\2\3"));
  char back[3];
  EXPECT_EQ(ReadWholeFile("DATA\\GAMESAVE\\CONFIG.GAM", back), 3u);
  EXPECT_EQ(WriteWholeFile("data\\gamesave\\config.gam", bytes, 0), 0u);
  // A missing folder is not created, and the two names after it, one climbing out and one
  // absolute, are refused.
  EXPECT_EQ(WriteWholeFile("data\\nofolder\\x.gam", bytes, 3), 0u);
  EXPECT_EQ(WriteWholeFile("..\\x.gam", bytes, 3), 0u);
  EXPECT_EQ(WriteWholeFile("/tmp/x.gam", bytes, 3), 0u);
}

// The hash takes the name four bytes at a time, lowest byte first, and XORs the groups: "abcde"
// gives 0x44434241 ^ 0x45. Letters are raised to capitals and both slashes become 0x3A. Bytes are
// signed, so 0xE9 sets the higher bits of its group and a letter after it changes nothing. The
// literal "\xE9" "a" is split because the escape would otherwise take the "a" as another hex
// digit.
TEST(PackHash, FoldsCaseAndSlashesAndWidensSignedBytes) {
  struct {
    const char* name;
    uint32_t hash;
  } cases[] = {
      {"", 0},
      {"A", 0x41},
      {"abcd", 0x44434241},
      {"abcde", 0x44434241 ^ 0x45},
      {"a\\b/", 0x3A423A41},
      {"\xE9", 0xFFFFFFE9},        // a high byte sign-extends over the whole group
      {"a\xE9", 0xFFFFE941},
      {"\xE9" "a", 0xFFFFFFE9},
      {"DATA\\MAPS\\X.MAP", 0x41544144 ^ 0x50414D3A ^ 0x2E583A53 ^ 0x0050414D},
  };
  for (const auto& c : cases) EXPECT_EQ(HashFileName(c.name), c.hash) << c.name;
}

// A pack file made byte by byte, for the damaged cases.
std::string U32(uint32_t v) {
  std::string s(4, 0);
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
  return s;
}

// One directory record: the name field, the hash, the offset and the size. With a 64-byte name
// that makes 76 bytes, so the data of a pack with one entry starts at 4 + 76 = 80. Without nul the
// field is filled up with "N" and has no end mark.
std::string Entry(const std::string& name, uint32_t offset, uint32_t size, bool nul = true) {
  std::string field = name;
  field.resize(PACK_NAME_SIZE, nul ? '\0' : 'N');
  return field + U32(HashFileName(name.c_str())) + U32(offset) + U32(size);
}

// Two entries need 4 + 2 * 76 = 156 bytes, which the file lacks. In the wrapping case 4294967295 +
// 2 would be 1 in 32 bits and look as if it lay inside the file, so the range has to be checked in
// a wider type or without the sum.
TEST(PackDirectory, DamagedPacksAreRefusedWithAReasonAndEmptyOnesIgnored) {
  TempFolder folder;
  OsSetPathBase(folder.str().c_str());
  struct {
    const char* what;
    std::string bytes;
    int32_t result;
    const char* reason;
  } cases[] = {
      {"count 0", U32(0), 0, ""},
      {"count 0 and bytes", U32(0) + "junk", 0, ""},
      {"too short", "ab", -1, "too short"},
      {"count past the file", U32(2) + Entry("DATA\\A", 80, 0), -1, "entry count 2 needs 156 bytes"},
      {"hostile count", U32(0xFFFFFFFF) + Entry("DATA\\A", 80, 0), -1, "entry count 4294967295"},
      {"name without NUL", U32(1) + Entry("DATA\\A", 80, 0, false), -1, "entry 0 has no NUL"},
      {"range past the end", U32(1) + Entry("DATA\\A", 80, 5) + "abcd", -1,
       "entry 0 (DATA\\A): offset 80 + size 5 runs past the end of the file (84 bytes)"},
      {"offset wraps", U32(1) + Entry("DATA\\A", 0xFFFFFFFF, 2) + "abcd", -1, "offset 4294967295 + size 2"},
      {"good", U32(1) + Entry("data\\a", 80, 4) + "abcd", 1, ""},
  };
  for (const auto& c : cases) {
    WriteHostFile(folder.path / "pack.dat", c.bytes);
    PackEntry* entries = nullptr;
    // A value no result leaves behind, so the check below shows that count is set to 0 on refusal
    // as well.
    int32_t count = -5;
    char error[400];
    EXPECT_EQ(LoadPackDirectory("pack.dat", &entries, &count, error, sizeof error), c.result) << c.what;
    // An empty reason is found in any text, so the wording is compared for the refused packs.
    EXPECT_NE(std::strstr(error, c.reason), nullptr) << c.what << ": " << error;
    EXPECT_EQ(count, c.result == 1 ? 1 : 0) << c.what;
    if (c.result == 1) {
      EXPECT_STREQ(entries[0].name, "DATA\\A");
    }
    FreeMemory(entries);
  }
  OsSetPathBase(nullptr);
}

TEST(PackDirectoryDeath, ADamagedPackIsAFatalErrorNamingIt) {
  TempFolder folder;
  WriteHostFile(folder.path / "data/bigfile.dat", U32(1) + Entry("DATA\\A", 80, 5) + "abcd");
  OsSetPathBase(folder.str().c_str());
  // The call runs in a child process, so its exit does not end the test program. The pattern is a
  // regular expression, where "." stands in for the backslashes and parentheses of the message.
  EXPECT_EXIT(OpenPackFile("data\\bigfile.dat"), ::testing::ExitedWithCode(1),
              "data pack data.BIGFILE.DAT: entry 0 .DATA.A.: offset 80");
  OsSetPathBase(nullptr);
}

TEST(PackWriter, RefusesWhatTheReaderCouldNotUse) {
  TempFolder folder;
  std::string path = (folder.path / "p.dat").string(), error;
  EXPECT_FALSE(WritePack(path, {}, &error));
  // The name field has 64 bytes and needs a NUL, so 63 characters are the most, as the last case
  // shows.
  EXPECT_FALSE(WritePack(path, {{std::string(64, 'a'), {}}}, &error));
  EXPECT_NE(error.find("1 to 63"), std::string::npos);
  // The two names differ in case and slash alone and would be one name to the reader.
  EXPECT_FALSE(WritePack(path, {{"data\\a", {}}, {"DATA/A", {}}}, &error));
  EXPECT_NE(error.find("twice"), std::string::npos);
  EXPECT_TRUE(WritePack(path, {{std::string(63, 'a'), {}}}, &error));
}

TEST(PackWriter, PacksTheDataFolderButNotTheSavesOrItself) {
  TempFolder folder;
  WriteHostFile(folder.path / "data/maps/one.map", "1");
  WriteHostFile(folder.path / "data/Pages/two.swt", "22");
  WriteHostFile(folder.path / "data/gamesave/config.gam", "cfg");
  std::string error;
  ASSERT_TRUE(WritePackOfDataFolder(folder.str(), &error)) << error;
  ASSERT_TRUE(WritePackOfDataFolder(folder.str(), &error)) << error;  // again: the old pack is not packed
  OsSetPathBase(folder.str().c_str());
  ResetFolderSettings();
  OpenPackFile("data\\bigfile.dat");
  // One map and one page: the saves are left out, and so is the pack that the first run put into
  // the same folder.
  EXPECT_EQ(gPack.count, 2);
  EXPECT_GE(FindPackEntry("data\\maps\\one.map"), 0);
  EXPECT_GE(FindPackEntry("data\\pages\\two.swt"), 0);
  EXPECT_EQ(FindPackEntry("data\\gamesave\\config.gam"), -1);
  ClosePackFile();
  OsSetPathBase(nullptr);
}

}  // namespace
