// The game's animated cursor and the loading screens.
#pragma once
#include <cstdint>

void SetCursorVisible(int32_t visible);
void LoadAllCursors();

// Draws and presents one loading-screen frame; a message of fewer than two
// characters shows the previous one again.
void ShowLoadingScreen(const char* message);
