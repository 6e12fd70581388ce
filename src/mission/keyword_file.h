// The one reader of the game's keyword text files (missions, triggers, tuning,
// resource files, map projects, particle and command scripts).
//
// A keyword file is 8-bit text, one statement a line. A line whose first byte
// is ';', '/' or a control byte (below 32, which includes the empty line) is a
// comment. The first word of a line, read as "%s" would read it, is tested
// against a keyword table in the table's order, each entry matching exactly or
// as a substring; the first match decides. Values after the keyword are read
// the way sscanf reads them: the first value that does not convert stops the
// reading, and it and every later value keep the defaults the caller set.
//
// No tables: every function works on the caller's buffers only.
#pragma once
#include <cstdint>
#include <cstdio>

// The line size of most keyword files (255 characters and the terminator).
constexpr int32_t KEYWORD_LINE_SIZE = 256;

// ---------------------------------------------------------------- lines

struct KeywordFile {
  FILE* file = nullptr;
  int32_t lineNumber = 0;  // number of the line last read, from 1
};

// Opens a data file for reading; false when it cannot be opened.
bool OpenKeywordFile(KeywordFile* kf, const char* path);
// Reads the next line into line (size bytes, at least 2). A "\r" before the
// line end and the line end itself are dropped. A line longer than size - 1
// characters is cut there; the rest of it is skipped, never read as a line of
// its own. False at the end of the file.
bool ReadKeywordLine(KeywordFile* kf, char* line, int32_t size);
void CloseKeywordFile(KeywordFile* kf);
// Reads lines until one that is not a comment and holds a word; the line goes
// to line and its first word (cut to wordSize - 1) to word. False at the end.
bool ReadKeywordStatement(KeywordFile* kf, char* line, int32_t size, char* word, int32_t wordSize);

// Removes a trailing "\n" and any "\r" directly before it (or at the end).
void DropLineEnd(char* line);
// True for a comment line: first byte ';', '/' or below 32.
bool IsKeywordComment(const char* line);

// ---------------------------------------------------------------- keywords

enum KeywordMatch : int32_t {
  KEYWORD_EXACT = 0,      // the word equals the keyword
  KEYWORD_SUBSTRING = 1,  // the keyword occurs anywhere in the word
};

struct KeywordEntry {
  const char* keyword;
  KeywordMatch match;
  int32_t id;
};

// True when word matches the one entry.
bool KeywordMatches(const char* word, const char* keyword, KeywordMatch match);
// The id of the first entry (in table order) that word matches, or
// notFound when none does.
int32_t FindKeyword(const char* word, const KeywordEntry* table, int32_t count, int32_t notFound);

// ---------------------------------------------------------------- values

// A reading position in one line, with a sticky failure flag: after the first
// value that does not convert, every later read fails and writes nothing.
struct KeywordValues {
  const char* p = nullptr;
  bool failed = false;
};

// Starts reading at the beginning of text.
KeywordValues ValuesFrom(const char* text);
// Starts reading after the line's first word (the keyword).
KeywordValues ValuesAfterKeyword(const char* line);

// "%s": skips blanks and copies the next word, cut to size - 1 characters
// (the rest of the word is passed over). False at the end of the line.
bool ReadValueWord(KeywordValues* v, char* out, int32_t size);
// "%d": an optionally signed decimal number. Values beyond the 32-bit range
// are held at its ends. False (value unchanged) when no digits follow.
bool ReadValueInt(KeywordValues* v, int32_t* value);
// "%f": a decimal number with optional fraction and exponent.
bool ReadValueFloat(KeywordValues* v, float* value);

// The first word of a line as "%s" reads it, cut to size - 1 characters;
// empty when the line holds none. Returns the word's length as copied.
int32_t ReadFirstWord(const char* line, char* out, int32_t size);

// The leading number of a word as atoi reads it: blanks, a sign, then digits up
// to the first other character; 0 when there are none. Held to 32 bits.
int32_t LeadingNumber(const char* word);

// ---------------------------------------------------------------- quoted text

// Copies the text between the first double quote found within the first
// searchLimit characters of line and the next double quote into out, cut to
// size - 1 characters. Inside it a backslash-n pair is a line break (byte 10)
// and a backslash pair is one backslash. A text with no closing quote runs to
// the end of the line. Returns false (out empty) when no opening quote is
// found. *after, when given, receives the position just past the closing quote
// (the line end when there is none).
bool CopyQuotedText(const char* line, int32_t searchLimit, char* out, int32_t size,
                    const char** after);

// Bounded copy: at most size - 1 characters and always a terminator.
void CopyBounded(char* out, const char* text, int32_t size);
