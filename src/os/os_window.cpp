/*
 * Starts SDL video on demand and keeps one main window, which the other functions here act on.
 * Creating the window and asking for the desktop size both go through the same start step, so
 * either may come first. Failures on the way to a window leave their text in a shared buffer for
 * the caller to show. Message boxes use SDL, or standard error and an input file's answers when
 * headless.
 */
#include "os/os_window.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "os/os_env.h"
#include "os/os_events.h"
#include "os/os_input_file.h"
#include "os/os_signals.h"

namespace {

SDL_Window* gWindow = nullptr;
bool gVideoStarted = false;
char gWindowError[256] = "";

bool IsDriver(const char* d, const char* name) { return d != nullptr && SDL_strcasecmp(d, name) == 0; }

// Without an explicit SDL_VIDEODRIVER, SDL falls back to a driver that shows
// nothing when there is no display, and the game would run unseen: that is
// refused, so a person sees why nothing appears.
bool StartVideo() {
  // Only success is remembered: after a failure the next call tries the whole start again.
  if (gVideoStarted) return true;
  // Must precede SDL's start, or SDL would put its own handlers on these signals.
  OsInstallQuitSignals();
  const char* asked = OsGetEnv("SDL_VIDEODRIVER");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::snprintf(gWindowError, sizeof gWindowError, "The video system could not be started (SDL_VIDEODRIVER=%s): %s",
                  asked ? asked : "", SDL_GetError());
    return false;
  }
  const char* d = SDL_GetCurrentVideoDriver();
  if (asked == nullptr && (IsDriver(d, "offscreen") || IsDriver(d, "dummy"))) {
    // Undoes the start just made, so a later call begins afresh.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    std::snprintf(gWindowError, sizeof gWindowError, "no display: set DISPLAY or run under a virtual display");
    return false;
  }
  gVideoStarted = true;
  return true;
}

}  // namespace

bool OsIsHeadless() {
  if (gVideoStarted) {
    const char* d = SDL_GetCurrentVideoDriver();
    if (d && std::strcmp(d, "dummy") == 0) return true;
  }
  // Before video has started only the environment can tell, so the answer is usable before any
  // window exists.
  const char* v = OsGetEnv("SDL_VIDEODRIVER");
  return v && SDL_strcasecmp(v, "dummy") == 0;
}

bool OsCreateMainWindow(const char* title, bool windowed, int w, int h, int x, int y) {
  if (!StartVideo()) return false;
  Uint32 flags = windowed ? SDL_WINDOW_SHOWN : (SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  // With OpenGL from the start, so hardware 3D can be switched on later
  // without a new window; without it where the system has none.
  if (!OsIsHeadless()) gWindow = SDL_CreateWindow(title, x, y, w, h, flags | SDL_WINDOW_OPENGL);
  // Reached when headless, or when the OpenGL attempt gave no window.
  if (!gWindow) gWindow = SDL_CreateWindow(title, x, y, w, h, flags);
  if (!gWindow) {
    std::snprintf(gWindowError, sizeof gWindowError, "The main window could not be created: %s", SDL_GetError());
    return false;
  }
  return true;
}

const char* OsMainWindowError() { return gWindowError; }

bool OsHasMainWindow() { return gWindow != nullptr; }

void* OsGetMainWindowHandle() { return gWindow; }

void OsGetDesktopSize(int* w, int* h) {
  *w = 800;
  *h = 600;
  // The 800 x 600 set above stands when video cannot start or the display reports no usable mode.
  if (!StartVideo()) return;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
    *w = mode.w;
    *h = mode.h;
  }
}

void OsFocusMainWindow() {
  if (gWindow && !OsIsHeadless()) SDL_RaiseWindow(gWindow);
}

void OsShowSystemCursor(bool show) {
  // A request made before video starts is dropped, not kept for later.
  if (gVideoStarted) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

int OsMessageBox(const char* text, const char* caption, bool yesNo) {
  if (OsIsHeadless()) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    int32_t yes = 0;
    // A scripted answer, looked up by the current pump count, takes precedence over the default
    // No.
    if (yesNo && TakeInputFileAnswer(OsGetFullPumpCount(), &yes)) return yes;
    return yesNo ? 0 : 1;
  }
  SDL_MessageBoxButtonData buttons[2];
  int count = 0;
  if (yesNo) {
    // Enter and Escape both choose No, so Yes needs a deliberate choice. The ids 0 and 1 double as
    // the return values.
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "No"};
    buttons[1] = {0, 1, "Yes"};
    count = 2;
  } else {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"};
    count = 1;
  }
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_INFORMATION;
  data.window = gWindow;
  data.title = caption;
  data.message = text;
  data.numbuttons = count;
  data.buttons = buttons;
  int answer = yesNo ? 0 : 1;
  if (SDL_ShowMessageBox(&data, &answer) != 0) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return yesNo ? 0 : 1;
  }
  return answer == 1 ? 1 : 0;
}

void OsCoverDisplayWithMainWindow() {
  if (!gWindow) return;
  SDL_Rect bounds;
  const int display = SDL_GetWindowDisplayIndex(gWindow);
  if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return;
  SDL_SetWindowBordered(gWindow, SDL_FALSE);
  // Bounds are in desktop coordinates: a display right of a 1920-wide one starts at x = 1920, so
  // 0, 0 could land on another display.
  SDL_SetWindowPosition(gWindow, bounds.x, bounds.y);
  SDL_SetWindowSize(gWindow, bounds.w, bounds.h);
}
