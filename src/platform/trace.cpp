/*
 * Appends printf-style event lines to the file DOVRAK_TRACE names, opened at the first event and
 * flushed after each line so that a later crash does not lose it.
 */
#include "platform/trace.h"

#include <cstdarg>
#include <cstdio>

#include "os/os_env.h"

namespace {
FILE* gTraceFile = nullptr;
bool gTraceTried = false;
}  // namespace

void TraceEvent(const char* format, ...) {
  if (!gTraceTried) {
    gTraceTried = true;
    if (const char* path = OsGetEnv("DOVRAK_TRACE")) gTraceFile = std::fopen(path, "w");
  }
  if (!gTraceFile) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(gTraceFile, format, args);
  va_end(args);
  std::fputc('\n', gTraceFile);
  std::fflush(gTraceFile);
}

void CloseTrace() {
  if (gTraceFile) std::fclose(gTraceFile);
  // gTraceTried stays set, so events after the close are dropped instead of reopening and emptying
  // the file.
  gTraceFile = nullptr;
}
