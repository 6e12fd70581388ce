// The game's animated cursor and the loading screens.
#pragma once
#include <cstdint>

void SetCursorVisible(int32_t visible);
void LoadAllCursors();

// Used by the display around every present and mode change.
int32_t GetCursorVisible();
void FreeAllCursors();
// Draws the game cursor into the back buffer, saving the area under it.
void DrawMouseCursor();
// Puts back the area saved by DrawMouseCursor.
void RestoreCursorBackground();
// Drops a saved background without putting it back (the buffer is going).
void ForgetCursorBackground();
int32_t IsCursorBackgroundSaved();
// Makes a cursor set (0..11) the one drawn from the next frame on.
void SelectCursorSet(int32_t set);

// Draws and presents one loading-screen frame; a message of fewer than two
// characters shows the previous one again.
void ShowLoadingScreen(const char* message);
