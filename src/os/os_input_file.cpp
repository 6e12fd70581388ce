/*
 * Reads a text script of timed input events and hands them out as message pumps pass.
 * LoadInputFile sends its lines through ParseInputLine and appends each result to one of two
 * lists, yes/no answers in one and all other events in the other, each with its own read position.
 * TakeInputFileEvent and TakeInputFileAnswer compare the frame at that position with the caller's
 * pump count and step past the entry once it is due. A load discards what an earlier one left, and
 * a failed load leaves both lists empty.
 */
#include "os/os_input_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Frames never decrease along this list, so looking at the entry at gNext is enough to know
// whether anything is due.
std::vector<InputFileEvent> gEvents;
size_t gNext = 0;
// The answers of headless yes/no boxes, taken in order by the boxes shown.
std::vector<InputFileEvent> gAnswers;
size_t gNextAnswer = 0;
// Set only after a whole file was read without an error; a file with nothing but comments still
// counts as loaded.
bool gLoaded = false;

// argumentCount is the number of words after the event name. It is checked before ReadArguments
// runs, which then indexes its words without a test of its own.
struct EventName {
  const char* name;
  int32_t type;
  int32_t argumentCount;
};

// The longest entry, build with 4 values, plus the frame and the name makes the six words that
// ParseInputLine has room for.
const EventName kEventNames[] = {
    {"key-down", OS_EVENT_KEY_DOWN, 1}, {"key-up", OS_EVENT_KEY_UP, 1},
    {"move", OS_EVENT_MOUSE_MOVE, 2},   {"button-down", OS_EVENT_BUTTON_DOWN, 1},
    {"button-up", OS_EVENT_BUTTON_UP, 1}, {"wheel", OS_EVENT_WHEEL, 1},
    {"char", OS_EVENT_CHAR, 1},         {"close", OS_EVENT_CLOSE, 0},
    {"order", OS_EVENT_ORDER, 3},       {"attack", OS_EVENT_ATTACK, 2},
    {"build", OS_EVENT_BUILD, 4},       {"save", OS_EVENT_SAVE_GAME, 1},
    {"load", OS_EVENT_LOAD_GAME, 1},    {"answer", OS_EVENT_ANSWER, 1},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Splits line into at most max words; returns the count, or max + 1 when there are more.
int32_t SplitWords(char* line, char** words, int32_t max) {
  int32_t n = 0;
  char* p = line;
  while (*p) {
    while (IsBlank(*p)) *p++ = 0;
    // Trailing blanks end here; without this test they would add an empty word.
    if (!*p) break;
    // Tested before the store, so words[max] is never written.
    if (n == max) return max + 1;
    words[n++] = p;
    while (*p && !IsBlank(*p)) ++p;
  }
  return n;
}

// A whole decimal number within [low, high].
bool ReadNumber(const char* word, int64_t low, int64_t high, int64_t* out) {
  char* end = nullptr;
  // strtoll sets errno only on failure, so an old ERANGE would otherwise reject a good number.
  errno = 0;
  long long v = std::strtoll(word, &end, 10);
  // end == word means no digits at all, and a nonzero *end means something follows them, as in
  // "12x".
  if (end == word || *end || errno == ERANGE || v < low || v > high) return false;
  *out = v;
  return true;
}

// The format must hold exactly one %s. The constant false lets a caller report and return in one
// statement.
bool Fail(char* error, int32_t size, const char* format, const char* word) {
  std::snprintf(error, static_cast<size_t>(size), format, word);
  return false;
}

// Fields that an event type doesn't use keep the zeros ParseInputLine gave them. Numbers are
// range-checked as 64-bit values first, so the casts to 32 bits lose nothing.
bool ReadArguments(int32_t type, char** args, OsEvent* e, char* error, int32_t size) {
  int64_t a = 0, b = 0;
  switch (type) {
    case OS_EVENT_KEY_DOWN:
    case OS_EVENT_KEY_UP:
      if (!ReadNumber(args[0], 1, 255, &a)) return Fail(error, size, "key code \"%s\" is not 1..255", args[0]);
      e->vk = static_cast<int32_t>(a);
      return true;
    case OS_EVENT_MOUSE_MOVE:
      if (!ReadNumber(args[0], -32768, 32767, &a) || !ReadNumber(args[1], -32768, 32767, &b))
        return Fail(error, size, "position \"%s ...\" is not two numbers in -32768..32767", args[0]);
      e->x = static_cast<int32_t>(a);
      e->y = static_cast<int32_t>(b);
      return true;
    case OS_EVENT_BUTTON_DOWN:
    case OS_EVENT_BUTTON_UP:
      if (std::strcmp(args[0], "left") == 0) e->button = OS_BUTTON_LEFT;
      else if (std::strcmp(args[0], "right") == 0) e->button = OS_BUTTON_RIGHT;
      else return Fail(error, size, "button \"%s\" is not left or right", args[0]);
      return true;
    case OS_EVENT_WHEEL:
      if (!ReadNumber(args[0], -32768, 32767, &a))
        return Fail(error, size, "wheel distance \"%s\" is not -32768..32767", args[0]);
      e->value = static_cast<int32_t>(a);
      return true;
    case OS_EVENT_CHAR:
      if (!ReadNumber(args[0], 0, 255, &a)) return Fail(error, size, "character code \"%s\" is not 0..255", args[0]);
      e->value = static_cast<int32_t>(a);
      return true;
    case OS_EVENT_SAVE_GAME:
    case OS_EVENT_LOAD_GAME:
      if (!ReadNumber(args[0], -1, 98, &a)) return Fail(error, size, "save slot \"%s\" is not -1..98", args[0]);
      e->value = static_cast<int32_t>(a);
      return true;
    case OS_EVENT_ANSWER:
      if (std::strcmp(args[0], "yes") == 0) e->value = 1;
      else if (std::strcmp(args[0], "no") == 0) e->value = 0;
      else return Fail(error, size, "answer \"%s\" is not yes or no", args[0]);
      return true;
    case OS_EVENT_ORDER: {
      int64_t c = 0;
      if (!ReadNumber(args[0], 0, INT32_MAX, &a)) return Fail(error, size, "object slot \"%s\" is not 0..2147483647", args[0]);
      if (!ReadNumber(args[1], INT32_MIN, INT32_MAX, &b) || !ReadNumber(args[2], INT32_MIN, INT32_MAX, &c))
        return Fail(error, size, "order point \"%s ...\" is not two 32-bit numbers", args[1]);
      e->value = static_cast<int32_t>(a);
      e->x = static_cast<int32_t>(b);
      e->y = static_cast<int32_t>(c);
      return true;
    }
    case OS_EVENT_BUILD: {
      int64_t c = 0, item = 0;
      if (!ReadNumber(args[0], 0, INT32_MAX, &a)) return Fail(error, size, "object slot \"%s\" is not 0..2147483647", args[0]);
      if (!ReadNumber(args[1], INT32_MIN, INT32_MAX, &b) || !ReadNumber(args[2], INT32_MIN, INT32_MAX, &c))
        return Fail(error, size, "build site \"%s ...\" is not two 32-bit numbers", args[1]);
      if (!ReadNumber(args[3], 0, 255, &item)) return Fail(error, size, "build item \"%s\" is not 0..255", args[3]);
      e->value = static_cast<int32_t>(a);
      e->x = static_cast<int32_t>(b);
      e->y = static_cast<int32_t>(c);
      // An order's three values already fill value, x and y, so the build item travels in vk.
      e->vk = static_cast<int32_t>(item);
      return true;
    }
    case OS_EVENT_ATTACK:
      if (!ReadNumber(args[0], 0, INT32_MAX, &a) || !ReadNumber(args[1], 0, INT32_MAX, &b))
        return Fail(error, size, "attack \"%s ...\" is not two object slots 0..2147483647", args[0]);
      e->value = static_cast<int32_t>(a);
      // The second object slot travels in x, not a coordinate; y stays 0.
      e->x = static_cast<int32_t>(b);
      return true;
    default:
      return true;
  }
}

}  // namespace

