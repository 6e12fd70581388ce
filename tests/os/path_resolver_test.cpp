#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstring>

#include "os/os_paths.h"
#include "os/os_process.h"
#include "platform/file_test_support.h"

namespace {

using file_test::HostNames;
using file_test::ReadHostFile;
using file_test::TempFolder;
using file_test::WriteHostFile;

class PathResolver : public ::testing::Test {
 protected:
  TempFolder folder;
  void SetUp() override {
    OsSetPathBase(folder.str().c_str());
    for (int32_t slot = 0; slot < OS_ROOT_SLOTS; ++slot) OsSetPathRoot(slot, nullptr);
  }
  void TearDown() override {
    OsSetPathBase(nullptr);
    for (int32_t slot = 0; slot < OS_ROOT_SLOTS; ++slot) OsSetPathRoot(slot, nullptr);
  }
  std::string Read(const char* path) {
    FILE* f = OsOpenFile(path, "rb");
    if (!f) return "<missing>";
    char buffer[256];
    size_t n = std::fread(buffer, 1, sizeof buffer, f);
    std::fclose(f);
    return std::string(buffer, n);
  }
  bool Write(const char* path, const char* text) {
    FILE* f = OsOpenFile(path, "wb");
    if (!f) return false;
    std::fputs(text, f);
    return std::fclose(f) == 0;
  }
};

TEST_F(PathResolver, MatchesEachComponentWithoutRegardToCase) {
  WriteHostFile(folder.path / "Data/Maps/Desert.Map", "map");
  const char* names[] = {"data\\maps\\desert.map", "DATA\\MAPS\\DESERT.MAP", "Data/Maps/Desert.Map",
                         "data\\\\maps\\.\\desert.map", "data\\maps\\desert.map  ", "data \\maps\\desert.map"};
  for (const char* name : names) EXPECT_EQ(Read(name), "map") << name;
  EXPECT_EQ(Read("data\\maps\\jungle.map"), "<missing>");
  EXPECT_EQ(OsOpenFile("data\\maps", "rb"), nullptr);  // a folder is no file
}

TEST_F(PathResolver, TrailingBlanksAndDotsAreNoPartOfAName) {
  WriteHostFile(folder.path / "data/idc/gamesel/tgas/EXBUTT.TGA", "button");
  const char* names[] = {"data\\idc\\gamesel\\tgas\\EXbUtt.tga ", "data\\idc\\gamesel\\tgas\\exbutt.tga.",
                         "data\\idc.\\gamesel \\tgas\\EXbUtt.tga . "};
  for (const char* name : names) EXPECT_EQ(Read(name), "button") << name;
  // A name made of dots keeps them: ".." still climbs and is refused.
  std::string host;
  EXPECT_FALSE(OsResolvePath("data\\..\\..\\x", &host));
  EXPECT_FALSE(OsResolvePath("data\\.. \\..\\x", &host));
  // A write through a trimmed name reuses the file.
  ASSERT_TRUE(Write("DATA\\IDC\\GAMESEL\\TGAS\\exbutt.tga. ", "again"));
  EXPECT_EQ(HostNames(folder.path / "data/idc/gamesel/tgas"), std::vector<std::string>{"EXBUTT.TGA"});
}

TEST_F(PathResolver, OneFileWhateverTheCaseOfReadsAndWrites) {
  std::filesystem::create_directories(folder.path / "Data/GameSave");
  ASSERT_TRUE(Write("data\\gamesave\\config.gam", "first"));
  EXPECT_EQ(Read("DATA\\GAMESAVE\\CONFIG.GAM"), "first");
  // A second write in other letters reuses the file instead of making a twin.
  ASSERT_TRUE(Write("DATA\\GAMESAVE\\CONFIG.GAM", "second"));
  EXPECT_EQ(HostNames(folder.path / "Data/GameSave"), std::vector<std::string>{"config.gam"});
  EXPECT_EQ(ReadHostFile(folder.path / "Data/GameSave/config.gam"), "second");
}

TEST_F(PathResolver, AFileMadeBehindItsBackIsFoundAfterAMiss) {
  std::filesystem::create_directories(folder.path / "data");
  EXPECT_EQ(Read("DATA\\LATE.TXT"), "<missing>");  // lists data/ into the cache
  WriteHostFile(folder.path / "data/late.txt", "late");
  EXPECT_EQ(Read("DATA\\LATE.TXT"), "late");
}

// A folder last changed long ago is listed once and its listing trusted
// while the folder stands as it was; a change behind the program's back (a
// file made, renamed, removed) moves the folder's times, and is seen.
TEST_F(PathResolver, AnOldFoldersListingIsKeptUntilTheFolderChanges) {
  namespace fs = std::filesystem;
  WriteHostFile(folder.path / "data/Kept.txt", "kept");
  fs::path data = folder.path / "data";
  auto backdate = [&] { fs::last_write_time(data, fs::file_time_type::clock::now() - std::chrono::hours(1)); };
  backdate();
  struct Step {
    const char* make;    // a file made behind the program's back, or nullptr
    const char* remove;  // a file removed behind its back, or nullptr
    const char* asked;
    const char* answer;
  };
  const Step steps[] = {
      {nullptr, nullptr, "DATA\\KEPT.TXT", "kept"},      {nullptr, nullptr, "data\\late.txt", "<missing>"},
      {nullptr, nullptr, "data\\late.txt", "<missing>"}, {"Late.txt", nullptr, "data\\LATE.TXT", "late"},
      {nullptr, "Kept.txt", "data\\kept.txt", "<missing>"}, {"KEPT.TXT", nullptr, "data\\kept.txt", "late"},
  };
  for (const Step& step : steps) {
    if (step.make) {
      WriteHostFile(data / step.make, "late");
      backdate();  // even then the change time has moved
    }
    if (step.remove) fs::remove(data / step.remove);
    EXPECT_EQ(Read(step.asked), step.answer) << step.asked;
  }
  // A name missing from a kept listing is not opened.
  errno = 0;
  EXPECT_EQ(OsOpenFile("data\\gone\\x.txt", "rb"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(OsFileSize("data\\late2.txt"), -1);
}

TEST_F(PathResolver, AFileBatchReadsEachFolderOnceAndAnswersAsWithout) {
  WriteHostFile(folder.path / "Data/Maps/Desert.Map", "map");
  std::filesystem::create_directories(folder.path / "data2");
  EXPECT_EQ(Read("DATA2\\EARLY.TXT"), "<missing>");  // lists data2/ into the cache
  WriteHostFile(folder.path / "data2/early.txt", "early");
  std::vector<std::string> opened;
  static std::vector<std::string>* sink;
  sink = &opened;
  OsSetOpenObserver([](const char* host) { sink->push_back(host); });
  {
    OsFileBatch batch;
    // The outermost batch starts from fresh listings: the file made before it is seen.
    EXPECT_EQ(Read("data2\\early.txt"), "early");
    EXPECT_EQ(Read("DATA\\MAPS\\DESERT.MAP"), "map");
    EXPECT_EQ(Read("data\\maps\\Desert.Map"), "map");
    EXPECT_EQ(Read("data\\maps\\jungle.map"), "<missing>");
    EXPECT_EQ(OsOpenFile("data\\maps", "rb"), nullptr);
    // A write during the batch updates its folder's listing.
    ASSERT_TRUE(Write("data\\maps\\new.txt", "new"));
    EXPECT_EQ(Read("DATA\\MAPS\\NEW.TXT"), "new");
  }
  OsSetOpenObserver(nullptr);
  EXPECT_EQ(opened.size(), 5u) << "reads and the write, each opened once";
  EXPECT_EQ(Read("DATA\\MAPS\\NEW.TXT"), "new");
}

// The batch's short cut for a folder it resolved before cuts names as the
// whole resolution does: each name asked twice in a batch (the second time
// through the folder already known) gives the host path and refusal it gives
// outside one.
TEST_F(PathResolver, InsideABatchEveryNameResolvesAsOutside) {
  WriteHostFile(folder.path / "Data/Maps/Desert.Map", "map");
  WriteHostFile(folder.path / "Data/Maps/twin.txt", "lower");
  WriteHostFile(folder.path / "Data/Maps/TWIN.TXT", "upper");
  WriteHostFile(folder.path / "top.txt", "top");
  WriteHostFile(folder.path / "data/idc/gamesel/tgas/EXBUTT.TGA", "button");
  const char* names[] = {"data\\maps\\desert.map", "DATA/MAPS/DESERT.MAP", "data\\\\maps\\.\\desert.map",
                         "data\\maps\\desert.map  ", "data \\maps\\desert.map", "data\\maps\\Twin.txt",
                         "data\\maps\\TWIN.TXT", "data\\maps\\twin.txt", "data\\maps\\jungle.map",
                         "data\\mapz\\desert.map", "TOP.TXT", ".\\top.txt", "top.txt.", "data\\maps\\",
                         "data\\idc.\\gamesel \\tgas\\EXbUtt.tga . ", "data\\maps\\...", "data\\maps\\..",
                         "data\\..\\..\\x", "c:\\data\\maps\\desert.map", "\\data\\maps\\desert.map", "", "."};
  std::vector<std::pair<bool, std::string>> outside;
  for (const char* name : names) {
    std::string host;
    bool ok = OsResolvePath(name, &host);
    outside.emplace_back(ok, host);
  }
  OsFileBatch batch;
  for (int32_t round = 0; round < 2; ++round)
    for (size_t i = 0; i < std::size(names); ++i) {
      std::string host;
      bool ok = OsResolvePath(names[i], &host);
      EXPECT_EQ(ok, outside[i].first) << names[i] << " round " << round;
      EXPECT_EQ(host, outside[i].second) << names[i] << " round " << round;
    }
}

// Inside a batch a name the listing lacks is missing without asking the
// system (a file made behind the batch's back stays unseen until it ends);
// sizes come from the file system alike, and a folder is neither opened nor sized.
TEST_F(PathResolver, InsideABatchMissingNamesAreNotOpenedAndSizesMatchTheFiles) {
  WriteHostFile(folder.path / "Data/Art/Tank.tga", "0123456789");
  WriteHostFile(folder.path / "Data/Art/Empty.tga", "");
  std::vector<std::string> opened;
  static std::vector<std::string>* sink;
  sink = &opened;
  OsSetOpenObserver([](const char* host) { sink->push_back(host); });
  {
    OsFileBatch batch;
    EXPECT_EQ(OsFileSize("data\\art\\tank.tga"), 10);
    EXPECT_EQ(OsFileSize("DATA\\ART\\EMPTY.TGA"), 0);
    EXPECT_EQ(OsFileSize("data\\art\\tank.tgc"), -1);
    EXPECT_EQ(OsFileSize("data\\art"), -1) << "a folder has no size";
    errno = 0;
    EXPECT_EQ(OsOpenFile("data\\art", "rb"), nullptr);
    EXPECT_EQ(errno, EISDIR);
    WriteHostFile(folder.path / "Data/Art/Late.tga", "late");
    errno = 0;
    EXPECT_EQ(OsOpenFile("data\\art\\late.tga", "rb"), nullptr) << "the listing is trusted";
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(OsFileSize("data\\nowhere\\x.tga"), -1);
  }
  OsSetOpenObserver(nullptr);
  EXPECT_EQ(opened.size(), 2u) << "only the two files sized were opened";
  EXPECT_EQ(Read("data\\art\\late.tga"), "late") << "after the batch the system is asked again";
  EXPECT_EQ(OsFileSize("data\\art\\late.tga"), 4);
  EXPECT_EQ(OsFileSize("data\\art\\none.tga"), -1);
}

// A file read whole twice in a batch is read from the system once; a file the
// program writes during the batch is read afresh; a limit smaller than the
// file gives its size and no bytes. Both whole-file readers (into a vector,
// into memory the caller places) answer alike.
TEST_F(PathResolver, InsideABatchWholeFilesAreReadOnceUntilWritten) {
  WriteHostFile(folder.path / "Data/Art/Border.tga", "border");
  WriteHostFile(folder.path / "Data/Art/Empty.tga", "");
  std::vector<std::string> opened;
  static std::vector<std::string>* sink;
  sink = &opened;
  OsSetOpenObserver([](const char* host) { sink->push_back(host); });
  std::vector<uint8_t> bytes;
  auto text = [&bytes] { return std::string(bytes.begin(), bytes.end()); };
  // The placed reader's size and bytes ("<none>" when nothing was placed).
  static std::vector<uint8_t> room;
  auto into = [](const char* path, uint64_t limit) {
    uint8_t* placed = nullptr;
    bool complete = false;
    auto place = [](uint64_t n, void*) {
      room.assign(n, 0);
      return room.data();
    };
    int64_t size = OsReadWholeFileInto(path, limit, place, nullptr, &placed, &complete);
    std::string got = placed && complete ? std::string(room.begin(), room.end()) : "<none>";
    return std::to_string(size) + " " + got;
  };
  {
    OsFileBatch batch;
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(OsFileSize("data\\art\\BORDER.TGA"), 6);
      EXPECT_EQ(OsReadWholeFile("data\\art\\border.tga", 100, &bytes), 6);
      EXPECT_EQ(text(), "border");
      EXPECT_EQ(into("data\\art\\border.tga", 100), "6 border");
    }
    EXPECT_EQ(OsReadWholeFile("data\\art\\border.tga", 5, &bytes), 6);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(into("data\\art\\border.tga", 5), "6 <none>");
    EXPECT_EQ(opened.size(), 1u) << "the size look-up reads the file; the reads take the kept bytes";
    ASSERT_TRUE(Write("data\\art\\border.tga", "rewritten"));
    EXPECT_EQ(into("data\\art\\border.tga", 100), "9 rewritten");
    EXPECT_EQ(OsReadWholeFile("data\\art\\border.tga", 100, &bytes), 9);
    EXPECT_EQ(text(), "rewritten");
    EXPECT_EQ(OsReadWholeFile("data\\art\\none.tga", 100, &bytes), -1);
    EXPECT_EQ(OsReadWholeFile("data\\art", 100, &bytes), -1);
    EXPECT_EQ(into("data\\art\\none.tga", 100), "-1 <none>");
    EXPECT_EQ(into("data\\art", 100), "-1 <none>");
    EXPECT_EQ(into("data\\art\\empty.tga", 100), "0 <none>");
  }
  OsSetOpenObserver(nullptr);
  WriteHostFile(folder.path / "Data/Art/Border.tga", "behind");
  EXPECT_EQ(into("data\\art\\border.tga", 100), "6 behind") << "outside a batch nothing is kept";
  EXPECT_EQ(OsReadWholeFile("data\\art\\border.tga", 100, &bytes), 6);
  EXPECT_EQ(text(), "behind") << "outside a batch nothing is kept";
}

// The kept bytes of a batch's files lie side by side in room that is used
// again by the next batch: every file read in a batch, up to the largest kept
// size, must still give its own bytes when all have been read, and a file
// changed between batches must give its new ones.
TEST_F(PathResolver, InsideABatchEveryKeptFileKeepsItsOwnBytes) {
  const uint64_t sizes[] = {1u << 20, (1u << 20) - 3, 600000, 600001, 17, 0, (1u << 20) + 1, 3000000, 5};
  constexpr int32_t kFiles = sizeof sizes / sizeof sizes[0];
  auto name = [](int32_t i) { return "data\\kept\\file" + std::to_string(i) + ".bin"; };
  auto contents = [&sizes](int32_t i, int32_t round) {
    std::string bytes(sizes[i], 0);
    for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>(k * 7 + i * 31 + round * 101 + k / 251);
    return bytes;
  };
  for (int32_t round = 0; round < 2; ++round) {
    for (int32_t i = 0; i < kFiles; ++i)
      WriteHostFile(folder.path / "data/kept" / ("file" + std::to_string(i) + ".bin"), contents(i, round));
    OsFileBatch batch;
    for (int32_t i = 0; i < kFiles; ++i) EXPECT_EQ(OsFileSize(name(i).c_str()), static_cast<int64_t>(sizes[i])) << i;
    for (int32_t i = 0; i < kFiles; ++i) {
      uint64_t size = 0;
      const uint8_t* kept = OsKeptWholeFile(name(i).c_str(), &size);
      if (sizes[i] == 0 || sizes[i] > (1u << 20)) {
        EXPECT_EQ(kept, nullptr) << "file " << i << ": empty or too big to keep";
        continue;
      }
      ASSERT_NE(kept, nullptr) << "file " << i;
      ASSERT_EQ(size, sizes[i]) << "file " << i;
      EXPECT_TRUE(std::string(reinterpret_cast<const char*>(kept), size) == contents(i, round))
          << "file " << i << " round " << round;
    }
    std::vector<uint8_t> bytes;
    for (int32_t i = kFiles - 1; i >= 0; --i) {
      EXPECT_EQ(OsReadWholeFile(name(i).c_str(), 1u << 22, &bytes), static_cast<int64_t>(sizes[i])) << i;
      EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == contents(i, round)) << "file " << i << " round " << round;
    }
  }
}

TEST_F(PathResolver, RefusesPathsThatLeaveTheirFolder) {
  WriteHostFile(folder.path / "data/x.txt", "x");
  const char* refused[] = {"..\\x.txt",          "data\\..\\..\\x.txt", "data/../data/x.txt", "\\etc\\passwd",
                           "/etc/passwd",        "C:\\data\\x.txt",    "c:data\\x.txt",      "",
                           "data\\maps\\..\\..\\..\\x"};
  std::string host;
  for (const char* path : refused) {
    EXPECT_FALSE(OsResolvePath(path, &host)) << path;
    EXPECT_EQ(OsOpenFile(path, "rb"), nullptr) << path;
    EXPECT_EQ(OsOpenFile(path, "wb"), nullptr) << path;
  }
  EXPECT_EQ(Read("data\\x.txt"), "x");
}

TEST_F(PathResolver, ARegisteredRootLetsAbsolutePathsBelowItPass) {
  TempFolder elsewhere;
  WriteHostFile(elsewhere.path / "Data/MAPS/X.MAP", "far");
  std::string root = elsewhere.str() + "/data\\";
  OsSetPathRoot(OS_ROOT_DATA, root.c_str());  // mixed separators, as -R makes them
  EXPECT_EQ(Read((root + "MAPS\\X.MAP").c_str()), "far");
  EXPECT_EQ(Read((root + "..\\data\\MAPS\\X.MAP").c_str()), "<missing>");  // may not climb out
  OsSetPathRoot(OS_ROOT_DATA, nullptr);
  EXPECT_EQ(Read((root + "MAPS\\X.MAP").c_str()), "<missing>");
}

TEST_F(PathResolver, ByteRangeStreamsStayInsideTheirRange) {
  WriteHostFile(folder.path / "pack.bin", "0123456789");
  FILE* f = OsOpenByteRange("PACK.BIN", 3, 4);
  ASSERT_NE(f, nullptr);
  char buffer[16] = {};
  EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, f), 4u);
  EXPECT_STREQ(buffer, "3456");
  EXPECT_EQ(std::fseek(f, 1, SEEK_SET), 0);
  EXPECT_EQ(std::fgetc(f), '4');
  EXPECT_EQ(std::fseek(f, -1, SEEK_END), 0);
  EXPECT_EQ(std::ftell(f), 3);
  EXPECT_EQ(std::fgetc(f), '6');
  EXPECT_EQ(std::fgetc(f), EOF);
  EXPECT_NE(std::fseek(f, -5, SEEK_CUR), 0);
  EXPECT_EQ(std::fputc('x', f), EOF);  // read-only
  std::fclose(f);
  EXPECT_EQ(OsOpenByteRange("missing.bin", 0, 1), nullptr);
}

TEST_F(PathResolver, ClosingEveryStreamAtExitClosesRangesOnce) {
  WriteHostFile(folder.path / "pack.bin", "0123456789");
  EXPECT_EXIT(
      {
        OsOpenByteRange("pack.bin", 2, 2);
        OsOpenFile("pack.bin", "rb");
        OsCloseAllStreams();
        OsExitProcess(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(PathResolver, RenamesMakesFoldersAndLists) {
  ASSERT_TRUE(OsMakeFolders("Save\\Slots"));
  ASSERT_TRUE(Write("save\\slots\\a.tmp", "a"));
  ASSERT_TRUE(OsRenameFile("SAVE\\SLOTS\\A.TMP", "save\\slots\\a.sav"));
  std::vector<std::string> names;
  ASSERT_TRUE(OsListFolder("SAVE\\slots", &names));
  EXPECT_EQ(names, std::vector<std::string>{"a.sav"});
  EXPECT_FALSE(OsListFolder("save\\none", &names));
  EXPECT_FALSE(OsMakeFolders("..\\outside"));
}

}  // namespace
