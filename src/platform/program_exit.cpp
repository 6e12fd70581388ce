#include "platform/program_exit.h"

#include <cstdarg>
#include <cstdio>

#include "os/os_clock.h"
#include "os/os_process.h"
#include "os/os_window.h"
#include "platform/device3d.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text/messages.h"
#include "platform/sound/sound.h"
#include "platform/trace.h"
#include "platform/video/video.h"

int32_t gExitCode;

namespace {

constexpr uint32_t F4_RELEASE_WAIT_MS = 500;

bool gQuitting = false;
QuitStep gQuitSteps[MAX_QUIT_STEPS];
int32_t gQuitStepCount = 0;

}  // namespace

void RegisterQuitStep(QuitStep step) {
  for (int32_t i = 0; i < gQuitStepCount; ++i)
    if (gQuitSteps[i] == step) return;
  if (gQuitStepCount >= MAX_QUIT_STEPS) FatalError("Too many quit steps (%d).", gQuitStepCount + 1);
  gQuitSteps[gQuitStepCount++] = step;
}

void ClearQuitSteps() { gQuitStepCount = 0; }

void QuitProgram() {
  if (!gQuitting) {
    gQuitting = true;
    // A held Alt+F4 is released before anything is torn down, waiting a
    // moment at most: a key nobody lets go of (an input file that ends with
    // it held, a lost key-up) must not hold the quit up for ever.
    const uint32_t since = OsGetTickCount();
    while (IsKeyDown(VK_F4) && OsGetTickCount() - since < F4_RELEASE_WAIT_MS) DispatchMessages();
    for (int32_t i = 0; i < gQuitStepCount; ++i) gQuitSteps[i]();
    CloseMpegDecoder();
    ShutdownSound();
    ReleaseAllTextures();
    gDisplayChangeFlag = 0;
    ReleaseDisplay();
  }
  TraceEvent("quit %d", gExitCode);
  CloseTrace();
  OsCloseAllStreams();
  FreeAllMemory();
  OsExitProcess(gExitCode);
}

void FatalError(const char* format, ...) {
  char text[800];  // room for a message naming a file and a folder setting
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  gExitCode = 1;
  TraceEvent("fatal %s", text);
  ShowMessageBox("%s", text);
  QuitProgram();
}

int32_t ShowMessageBox(const char* format, ...) {
  char text[800];  // room for a message naming a file and a folder setting
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);  // a longer text is cut to the buffer
  va_end(args);
  const char* shown = LookUpMessage(text, 1);
  FlipToGdiSurface();
  TraceEvent("message-box %s", shown);
  return OsMessageBox(shown, "...", false);
}

int32_t AskYesNoMessageBox(const char* text) {
  const char* shown = LookUpMessage(text, 1);
  FlipToGdiSurface();
  int32_t answer = OsMessageBox(shown, ".....", true);
  TraceEvent("yes-no %s -> %d", shown, answer);
  return answer;
}
