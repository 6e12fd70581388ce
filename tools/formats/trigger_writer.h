// Writers of a mission's trigger file (.trg, keyword text, CR LF line ends)
// and of the resource tuning file (resource.tun, 96-byte records).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One trigger or objective line: "KEYWORD CONDITION n1 .. n9".
struct TriggerLineSpec {
  std::string keyword;    // WIN_TRIGGER, LOSE_TRIGGER, SCORING_TRIGGER, ...
  std::string condition;  // DESTROYED, TIMER, CHECK_CHILD, ...
  std::vector<int32_t> numbers;
};
std::string FormatTriggerLine(const TriggerLineSpec& spec);
// A keyword line with a quoted text: "KEYWORD [word] \"text\"" (a line break
// in text is written as backslash-n, a backslash doubled).
std::string FormatQuotedLine(const std::string& keyword, const std::string& word, const std::string& text);
// Writes the lines to path (folders are created). False and *error on failure.
bool WriteTriggerFile(const std::string& path, const std::vector<std::string>& lines, std::string* error);

struct TuningSpec {
  std::string name;
  std::string counterUnit;
  int32_t counterValue = 0;
  int32_t shield0 = 0;
  int32_t shield1 = 0;
  int32_t ordnanceDamage[5] = {};
};
// The records back to back, names zero-padded to 32 bytes (cut at 32).
std::string EncodeTuningRecords(const std::vector<TuningSpec>& records);
bool WriteTuningFile(const std::string& path, const std::vector<TuningSpec>& records, std::string* error);

// The first mission's trigger file and the tuning file of the sample set.
bool WriteSampleTriggers(const std::string& root, std::string* error);
