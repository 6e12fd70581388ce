/*
 * Checks how three folder settings are kept in a settings file laid out like registry keys, and
 * how video paths are built from one of them. The fixture points DOVRAK_CONFIG_DIR into its own
 * temporary folder. Tests store values through WriteRegistryPath, or plant raw ones with SetRaw,
 * then load them and compare the global folder strings. Those strings and the environment variable
 * outlive a test, so both are reset around it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "os/os_keystore.h"
#include "platform/file_test_support.h"
#include "platform/files/folder_settings.h"

namespace {

using file_test::ReadHostFile;
using file_test::TempFolder;
using file_test::WriteHostFile;

class FolderSettings : public ::testing::Test {
 protected:
  TempFolder folder;
  std::filesystem::path store;
  void SetUp() override {
    // The folder is named here but not made, so the first access to the key has to create it.
    store = folder.path / "config";
    setenv("DOVRAK_CONFIG_DIR", store.c_str(), 1);
    ResetFolderSettings();
  }
  void TearDown() override {
    ResetFolderSettings();
    unsetenv("DOVRAK_CONFIG_DIR");
  }
  // The -R sequence of the command line, with the headless message boxes caught.
  std::string WriteAll(const std::string& root) {
    ::testing::internal::CaptureStderr();
    // Each folder is passed in full with its closing backslash: the root "/opt/x/" gives
    // "/opt/x/data\" for DataTree.
    WriteRegistryPath("DirTree", root.c_str());
    WriteRegistryPath("DataTree", (root + "data\\").c_str());
    WriteRegistryPath("VidTree", (root + "vids\\").c_str());
    return ::testing::internal::GetCapturedStderr();
  }
  // Goes to the key store directly, past WriteRegistryPath, so that a test can choose the type and
  // the exact bytes. The size is that of the string object, so NULs inside it are stored and none
  // is added at its end.
  void SetRaw(const char* name, int32_t type, const std::string& bytes) {
    bool created;
    int32_t key = OsKeyOpenOrCreate("Software\\Dovrak", &created);
    ASSERT_TRUE(OsKeySetValue(key, name, type, reinterpret_cast<const uint8_t*>(bytes.data()),
                              static_cast<uint32_t>(bytes.size())));
    OsKeyClose(key);
  }
};

TEST_F(FolderSettings, AnEmptyStoreKeepsTheDefaultsAndCreatesTheKey) {
  LoadFolderSettings();
  EXPECT_STREQ(gRootFolder, "");
  EXPECT_STREQ(gDataFolder, "data\\");
  EXPECT_STREQ(gVideoFolder, "vids\\");
  // Loading alone has written the file, and the parent key has a section of its own.
  std::string file = ReadHostFile(store / "settings.ini");
  EXPECT_NE(file.find("[Software]\n"), std::string::npos);
  EXPECT_NE(file.find("[Software\\Dovrak]\n"), std::string::npos);
}

TEST_F(FolderSettings, WritingTwiceCreatesThenFinds) {
  EXPECT_EQ(WriteAll("/opt/x/"),
            "...: Created Key /opt/x/\n...: Created Key /opt/x/data\\\n...: Created Key /opt/x/vids\\\n");
  // The same values again are reported as found, because each stored string equals the one being
  // written.
  EXPECT_EQ(WriteAll("/opt/x/"),
            "...: Found Key /opt/x/\n...: Found Key /opt/x/data\\\n...: Found Key /opt/x/vids\\\n");
  LoadFolderSettings();
  EXPECT_STREQ(gRootFolder, "/opt/x/");
  EXPECT_STREQ(gDataFolder, "/opt/x/data\\");
  EXPECT_STREQ(gVideoFolder, "/opt/x/vids\\");
}

// A start that read its folders from the key file says, when a file is not
// found, which settings sent it there and where they are.
TEST_F(FolderSettings, StoredFoldersAreNamedForTheMessageOfAMissingFile) {
  LoadFolderSettings();
  EXPECT_STREQ(FolderSettingsNote(), "");
  WriteAll("/opt/wrong/");
  LoadFolderSettings();
  // The note quotes the value of DirTree alone; the other two settings appear by name.
  const std::string expected = "; the folder settings DirTree=/opt/wrong/, DataTree and VidTree come from " +
                               (store / "settings.ini").string() +
                               ": remove them from [Software\\Dovrak] there, or run once with -R<installation folder>";
  EXPECT_EQ(FolderSettingsNote(), expected);
  ResetFolderSettings();
  EXPECT_STREQ(FolderSettingsNote(), "");
}

TEST_F(FolderSettings, ANonStringValueIsIgnoredOnReadingAndOverwrittenOnWriting) {
  char out[FOLDER_SETTING_SIZE] = "unchanged";
  ReadRegistryString("DIRTREE", out);  // creates the key
  // The length is given because a plain C string would end at the first of the three zero bytes.
  SetRaw("DataTree", OS_KEY_DWORD, std::string("\1\0\0\0", 4));
  // The value was stored as "DataTree", so names match in any letter case; a refused read leaves
  // the caller's buffer as it was.
  EXPECT_EQ(ReadRegistryString("DATATREE", out), 0);
  EXPECT_STREQ(out, "unchanged");
  ::testing::internal::CaptureStderr();
  WriteRegistryPath("DataTree", "/d/");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "...: Created Key /d/\n");
  EXPECT_EQ(ReadRegistryString("DATATREE", out), 1);
  EXPECT_STREQ(out, "/d/");
}

TEST_F(FolderSettings, AChangedValueIsStoredAgain) {
  WriteAll("/a/");
  ::testing::internal::CaptureStderr();
  WriteRegistryPath("DirTree", "/b/");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "...: Created Key /b/\n");
}

TEST_F(FolderSettings, AFullValueWithoutItsNulIsCutTo255Characters) {
  char out[FOLDER_SETTING_SIZE];
  ReadRegistryString("DIRTREE", out);
  // 256 bytes fill the buffer exactly, and the last one gives way to the NUL, which leaves 255.
  SetRaw("VidTree", OS_KEY_STRING, std::string(256, 'v'));
  SetRaw("DirTree", OS_KEY_STRING, std::string(257, 'r'));  // more than the buffer: not read
  LoadFolderSettings();
  EXPECT_EQ(std::string(gVideoFolder), std::string(255, 'v'));
  EXPECT_STREQ(gRootFolder, "");
}

TEST_F(FolderSettings, AStoreThatCannotBeWrittenIsReported) {
  WriteHostFile(folder.path / "plain-file", "x");
  // The settings folder is now an ordinary file, so nothing can be created beneath it.
  setenv("DOVRAK_CONFIG_DIR", (folder.path / "plain-file").c_str(), 1);
  ::testing::internal::CaptureStderr();
  WriteRegistryPath("DirTree", "/a/");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "...: Couldn't Open Registry!\n");
  LoadFolderSettings();
  EXPECT_STREQ(gDataFolder, "data\\");
}

TEST(MakeVideoPath, KeepsOnlyTheNameAfterTheLastFolder) {
  ResetFolderSettings();
  struct {
    const char* name;
    int32_t slot;
    const char* expected;
  } cases[] = {
      {"intro.mpg", 0, "vids\\intro.mpg"},
      {"data\\vids\\intro.mpg", 0, "vids\\intro.mpg"},
      {"c:\\a\\b\\INTRO.MPG", 1, "vids\\INTRO.MPG"},
      {"a\\b.c\\d.mpg", 0, "vids\\b.c\\d.mpg"},  // only folders before the first "."
      {"a\\noextension", 1, "vids\\noextension"},
      {"", 0, "vids\\"},
  };
  // In "a\b.c\d.mpg" the search for the last folder stops at the first ".", so only "a\" is
  // removed and "b.c\d.mpg" stays.
  for (const auto& c : cases) EXPECT_STREQ(MakeVideoPath(c.name, c.slot), c.expected) << c.name;
  MakeVideoPath("one.mpg", 0);
  MakeVideoPath("two.wav", 1);
  // Each slot has its own buffer, so the second call has not overwritten the first path.
  EXPECT_STREQ(gVideoNames[0], "vids\\one.mpg");
  EXPECT_STREQ(gVideoNames[1], "vids\\two.wav");
  std::snprintf(gVideoFolder, FOLDER_SETTING_SIZE, "/v/");
  EXPECT_STREQ(MakeVideoPath("x\\y.dod", 0), "/v/y.dod");
  ResetFolderSettings();
}

}  // namespace
