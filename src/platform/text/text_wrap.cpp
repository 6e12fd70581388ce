#include "text_wrap.h"

#include "platform/memory.h"

namespace {

constexpr char LINE_FEED = '\n';

// The last blank or control byte at or before p (down to 0), or -1. Only such
// a byte becomes a line feed, so a first word longer than the line keeps its
// first letter.
int32_t FindBreak(const char* text, int32_t p) {
  for (int32_t q = p; q >= 0; --q)
    if (static_cast<uint8_t>(text[q]) <= ' ') return q;
  return -1;
}

void BreakLines(char* text, int32_t n, int32_t width, bool reflow) {
  int32_t p = 0, c = 0;
  while (p < n) {
    if (c < width) {
      uint8_t ch = static_cast<uint8_t>(text[p]);
      if (ch == '~') {
        p += 4;  // the escape and its four characters are one column
      } else if (ch >= 123) {
        text[p] = ' ';
      } else if (ch == LINE_FEED) {
        if (reflow)
          text[p] = ' ';
        else
          c = 0;
      }
      c += 1;
      p += 1;
      continue;
    }
    int32_t q = FindBreak(text, p < n ? p : n - 1);
    c = 0;
    if (q < 0) continue;  // no blank on the line: the word stays whole
    text[q] = LINE_FEED;
    if (p - q < width) p = q + 1;
  }
}

int32_t CountLineFeeds(const char* text, int32_t n) {
  int32_t count = 0;
  for (int32_t i = 0; i < n; ++i) count += text[i] == LINE_FEED;
  return count;
}

// The block is sized by every line feed of the text, those it held before
// included, since each gets the indent.
char* CopyWithIndent(const char* text, int32_t n, int32_t indent) {
  if (indent < 0) indent = 0;
  int64_t size = static_cast<int64_t>(n) + static_cast<int64_t>(indent) * CountLineFeeds(text, n) + 2;
  char* out = static_cast<char*>(AllocateMemory(static_cast<uint32_t>(size)));
  int32_t o = 0;
  for (int32_t i = 0; i < n; ++i) {
    char ch = text[i];
    out[o++] = ch;
    if (ch == LINE_FEED) {
      for (int32_t k = 0; k < indent; ++k) {
        out[o++] = ' ';
        if (i + 1 < n && text[i + 1] == ' ') ++i;
      }
      while (i + 1 < n && text[i + 1] == ' ') ++i;
    } else if (ch == ' ') {
      while (i + 1 < n && text[i + 1] == ' ') ++i;
    }
  }
  out[o] = 0;
  return out;
}

char* Wrap(char* text, int32_t length, int32_t width, int32_t indent, bool reflow) {
  if (length < 0) length = 0;
  if (width > 0) BreakLines(text, length, width, reflow);
  return CopyWithIndent(text, length, indent);
}

}  // namespace

char* WrapTextInPlace(char* text, int32_t length, int32_t width, int32_t indent) {
  return Wrap(text, length, width, indent, false);
}

char* WrapTextReflow(char* text, int32_t length, int32_t width, int32_t indent) {
  return Wrap(text, length, width, indent, true);
}
