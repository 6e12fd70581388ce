/*
 * Exercises a store of named keys and typed values kept as text in settings.ini, inside the folder
 * DOVRAK_CONFIG_DIR names. Tests open a key for a positive handle, set or query values through it,
 * close it, and compare the results with the file's text. The variable is process-wide, so the
 * fixture points it at a temporary folder before each test and clears it afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "os/os_keystore.h"
#include "platform/file_test_support.h"

namespace {

using file_test::ReadHostFile;
using file_test::TempFolder;
using file_test::WriteHostFile;

class KeyStore : public ::testing::Test {
 protected:
  TempFolder folder;
  std::filesystem::path store;
  void SetUp() override {
    // Only named here, not created, so the store has to make the folder itself.
    store = folder.path / "config";
    setenv("DOVRAK_CONFIG_DIR", store.c_str(), 1);
  }
  void TearDown() override { unsetenv("DOVRAK_CONFIG_DIR"); }
  std::string File() { return ReadHostFile(store / "settings.ini"); }
};

TEST_F(KeyStore, OpeningCreatesTheKeyOnceAndTheFileAtomically) {
  bool created = false;
  int32_t key = OsKeyOpenOrCreate("Software\\Dovrak", &created);
  ASSERT_GT(key, 0);
  EXPECT_TRUE(created);
  OsKeyClose(key);
  // Other letters find the same key, so created turns false and the file keeps the first spelling.
  key = OsKeyOpenOrCreate("SOFTWARE\\dovrak", &created);
  ASSERT_GT(key, 0);
  EXPECT_FALSE(created);
  OsKeyClose(key);
  EXPECT_NE(File().find("[Software\\Dovrak]\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(store / "settings.ini.tmp"));
}

TEST_F(KeyStore, ValuesKeepTheirTypeAndBytesAndIgnoreNameCase) {
  bool created;
  int32_t key = OsKeyOpenOrCreate("Software\\Dovrak", &created);
  ASSERT_TRUE(OsKeySetString(key, "DirTree", "/opt/x %1\\"));
  uint8_t dword[4] = {1, 0, 0, 0};
  ASSERT_TRUE(OsKeySetValue(key, "Level", OS_KEY_DWORD, dword, 4));
  uint8_t buffer[256];
  uint32_t size = 0;
  EXPECT_EQ(OsKeyQueryValue(key, "DIRTREE", buffer, sizeof buffer, &size), OS_KEY_STRING);
  // Ten characters plus the terminating zero, which counts as part of a string value.
  EXPECT_EQ(size, 11u);
  EXPECT_STREQ(reinterpret_cast<char*>(buffer), "/opt/x %1\\");
  EXPECT_EQ(OsKeyQueryValue(key, "level", buffer, sizeof buffer, &size), OS_KEY_DWORD);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(OsKeyQueryValue(key, "Other", buffer, sizeof buffer, &size), OS_KEY_MISSING);
  // Four bytes are too few, but size still reports the full 11, so a caller can learn how much
  // room to provide.
  EXPECT_EQ(OsKeyQueryValue(key, "DirTree", buffer, 4, &size), OS_KEY_TOO_LONG);
  EXPECT_EQ(size, 11u);
  // The same name in other letters replaces the value instead of adding one.
  ASSERT_TRUE(OsKeySetString(key, "DIRTREE", "/y/"));
  OsKeyClose(key);
  // The terminator is stored as %00, and the name keeps the spelling it was first set with.
  EXPECT_NE(File().find("DirTree=sz:/y/%00\n"), std::string::npos);
  EXPECT_EQ(File().find("DIRTREE"), std::string::npos);
}

TEST_F(KeyStore, AHandWrittenFileIsReadAndItsNoiseSkipped) {
  WriteHostFile(store / "settings.ini",
                "; notes\r\n[software\\dovrak]\r\nDataTree=sz:/d/\r\nbroken line\r\nBad=zz:1\r\nHex=sz:%4\r\n"
                "Ctl=bin:%00%FFa\n");
  bool created;
  int32_t key = OsKeyOpenOrCreate("Software\\Dovrak", &created);
  EXPECT_FALSE(created);
  uint8_t buffer[256];
  uint32_t size;
  EXPECT_EQ(OsKeyQueryValue(key, "datatree", buffer, sizeof buffer, &size), OS_KEY_STRING);
  // No %00 was written by hand, so the value is three bytes without a terminator.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), "/d/");
  EXPECT_EQ(OsKeyQueryValue(key, "Bad", buffer, sizeof buffer, &size), OS_KEY_MISSING);
  // An escape needs two hex digits; %4 has one, so the entry is dropped.
  EXPECT_EQ(OsKeyQueryValue(key, "Hex", buffer, sizeof buffer, &size), OS_KEY_MISSING);
  EXPECT_EQ(OsKeyQueryValue(key, "Ctl", buffer, sizeof buffer, &size), OS_KEY_BINARY);
  // The literal is split because "\xFFa" would read as a single escape, and the length 3 keeps the
  // leading zero byte.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), std::string("\0\xFF" "a", 3));
  OsKeyClose(key);
}

TEST_F(KeyStore, AFolderThatCannotBeMadeGivesNoKey) {
  WriteHostFile(folder.path / "plain-file", "x");
  // A plain file stands where the folder should go, so opening yields 0, not a handle.
  setenv("DOVRAK_CONFIG_DIR", (folder.path / "plain-file").c_str(), 1);
  bool created;
  EXPECT_EQ(OsKeyOpenOrCreate("Software", &created), 0);
}

TEST_F(KeyStore, AFileThatCannotBeReadIsNeitherUsedNorOverwritten) {
  // A folder with the file's name exists but cannot be read as a file.
  std::filesystem::create_directories(store / "settings.ini");
  bool created;
  EXPECT_EQ(OsKeyOpenOrCreate("Software", &created), 0);
  EXPECT_TRUE(std::filesystem::is_directory(store / "settings.ini"));
}

}  // namespace
