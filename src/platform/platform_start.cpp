/*
 * Brings the platform up in a fixed order, with failures treated by weight: without a main window
 * the program ends, while without hardware 3D it goes on with gHardware3D at 0. StartPlatform
 * wraps InitPlatform, which in turn creates the window before it pumps messages and starts sound.
 */
#include "platform/platform_start.h"

#include "os/os_clock.h"
#include "os/os_window.h"
#include "platform/command_line.h"
#include "platform/graphics/cursors.h"
#include "platform/device3d.h"
#include "platform/files/folder_settings.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text/messages.h"
#include "platform/profile_timers.h"
#include "platform/program_exit.h"
#include "platform/sound/sound.h"
#include "platform/trace.h"

namespace {

void StallHandler(const char* loopName) {
  FatalError("The %s loop stopped presenting frames for 60 seconds.", loopName);
}

}  // namespace

int32_t CreateMainWindow() {
  int dw, dh;
  OsGetDesktopSize(&dw, &dh);
  // Centres the 800 by 600 window: a 1920 by 1080 desktop gives x 560 and y 240.
  int x = dw / 2 - 400, y = dh / 2 - 300;
  if (!OsCreateMainWindow("Dovrak", gOptWindowed != 0, 800, 600, x, y)) return 0;
  OsFocusMainWindow();
  SetCursorVisible(1);
  LoadAllCursors();
  gAppActive = 1;
  return 1;
}

int32_t TryInitDirect3D() { return InitDirect3D(); }

int32_t InitPlatform() {
  gQuitRequested = 0;
  // Must come before the first tracked allocation, since it drops all records.
  ClearMemoryTables();
  ResetProfileTimers();
  if (!CreateMainWindow()) return 0;
  PumpMessages();
  InitSound();
  ResetMouse();
  gHardware3D = 0;
  if (gOptHardware3D && InitDirect3D()) gHardware3D = 1;
  return 1;
}

int32_t StartPlatform() {
  ClearKeyTables();
  OsSetStallHandler(StallHandler);
  LookUpMessage("none", 1);  // loads the table from the loose files; the pack is not open yet
  // A window that cannot be made is a fatal error like any other (exit code 1).
  if (!InitPlatform()) FatalError("%s", OsMainWindowError());
  LoadFolderSettings();
  OsShowSystemCursor(false);
  LoadFontLookup();
  TraceEvent("start");
  return 1;
}
