/*
 * Splits keyword text files into lines, first words and typed values, working only on the caller's
 * buffers. ReadKeywordStatement pulls lines through ReadKeywordLine until one is neither a comment
 * nor blank, and FindKeyword turns its first word into an id. Values are then read through a
 * KeywordValues cursor, which advances only on success and latches failed on the first miss, so
 * later reads leave their targets at the preset defaults.
 */
#include "mission/keyword_file.h"

#include <cstdlib>
#include <cstring>

#include "platform/files/files.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipBlanks(const char* p) {
  while (*p && IsBlank(*p)) ++p;
  return p;
}

// Reads an optional sign and digits at p; false when no digit follows.
bool ParseInt(const char** pp, int32_t* value) {
  const char* p = *pp;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (!IsDigit(*p)) return false;
  int64_t n = 0;
  // Adding stops once n passes 2^31, so n cannot overflow 64 bits, yet the remaining digits are
  // still consumed. 99999999999 stops at 9999999999 and is then held to 2147483647.
  for (; IsDigit(*p); ++p)
    if (n <= INT64_C(0x80000000)) n = n * 10 + (*p - '0');
  // The sign goes on before the limits, so -2147483648 survives instead of being cut to
  // -2147483647.
  if (negative) n = -n;
  if (n > INT32_MAX) n = INT32_MAX;
  if (n < INT32_MIN) n = INT32_MIN;
  *value = static_cast<int32_t>(n);
  *pp = p;
  return true;
}

// The extent of a decimal float at p: sign, digits, fraction, exponent.
const char* FloatEnd(const char* p) {
  const char* q = p;
  if (*q == '+' || *q == '-') ++q;
  const char* digits = q;
  while (IsDigit(*q)) ++q;
  if (*q == '.') {
    ++q;
    while (IsDigit(*q)) ++q;
  }
  // A bare sign or a lone point is no number, and returning p itself reports that; "5." and ".5"
  // both pass.
  if (q == digits || (q == digits + 1 && *digits == '.')) return p;
  if (*q == 'e' || *q == 'E') {
    const char* e = q + 1;
    if (*e == '+' || *e == '-') ++e;
    // The exponent counts only when a digit follows: "2e" ends before the e, which stays for the
    // next read.
    if (IsDigit(*e)) {
      while (IsDigit(*e)) ++e;
      q = e;
    }
  }
  return q;
}

}  // namespace

bool OpenKeywordFile(KeywordFile* kf, const char* path) {
  kf->file = OpenDataFile(path, "r");
  kf->lineNumber = 0;
  return kf->file != nullptr;
}

bool ReadKeywordLine(KeywordFile* kf, char* line, int32_t size) {
  if (!kf->file || size < 2) return false;
  if (!ReadTextLine(line, size, kf->file)) return false;
  ++kf->lineNumber;
  size_t n = std::strlen(line);
  bool complete = n > 0 && line[n - 1] == '\n';
  // An overlong line: its remainder is skipped up to the line end.
  if (!complete && n == static_cast<size_t>(size - 1)) {
    char rest[256];
    // A line of exactly size - 1 characters leaves just its line break behind; without this loop
    // that would come back as an empty line.
    while (ReadTextLine(rest, sizeof rest, kf->file)) {
      size_t r = std::strlen(rest);
      if (r > 0 && rest[r - 1] == '\n') break;
    }
  }
  // Must follow the completeness test above, which looks for the line break.
  DropLineEnd(line);
  return true;
}

void CloseKeywordFile(KeywordFile* kf) {
  if (kf->file) CloseDataFile(kf->file);
  // Makes a second close harmless and later reads return false.
  kf->file = nullptr;
}

bool ReadKeywordStatement(KeywordFile* kf, char* line, int32_t size, char* word, int32_t wordSize) {
  while (ReadKeywordLine(kf, line, size))
    if (!IsKeywordComment(line) && ReadFirstWord(line, word, wordSize) > 0) return true;
  return false;
}

void DropLineEnd(char* line) {
  size_t n = std::strlen(line);
  if (n > 0 && line[n - 1] == '\n') line[--n] = 0;
  if (n > 0 && line[n - 1] == '\r') line[--n] = 0;
}

bool IsKeywordComment(const char* line) {
  // Unsigned, so bytes of 128 and up do not count as below 32. A line indented with a tab is a
  // comment; one indented with spaces is not, even if a ';' follows them.
  unsigned char c = static_cast<unsigned char>(line[0]);
  return c == ';' || c == '/' || c < 32;
}

bool KeywordMatches(const char* word, const char* keyword, KeywordMatch match) {
  if (match == KEYWORD_EXACT) return std::strcmp(word, keyword) == 0;
  return std::strstr(word, keyword) != nullptr;
}

