// Pages for the page-engine tests: written with the page writer into the
// scratch installation, read and run from there on the virtual clock.
#pragma once
#include <cstdlib>
#include <cstring>
#include <string>

#include "formats/image_writers.h"
#include "mission/keyword_file.h"
#include "os/os_clock.h"
#include "formats/page_writer.h"
#include "platform/text/fonts.h"
#include "platform/memory.h"
#include "shell/pages/page_script.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"
#include "shell_fixture.h"

namespace page_test {

class PageTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    setenv("DOVRAK_CLOCK", "virtual", 1);
    OsResetClockForTest();
    ShellTest::SetUp();
    SetDefaultSettings();
    std::memset(gSettings.score, 0, sizeof gSettings.score);
    LoadFontLookup();  // another test may have freed the lookup with all memory
    LoadFont(4, nullptr);
    LoadFont(6, nullptr);
    gPageFontSlot = 4;
    gPageRunHook = nullptr;
    gPageRefusal[0] = 0;
    gPageRefusalCount = 0;
    gPageEscapeDisabled = 0;
    gPageBackground = PageBackground{0, 0, 255, 0};
    gTickerPosition = 0;
    ResetPage();
  }
  void TearDown() override {
    ClosePageFile();
    FreePage();
    FreeAllFonts();
    ShellTest::TearDown();
  }
  // An empty page state, as a run starts with.
  void ResetPage() {
    ClosePageFile();
    FreePage();
    CopyBounded(gPageFolder, "data\\idc\\", PAGE_PATH_SIZE);
    gJumpSearching = 0;
    gPageReload = 0;
    gLinksEnabled = 1;
  }
  void WritePage(const std::string& name, const PageScriptSpec& page) {
    WriteFile("data/idc/" + name, MakePageScript(page));
  }
  // Writes the page as data\idc\<name> and opens it for reading passes.
  void OpenPage(const PageScriptSpec& page, const std::string& name = "test.swt") {
    WritePage(name, page);
    std::string path = "data\\idc\\" + name;
    CopyBounded(gCurrentPagePath, path.c_str(), PAGE_PATH_SIZE);
    ASSERT_TRUE(OpenPageFile());
  }
  // A flat 16-bit picture under data\.
  void WriteImage(const std::string& relative, uint16_t w, uint16_t h, uint16_t colour) {
    WriteFile(relative, MakeTarga16(w, h, std::vector<uint16_t>(static_cast<size_t>(w) * h, colour), true));
  }
};

inline std::string N(int32_t v) { return std::to_string(v); }

}  // namespace page_test