int32_t ParseInputLine(const char* line, InputFileEvent* out, char* error, int32_t errorSize) {
  // SplitWords writes terminators into its text, so it works on a copy. Text beyond 255 characters
  // would be cut here, which is why LoadInputFile rejects such lines first.
  char copy[INPUT_FILE_LINE_SIZE];
  std::snprintf(copy, sizeof copy, "%s", line);
  char* words[6];
  int32_t n = SplitWords(copy, words, 6);
  // The count is tested first because words[0] is unset on a blank line. Testing the first word
  // rather than the first character also skips indented comments; *out is untouched in both cases.
  if (n == 0 || words[0][0] == '#') return 0;
  *out = InputFileEvent{};
  int64_t frame = 0;
  if (!ReadNumber(words[0], 0, 0xFFFFFFFFLL, &frame)) {
    Fail(error, errorSize, "frame \"%s\" is not a number of pumps", words[0]);
    return -1;
  }
  out->frame = static_cast<uint32_t>(frame);
  if (n < 2) {
    Fail(error, errorSize, "no event after frame %s", words[0]);
    return -1;
  }
  for (const EventName& name : kEventNames) {
    if (std::strcmp(words[1], name.name) != 0) continue;
    // "10 move 5" gives n = 3, so 1 value against the 2 expected. A line with too many words gives
    // n = 7, so 5 values, which no event takes.
    if (n - 2 != name.argumentCount) {
      Fail(error, errorSize, "event \"%s\" has the wrong number of values", name.name);
      return -1;
    }
    out->event.type = name.type;
    return ReadArguments(name.type, words + 2, &out->event, error, errorSize) ? 1 : -1;
  }
  Fail(error, errorSize, "unknown event \"%s\"", words[1]);
  return -1;
}

