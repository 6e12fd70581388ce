// The game's animated cursor and the loading screens.
#pragma once
#include <cstdint>

void SetCursorVisible(int32_t visible);
void LoadAllCursors();
