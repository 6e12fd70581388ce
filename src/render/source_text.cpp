/*
 * Parses numbers and names from single text lines and folds finite texture coordinates into 0..1.
 * The list readers skip the line's first word, then stop at n values or at the first text that is
 * no number; they return how many slots of out they filled and leave the rest untouched.
 */
#include "render/source_text.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Past the first word and the blanks around it.
const char* AfterFirstWord(const char* line) {
  while (IsBlank(*line)) ++line;
  while (*line != 0 && !IsBlank(*line)) ++line;
  return line;
}

}  // namespace

bool ReadIntAt(const char* text, int32_t* out) {
  char* end = nullptr;
  errno = 0;
  // On overflow strtoll returns its own limit, so the clamp below still holds: 3000000000 gives
  // 2147483647.
  const long long value = std::strtoll(text, &end, 10);
  if (end == text) return false;
  *out = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
  return true;
}

int32_t ReadSourceInts(const char* line, int32_t* out, int32_t n) {
  const char* at = AfterFirstWord(line);
  int32_t read = 0;
  for (; read < n; ++read) {
    char* end = nullptr;
    const long long value = std::strtoll(at, &end, 10);
    // Only blanks may separate values: after "2,3" yields 2, the comma ends the list.
    if (end == at) break;
    out[read] = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
    at = end;
  }
  return read;
}

int32_t ReadSourceFloats(const char* line, float* out, int32_t n) {
  const char* at = AfterFirstWord(line);
  int32_t read = 0;
  for (; read < n; ++read) {
    char* end = nullptr;
    const float value = std::strtof(at, &end);
    if (end == at) break;
    out[read] = value;
    at = end;
  }
  return read;
}

float WrapUnitCoordinate(float u) {
  // 2.25 loses 2 and gives 0.25, but 2.0 loses only 1 and stays on the edge at 1.0.
  if (u > 1.0f) u -= std::ceil(u - 1.0f);
  else if (u < -1.0f) u += std::ceil(-1.0f - u);
  // A value too large for float steps lands just outside; it is put on the edge.
  if (u > 1.0f) u = 1.0f;
  if (u < -1.0f) u = -1.0f;
  if (u < 0.0f) u += 1.0f;
  return u;
}

float WrapAseCoordinate(float u) {
  // -2.25 gains 2, then 1 more below, giving 0.75.
  if (u <= -1.0f) u += std::floor(-u);  // as many additions as bring it above -1
  if (u <= -1.0f) u = 0.0f;            // beyond float steps
  if (u < 0.0f) u += 1.0f;
  if (u > 1.0f) u -= std::ceil(u - 1.0f);
  if (u > 1.0f || u < 0.0f) u = 1.0f;
  return u;
}

bool ReadQuotedName(const char* line, char* out, int32_t size) {
  if (size <= 0) return false;
  out[0] = 0;
  const char* open = std::strchr(line, '"');
  // An empty quoted pair counts as found, so the result is false without trying the unquoted text.
  const char* close = open != nullptr ? std::strchr(open + 1, '"') : nullptr;
  const char* from;
  size_t length;
  if (close != nullptr) {
    from = open + 1;
    length = static_cast<size_t>(close - from);
  } else {
    from = AfterFirstWord(line);
    while (IsBlank(*from)) ++from;
    length = std::strlen(from);
    while (length > 0 && IsBlank(from[length - 1])) --length;
  }
  // A long name is cut, not refused: size 8 keeps 7 characters plus the terminator.
  if (length > static_cast<size_t>(size - 1)) length = static_cast<size_t>(size - 1);
  std::memcpy(out, from, length);
  out[length] = 0;
  return length > 0;
}
