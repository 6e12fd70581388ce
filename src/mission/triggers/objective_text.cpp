// The OBJECTIVETEXT block of a trigger file: the objective lines of the pause
// screen, wrapped for its 60 columns.
#include <cstring>

#include "mission/keyword_file.h"
#include "trigger_file_internal.h"
#include "trigger_records.h"
#include "platform/memory.h"
#include "platform/text/text_wrap.h"

namespace {

constexpr int32_t OBJECTIVE_WRAP_WIDTH = 60;
// Every line of an objective after its first is indented.
constexpr int32_t OBJECTIVE_WRAP_INDENT = 4;

// Wraps the line in place and keeps the wrapped copy, cut to the store's size.
void AppendObjectiveLine(char* line) {
  char* wrapped = WrapTextInPlace(line, static_cast<int32_t>(std::strlen(line)), OBJECTIVE_WRAP_WIDTH,
                                  OBJECTIVE_WRAP_INDENT);
  char* out = gObjectiveLines[gObjectiveLineCount];
  size_t n = wrapped != nullptr ? strnlen(wrapped, OBJECTIVE_LINE_SIZE - 1) : 0;
  if (n > 0) std::memcpy(out, wrapped, n);
  out[n] = 0;
  FreeMemory(wrapped);
  ++gObjectiveLineCount;
}

}  // namespace

void ReadObjectiveTextBlock(KeywordFile* kf) {
  // The block replaces the lines of an earlier block.
  gObjectiveLineCount = 0;
  char line[KEYWORD_LINE_SIZE];
  while (ReadKeywordLine(kf, line, sizeof line)) {
    if (std::strstr(line, "OBJECTIVETEXTEND")) return;
    if (IsKeywordComment(line)) continue;
    for (char* p = line; p[0] && p[1]; ++p)
      if (p[0] == '\\' && p[1] == 'n') {
        p[0] = ' ';
        p[1] = '\n';
      }
    if (gObjectiveLineCount >= OBJECTIVE_LINE_LIMIT) continue;
    AppendObjectiveLine(line);
  }
}