int32_t FindKeyword(const char* word, const KeywordEntry* table, int32_t count, int32_t notFound) {
  // A keyword can only match when its first byte is in the word (or, for an
  // exact match, is the word's first byte), and, for a keyword of two bytes
  // or more searched in the word, when its first two bytes stand side by
  // side there: most entries of a long table are passed over on that alone,
  // without a search through the word. Pairs are kept as bits of a small hash.
  uint64_t present[4] = {0, 0, 0, 0};
  uint64_t pairs[16] = {};
  // Two pairs may share a bit, which only costs a needless search, since KeywordMatches still
  // decides. For "AB", 65 * 31 + 66 = 2081, masked to 33: word 0, bit 33.
  auto pairBit = [](unsigned char a, unsigned char b) { return (uint32_t{a} * 31u + b) & 1023u; };
  for (const char* c = word; *c; ++c) {
    const auto b = static_cast<unsigned char>(*c);
    present[b >> 6] |= uint64_t{1} << (b & 63);
    if (c[1]) {
      const uint32_t h = pairBit(b, static_cast<unsigned char>(c[1]));
      pairs[h >> 6] |= uint64_t{1} << (h & 63);
    }
  }
  for (int32_t i = 0; i < count; ++i) {
    const char* keyword = table[i].keyword;
    const auto first = static_cast<unsigned char>(keyword[0]);
    // An empty keyword has no first byte to test and goes straight to KeywordMatches; as a
    // substring it matches every word.
    if (first != 0) {
      if (table[i].match == KEYWORD_EXACT) {
        if (static_cast<unsigned char>(word[0]) != first) continue;
      } else if (keyword[1] != 0) {
        const uint32_t h = pairBit(first, static_cast<unsigned char>(keyword[1]));
        if ((pairs[h >> 6] >> (h & 63) & 1) == 0) continue;
      } else if ((present[first >> 6] >> (first & 63) & 1) == 0) {
        continue;
      }
    }
    if (KeywordMatches(word, keyword, table[i].match)) return table[i].id;
  }
  return notFound;
}

KeywordValues ValuesFrom(const char* text) {
  KeywordValues v;
  // Later reads follow p without a null test, so null text becomes an empty line.
  v.p = text ? text : "";
  return v;
}

KeywordValues ValuesAfterKeyword(const char* line) {
  KeywordValues v = ValuesFrom(line);
  const char* p = SkipBlanks(v.p);
  while (*p && !IsBlank(*p)) ++p;
  v.p = p;
  return v;
}

bool ReadValueWord(KeywordValues* v, char* out, int32_t size) {
  if (v->failed) return false;
  const char* p = SkipBlanks(v->p);
  if (!*p) {
    v->failed = true;
    return false;
  }
  int32_t n = 0;
  // The cursor passes the whole word even when out is full, so the next read does not start inside
  // it.
  for (; *p && !IsBlank(*p); ++p)
    if (n < size - 1) out[n++] = *p;
  if (size > 0) out[n] = 0;
  v->p = p;
  return true;
}

bool ReadValueInt(KeywordValues* v, int32_t* value) {
  if (v->failed) return false;
  const char* p = SkipBlanks(v->p);
  if (!ParseInt(&p, value)) {
    v->failed = true;
    return false;
  }
  // No blank is needed after the number: "12abc" gives 12 and leaves "abc" for the next read.
  v->p = p;
  return true;
}

bool ReadValueFloat(KeywordValues* v, float* value) {
  if (v->failed) return false;
  const char* p = SkipBlanks(v->p);
  // The extent is found first because strtof alone would also accept hex, "inf" and "nan"; here
  // "0x10" reads as 0 and leaves "x10".
  const char* end = FloatEnd(p);
  if (end == p) {
    v->failed = true;
    return false;
  }
  char number[64];
  size_t n = static_cast<size_t>(end - p);
  // Only the first 63 characters are converted, but the cursor still moves past the whole number.
  if (n >= sizeof number) n = sizeof number - 1;
  std::memcpy(number, p, n);
  number[n] = 0;
  *value = std::strtof(number, nullptr);
  v->p = end;
  return true;
}

int32_t ReadFirstWord(const char* line, char* out, int32_t size) {
  if (size < 1) return 0;
  out[0] = 0;
  KeywordValues v = ValuesFrom(line);
  if (!ReadValueWord(&v, out, size)) return 0;
  return static_cast<int32_t>(std::strlen(out));
}

int32_t LeadingNumber(const char* word) {
  const char* p = SkipBlanks(word ? word : "");
  int32_t value = 0;
  if (!ParseInt(&p, &value)) return 0;
  return value;
}

bool CopyQuotedText(const char* line, int32_t searchLimit, char* out, int32_t size,
                    const char** after) {
  if (size > 0) out[0] = 0;
  const char* p = line;
  int32_t i = 0;
  while (i < searchLimit && p[i] && p[i] != '"') ++i;
  // The limit is tested first, so the byte at searchLimit is not read.
  if (i >= searchLimit || p[i] != '"') {
    if (after) *after = line + std::strlen(line);
    return false;
  }
  p += i + 1;
  int32_t n = 0;
  while (*p && *p != '"') {
    char c = *p++;
    // Two backslashes followed by n give a backslash and an n, not a line break. A backslash does
    // not protect a quote, which still ends the text.
    if (c == '\\' && *p == 'n') {
      c = '\n';
      ++p;
    } else if (c == '\\' && *p == '\\') {
      ++p;
    }
    // Characters that no longer fit are dropped while the scan goes on, so *after still lands past
    // the closing quote.
    if (n < size - 1) out[n++] = c;
  }
  if (size > 0) out[n] = 0;
  if (*p == '"') ++p;
  if (after) *after = p;
  return true;
}

void CopyBounded(char* out, const char* text, int32_t size) {
  if (size < 1) return;
  int32_t n = 0;
  if (text)
    for (; n < size - 1 && text[n]; ++n) out[n] = text[n];
  out[n] = 0;
}
