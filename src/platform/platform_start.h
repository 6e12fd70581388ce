// Start-up of the platform: the key tables, the stall handler, the message
// table, the main window, sound, the mouse and the 3D probe, then the folder
// settings and the font lookup. The program's entry calls StartPlatform once,
// after the command line and before the game.
#pragma once
#include <cstdint>

// 0 when the main window cannot be made.
int32_t StartPlatform();
// The window, sound, the mouse and hardware 3D when -H asks for it.
int32_t InitPlatform();
int32_t CreateMainWindow();
int32_t TryInitDirect3D();