bool LoadInputFile(const char* path, char* error, int32_t errorSize) {
  UnloadInputFile();
  FILE* f = std::fopen(path, "rb");
  if (!f) {
    std::snprintf(error, static_cast<size_t>(errorSize), "DOVRAK_INPUT file %s cannot be opened.", path);
    return false;
  }
  // Room for 255 characters, a CR LF pair and the terminator: 258 bytes.
  char line[INPUT_FILE_LINE_SIZE + 2];
  char reason[160];
  int32_t lineNumber = 0;
  bool ok = true;
  uint32_t lastFrame = 0;
  while (ok && std::fgets(line, sizeof line, f)) {
    ++lineNumber;
    size_t len = std::strlen(line);
    // Without a line feed the line is either the last one of the file or too long for the buffer.
    const bool complete = (len > 0 && line[len - 1] == '\n') || std::feof(f);
    while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r')) line[--len] = 0;
    InputFileEvent e;
    int32_t r = 0;
    if (!complete || len > INPUT_FILE_LINE_SIZE - 1) {
      std::snprintf(reason, sizeof reason, "longer than %d characters", INPUT_FILE_LINE_SIZE - 1);
      r = -1;
    } else {
      r = ParseInputLine(line, &e, reason, sizeof reason);
    }
    // Equal frames are allowed and keep their file order. lastFrame also advances on answers, so
    // the rule holds across both lists.
    if (r == 1 && e.frame < lastFrame) {
      std::snprintf(reason, sizeof reason, "frame %u comes after frame %u", e.frame, lastFrame);
      r = -1;
    }
    if (r == 1 && gEvents.size() + gAnswers.size() >= INPUT_FILE_MAX_EVENTS) {
      std::snprintf(reason, sizeof reason, "more than %u events", INPUT_FILE_MAX_EVENTS);
      r = -1;
    }
    if (r < 0) {
      std::snprintf(error, static_cast<size_t>(errorSize), "DOVRAK_INPUT file %s, line %d: %s.", path, lineNumber,
                    reason);
      ok = false;
    } else if (r == 1) {
      lastFrame = e.frame;
      (e.event.type == OS_EVENT_ANSWER ? gAnswers : gEvents).push_back(e);
    }
  }
  // fgets returns null at the end of the file and on a read error alike; only ferror tells them
  // apart.
  if (ok && std::ferror(f)) {
    std::snprintf(error, static_cast<size_t>(errorSize), "DOVRAK_INPUT file %s cannot be read.", path);
    ok = false;
  }
  std::fclose(f);
  // Drops the events accepted before the bad line, so a script never runs in part.
  if (!ok) UnloadInputFile();
  gLoaded = ok;
  return ok;
}

bool InputFileLoaded() { return gLoaded; }

// Gives one event per call, so several due events need several calls. With frames 3, 3 and 5 and
// fullPumps 4, two calls succeed and the third returns false.
bool TakeInputFileEvent(uint32_t fullPumps, OsEvent* out) {
  if (gNext >= gEvents.size() || gEvents[gNext].frame > fullPumps) return false;
  *out = gEvents[gNext++].event;
  return true;
}

// Has its own position, so an answer nobody has taken yet doesn't hold back the events after it.
bool TakeInputFileAnswer(uint32_t fullPumps, int32_t* yes) {
  if (gNextAnswer >= gAnswers.size() || gAnswers[gNextAnswer].frame > fullPumps) return false;
  *yes = gAnswers[gNextAnswer++].event.value;
  return true;
}

void UnloadInputFile() {
  gEvents.clear();
  gNext = 0;
  gAnswers.clear();
  gNextAnswer = 0;
  gLoaded = false;
}
