/*
 * Builds a page script line by line: the Add functions append to the page's list in call order,
 * and MakePageScript joins that list into bytes for WritePageScript to store. Values go in as
 * given, so callers must pass text that already suits the format.
 */
#include "page_writer.h"

#include "image_writers.h"

void AddPageComment(PageScriptSpec* page, const std::string& text) { page->lines.push_back("; " + text); }

void AddPageRow(PageScriptSpec* page, const std::string& keyword, const std::vector<std::string>& values) {
  std::string line = keyword;
  for (const std::string& v : values) line += " " + v;
  page->lines.push_back(line);
}

void AddPageName(PageScriptSpec* page, const std::string& name) { page->lines.push_back("!" + name); }

void AddPageText(PageScriptSpec* page, const std::string& name, int32_t x, int32_t y,
                 const std::vector<std::string>& lines) {
  page->lines.push_back("TEXTSTART");
  for (const std::string& l : lines) page->lines.push_back(l);
  page->lines.push_back("TEXTEND " + name + " " + std::to_string(x) + " " + std::to_string(y));
}

void AddPageLine(PageScriptSpec* page, const std::string& line) { page->lines.push_back(line); }

// With target map, visible Go and name m1 the result is \!m1!\l"map"Go\l; without a name it starts
// at \l.
std::string PageTextLink(const std::string& target, const std::string& visible, const std::string& name) {
  std::string s;
  if (!name.empty()) s += "\\!" + name + "!";
  return s + "\\l\"" + target + "\"" + visible + "\\l";
}

std::string PageFontEscape(int32_t slot, int32_t r, int32_t g, int32_t b) {
  return "\\f" + std::to_string(slot) + "," + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
}

std::vector<uint8_t> MakePageScript(const PageScriptSpec& page) {
  std::vector<uint8_t> out;
  // The last line gets its CR LF too, and a page without lines gives no bytes.
  for (const std::string& l : page.lines) {
    out.insert(out.end(), l.begin(), l.end());
    out.push_back('\r');
    out.push_back('\n');
  }
  return out;
}

bool WritePageScript(const std::string& path, const PageScriptSpec& page, std::string* error) {
  return WriteFileBytes(path, MakePageScript(page), error);
}
