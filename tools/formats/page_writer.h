// Writer of page scripts (.swt / .dkt): the lines of a page as the page
// engine reads them, one row per keyword with its values, naming lines,
// text blocks and text links. Lines end in CR LF.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PageScriptSpec {
  std::vector<std::string> lines;
};

// "; text".
void AddPageComment(PageScriptSpec* page, const std::string& text);
// "KEYWORD v1 v2 ...".
void AddPageRow(PageScriptSpec* page, const std::string& keyword, const std::vector<std::string>& values = {});
// "!name": names the next element (and is a jump label).
void AddPageName(PageScriptSpec* page, const std::string& name);
// TEXTSTART, the lines, "TEXTEND name x y".
void AddPageText(PageScriptSpec* page, const std::string& name, int32_t x, int32_t y,
                 const std::vector<std::string>& lines);
// A raw line, for tests of what the reader refuses.
void AddPageLine(PageScriptSpec* page, const std::string& line);

// Text escapes: a text link to target showing visible (named when name is
// given), a font switch, a line break.
std::string PageTextLink(const std::string& target, const std::string& visible, const std::string& name = "");
std::string PageFontEscape(int32_t slot, int32_t r, int32_t g, int32_t b);
inline std::string PageLineBreak() { return "\\n"; }

std::vector<uint8_t> MakePageScript(const PageScriptSpec& page);
bool WritePageScript(const std::string& path, const PageScriptSpec& page, std::string* error);
