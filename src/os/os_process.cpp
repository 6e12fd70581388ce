#include "os/os_process.h"

#include <SDL.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdlib>

#include "os/os_paths.h"

#if defined(__SANITIZE_ADDRESS__)
#define DOVRAK_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DOVRAK_LEAK_CHECK 1
#endif
#endif
#ifdef DOVRAK_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

void OsCloseAllStreams() {
  OsCloseByteRanges();
  fflush(nullptr);
  fcloseall();
}

void OsExitProcess(int code) {
#ifdef DOVRAK_LEAK_CHECK
  // _exit skips the sanitizer's check at exit: it runs here instead, so a
  // block the program lost ends the run with the sanitizer's report and a
  // failing exit code (nothing is checked while detect_leaks=0). Before
  // SDL_Quit, whose unloading of the video libraries would leave their own
  // blocks unreachable.
  __lsan_do_leak_check();
#endif
  SDL_Quit();
  _exit(code);
}

int64_t OsGetProcessId() { return static_cast<int64_t>(getpid()); }
