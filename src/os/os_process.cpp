#include "os/os_process.h"

#include <SDL.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdlib>

void OsCloseAllStreams() {
  fflush(nullptr);
  fcloseall();
}

void OsExitProcess(int code) {
  SDL_Quit();
  _exit(code);
}

int64_t OsGetProcessId() { return static_cast<int64_t>(getpid()); }
