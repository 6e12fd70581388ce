/*
 * Gives a fuzz process its own scratch folder and brings the program's global state back to its
 * start between runs. InitFuzzProcess must come first, since it sets the folder that the write and
 * remove functions build their paths on. A run then writes its input there, calls the reader and
 * finishes with EndFuzzRun. For inputs of several files, SplitFuzzParts cuts the bytes apart and
 * WriteNamedFuzzPart stores a part under the name it carries.
 */
#include "fuzz_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "os/os_paths.h"
#include "os/os_process.h"
#include "../../src/platform/files/folder_settings.h"
#include "../../src/platform/text/fonts.h"
#include "platform/memory.h"
#include "../../src/platform/text/messages.h"
#include "platform/program_exit.h"

namespace {

// Empty until InitFuzzProcess has run, which is also how a second call knows to do nothing.
std::string gFolder;

}  // namespace

void InitFuzzProcess() {
  if (!gFolder.empty()) return;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("DOVRAK_CLOCK", "virtual", 1);
  std::filesystem::path base = std::filesystem::temp_directory_path() /
                               ("dovrak-fuzz-" + std::to_string(OsGetProcessId()));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base / "data");
  gFolder = base.string();
  setenv("DOVRAK_CONFIG_DIR", (base / "config").c_str(), 1);
  // The teardown of QuitProgram runs once, here, on an empty program; every
  // later fatal error then only frees the memory and exits (into RunRejecting).
  RunRejecting([] { QuitProgram(); });
  gExitCode = 0;
  ClearMemoryTables();
  OsSetPathBase(gFolder.c_str());
  ResetFolderSettings();
  // The scratch folder goes with the process.
  std::atexit([] {
    // The error_code form does not throw, which would end the process here. gFolder still exists,
    // as it was constructed before this handler was registered.
    std::error_code ec;
    std::filesystem::remove_all(gFolder, ec);
  });
}

const std::string& FuzzFolder() { return gFolder; }

void WriteFuzzFile(const std::string& relative, const uint8_t* bytes, size_t size) {
  std::filesystem::path p = std::filesystem::path(gFolder) / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

void WriteFuzzFile(const std::string& relative, std::string_view bytes) {
  WriteFuzzFile(relative, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void RemoveFuzzFile(const std::string& relative) {
  std::error_code ec;
  std::filesystem::remove(std::filesystem::path(gFolder) / relative, ec);
}

void EndFuzzRun() {
  // Every refusal shows its text, which loads the message table.
  FreeMessageTable();
  // Fonts a run loaded live in the memory freed below; their slots must not
  // outlive it into the next run.
  FreeAllFonts();
  FreeAllMemory();
  OsForgetFolderListings();
  gExitCode = 0;
}

// The parts are views into data, not copies, and last only as long as it does.
std::vector<std::string_view> SplitFuzzParts(const uint8_t* data, size_t size, size_t maxParts) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  // Keeps one place free for the rest: with maxParts 2, three joined files give the first, then
  // the other two with their separator.
  while (parts.size() + 1 < maxParts) {
    size_t at = rest.find(FUZZ_PART_SEPARATOR);
    if (at == std::string_view::npos) break;
    parts.push_back(rest.substr(0, at));
    rest.remove_prefix(at + FUZZ_PART_SEPARATOR.size());
  }
  parts.push_back(rest);
  return parts;
}

std::string FuzzText(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return text;
}

bool WriteNamedFuzzPart(std::string_view part, std::string* name) {
  size_t end = part.find('\n');
  // Refusing an empty name here also makes path[0] below valid.
  if (end == std::string_view::npos || end == 0 || end > 128) return false;
  std::string_view path = part.substr(0, end);
  if (path[0] == '/' || path.find("..") != std::string_view::npos) return false;
  for (char c : path) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-' || c == '.' || c == '/';
    if (!ok) return false;
  }
  *name = std::string(path);
  WriteFuzzFile(*name, part.substr(end + 1));
  return true;
}
