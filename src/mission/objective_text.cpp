// The OBJECTIVETEXT block of a trigger file: the objective lines of the pause
// screen, wrapped for its 60 columns.
#include <cstring>

#include "mission/keyword_file.h"
#include "mission/trigger_file_internal.h"
#include "mission/trigger_records.h"

namespace {

constexpr int32_t OBJECTIVE_WRAP_WIDTH = 60;
constexpr int32_t OBJECTIVE_WRAP_INDENT = 4;

// One byte of size is held back for the terminating zero. Characters beyond that are dropped, so a
// long text is cut short and never runs past out.
struct TextOut {
  char* out;
  int32_t size;
  int32_t used = 0;
  void Put(char c) {
    if (used < size - 1) out[used++] = c;
  }
};

}  // namespace

void WrapObjectiveText(const char* text, int32_t width, int32_t indent, char* out, int32_t size) {
  if (size <= 0) return;
  TextOut o{out, size};
  int32_t col = 0;
  bool lineStart = true;
  auto breakLine = [&] {
    o.Put('\n');
    for (int32_t k = 0; k < indent; ++k) o.Put(' ');
    col = indent;
    lineStart = true;
  };
  const char* p = text;
  while (*p) {
    if (*p == '\n') {
      breakLine();
      ++p;
      continue;
    }
    if (*p == ' ') {
      ++p;
      continue;
    }
    int32_t len = 0;
    while (p[len] && p[len] != ' ' && p[len] != '\n') ++len;
    // The 1 is the blank before the word: from column 55 a 4-letter word ends at 60 and stays,
    // while a 5-letter word would reach 61 and moves down. The first word of a line is not moved,
    // so one longer than the width runs over it.
    if (!lineStart && col + 1 + len > width) breakLine();
    if (!lineStart) {
      o.Put(' ');
      ++col;
    }
    for (int32_t k = 0; k < len; ++k) o.Put(p[k]);
    col += len;
    lineStart = false;
    p += len;
  }
  out[o.used] = 0;
}

void ReadObjectiveTextBlock(KeywordFile* kf) {
  // The block replaces the lines of an earlier block.
  gObjectiveLineCount = 0;
  char line[KEYWORD_LINE_SIZE];
  while (ReadKeywordLine(kf, line, sizeof line)) {
    if (std::strstr(line, "OBJECTIVETEXTEND")) return;
    if (IsKeywordComment(line)) continue;
    // The two characters \n of the file become a blank and a real line break in place, so the line
    // keeps its length.
    for (char* p = line; p[0] && p[1]; ++p)
      if (p[0] == '\\' && p[1] == 'n') {
        p[0] = ' ';
        p[1] = '\n';
      }
    // Lines past the limit are still read, so the block is consumed up to its end word.
    if (gObjectiveLineCount >= OBJECTIVE_LINE_LIMIT) continue;
    WrapObjectiveText(line, OBJECTIVE_WRAP_WIDTH, OBJECTIVE_WRAP_INDENT, gObjectiveLines[gObjectiveLineCount],
                      OBJECTIVE_LINE_SIZE);
    ++gObjectiveLineCount;
  }
}
