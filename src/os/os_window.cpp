#include "os/os_window.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "os/os_env.h"

namespace {

SDL_Window* gWindow = nullptr;
bool gVideoStarted = false;

bool StartVideo() {
  if (gVideoStarted) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "SDL video start failed: %s\n", SDL_GetError());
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
  const char* v = OsGetEnv("SDL_VIDEODRIVER");
  return v && SDL_strcasecmp(v, "dummy") == 0;
}

bool OsCreateMainWindow(const char* title, bool windowed, int w, int h, int x, int y) {
  if (!StartVideo()) return false;
  Uint32 flags = windowed ? SDL_WINDOW_SHOWN : (SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  // With OpenGL from the start, so hardware 3D can be switched on later
  // without a new window; without it where the system has none.
  if (!OsIsHeadless()) gWindow = SDL_CreateWindow(title, x, y, w, h, flags | SDL_WINDOW_OPENGL);
  if (!gWindow) gWindow = SDL_CreateWindow(title, x, y, w, h, flags);
  if (!gWindow) {
    std::fprintf(stderr, "window creation failed: %s\n", SDL_GetError());
    return false;
  }
  return true;
}

void OsDestroyMainWindow() {
  if (gWindow) SDL_DestroyWindow(gWindow);
  gWindow = nullptr;
}

bool OsHasMainWindow() { return gWindow != nullptr; }

void* OsGetMainWindowHandle() { return gWindow; }

void OsGetDesktopSize(int* w, int* h) {
  *w = 800;
  *h = 600;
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
  if (gVideoStarted) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

int OsMessageBox(const char* text, const char* caption, bool yesNo) {
  if (OsIsHeadless()) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    return yesNo ? 0 : 1;
  }
  SDL_MessageBoxButtonData buttons[2];
  int count = 0;
  if (yesNo) {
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
