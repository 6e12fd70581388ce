/*
 * Fills the fonts folder with the start-up sheets still missing from a fixed table of names and
 * scales, stopping at the first write that fails.
 */
#include "shell_font_sheets.h"

#include <filesystem>

#include "formats/font_writers.h"
#include "formats/image_writers.h"

namespace {

struct SheetName {
  const char* name;
  int32_t scale;
};
const SheetName kSheets[] = {
    {"font10", 1}, {"font2", 1},  {"fontk8", 1},  {"fontk8i", 1}, {"fontk16", 2},
    {"fontk16i", 2}, {"fontk32", 4}, {"stats", 1}, {"fontk20", 2}, {"font12", 1},
};

}  // namespace

bool WriteShellFontSheets(const std::string& root, std::string* error) {
  for (const SheetName& s : kSheets) {
    std::string path = root + "/data/fonts/" + s.name + ".tga";
    // A sheet already there is kept whatever it holds, so changed glyphs reach it only after it is
    // deleted.
    if (std::filesystem::exists(path)) continue;
    // The two menu fonts keep their capitals within the ticker's picture.
    const std::string name = s.name;
    FontSheet sheet = name == "fontk16" || name == "fontk16i" ? MakeMenuFontSheet(0x7FFF)
                                                              : MakeBuiltinFontSheet(s.scale, 0x7FFF);
    if (!WriteFileBytes(path, MakeFontSheetTarga(sheet), error)) return false;
  }
  return true;
}
