// What every fuzz target shares: the clean exit of a rejected input, a scratch
// installation folder per process, and inputs that hold several files.
//
// A target is one reader of outside input. Its input is the file (or text) the
// reader takes; targets that read several files at once split theirs with
// SplitFuzzParts. Whatever the reader refuses through FatalError ends in
// RunRejecting's catch with every block still there; the target then frees
// the tables the reader filled, through the program's own functions, and
// EndFuzzRun frees whatever is left.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Thrown by the fuzz build's OsExitProcess: the program asked to end.
struct FuzzExit {
  int code;
};

// Runs the reader; true when it returned, false when it ended the program
// (a fatal error on bad input, or a quit).
template <typename F>
bool RunRejecting(F&& reader) {
  try {
    reader();
    return true;
  } catch (const FuzzExit&) {
    return false;
  }
}

// Once per process: headless switches, the first shutdown run through (so a
// later fatal error only frees memory and leaves), and a scratch installation
// folder as the base of relative paths with the default folder settings.
void InitFuzzProcess();
// The scratch installation folder (a host path, ends without a separator).
const std::string& FuzzFolder();
// Writes bytes to a file below the scratch folder (a relative host path with
// "/"); folders are made as needed.
void WriteFuzzFile(const std::string& relative, const uint8_t* bytes, size_t size);
void WriteFuzzFile(const std::string& relative, std::string_view bytes);
// Removes a file below the scratch folder, if it is there.
void RemoveFuzzFile(const std::string& relative);
// Frees every tracked block left (as the shutdown would) and forgets the
// cached folder listings. Tables that still point at blocks must have been
// reset before.
void EndFuzzRun();

// The separator between the files of one input.
constexpr std::string_view FUZZ_PART_SEPARATOR = "@@FUZZ@@";
// The input cut at each separator (at most maxParts parts; the last holds the rest).
std::vector<std::string_view> SplitFuzzParts(const uint8_t* data, size_t size, size_t maxParts);
// The bytes as text: a copy ended by a NUL (and cut at an embedded NUL).
std::string FuzzText(const uint8_t* data, size_t size);
// Writes a named part ("<relative path>\n<bytes>") below the scratch folder;
// false (nothing written) when the name is empty, absolute, climbs with "..",
// or holds anything but letters, digits, "_", "-", "." and "/". *name is the path.
bool WriteNamedFuzzPart(std::string_view part, std::string* name);
