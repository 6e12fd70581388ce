// The fuzz build's process exit. Linked into every fuzz target in place of the
// engine's own (src/os/os_process.cpp, which then is never pulled from the
// archive: this file defines all of its symbols, so keep the two in step).
//
// A fatal error on bad input ends the program through QuitProgram, which
// closes every stream here, frees all memory and exits. In a fuzz target that
// is a rejection, not a crash: closing the streams throws a FuzzExit that the
// harness catches, before the memory is freed, so the harness can take down
// what the reader built with the program's own functions (on blocks that are
// still there) as it does after a run that returned. The fuzzer's own streams
// stay open: the streams the program opened are tracked (the targets link with
// --wrap for fopen, fopencookie and fclose) and only those are closed.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "fuzz_support.h"
#include "os/os_process.h"
#include "platform/program_exit.h"

extern "C" {
FILE* __real_fopen(const char* path, const char* mode);
FILE* __real_fopencookie(void* cookie, const char* mode, cookie_io_functions_t io);
int __real_fclose(FILE* f);
}

namespace {

std::set<FILE*>& OpenStreams() {
  static std::set<FILE*>* streams = new std::set<FILE*>;
  return *streams;
}

FILE* Track(FILE* f) {
  if (f) OpenStreams().insert(f);
  return f;
}

}  // namespace

extern "C" {
FILE* __wrap_fopen(const char* path, const char* mode) { return Track(__real_fopen(path, mode)); }
FILE* __wrap_fopencookie(void* cookie, const char* mode, cookie_io_functions_t io) {
  return Track(__real_fopencookie(cookie, mode, io));
}
int __wrap_fclose(FILE* f) {
  OpenStreams().erase(f);
  return __real_fclose(f);
}
}

void OsCloseAllStreams() {
  std::fflush(nullptr);
  std::set<FILE*> open;
  open.swap(OpenStreams());
  for (FILE* f : open) __real_fclose(f);
  throw FuzzExit{gExitCode};
}

void OsExitProcess(int code) { throw FuzzExit{code}; }

int64_t OsGetProcessId() {
  static int64_t id = [] {
    std::error_code ec;
    std::string name = std::filesystem::read_symlink("/proc/self", ec).filename().string();
    return ec ? int64_t{0} : std::stoll(name);
  }();
  return id;
}
