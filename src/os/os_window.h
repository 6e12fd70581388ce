// The main window, the system cursor and the system message boxes.
#pragma once
#include <cstdint>

// True when SDL runs its dummy video driver: message boxes then print their
// text to standard error and take their default answer.
bool OsIsHeadless();

// Creates the main window. Windowed: a captioned, minimisable window with a
// client area of w x h at (x, y). Otherwise an undecorated w x h window that
// the display later takes over full screen. Returns false on failure.
bool OsCreateMainWindow(const char* title, bool windowed, int w, int h, int x, int y);
// Why the last OsCreateMainWindow failed ("no display: ..." when SDL found no
// display and no driver was asked for).
const char* OsMainWindowError();
bool OsHasMainWindow();
// Opaque handle of the main window for the display layer (nullptr when none).
void* OsGetMainWindowHandle();
void OsGetDesktopSize(int* w, int* h);
// Before the window goes full screen: borderless, at its display's origin
// and of its display's size. A display without a window manager (a virtual
// X server) leaves a window made full screen at its old size while SDL
// draws for the display's; the picture would be cut. Covering the display
// first makes the letterboxed picture fit what is really shown.
void OsCoverDisplayWithMainWindow();
void OsFocusMainWindow();
void OsShowSystemCursor(bool show);

// Modal message box owned by the main window. yesNo: Yes and No buttons with
// No as the default, else one OK button. Returns 1 for OK or Yes, 0 for No.
int OsMessageBox(const char* text, const char* caption, bool yesNo);
