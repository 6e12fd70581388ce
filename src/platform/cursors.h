// The game's animated cursor and the loading screens.
#pragma once
#include <cstdint>

void SetCursorVisible(int32_t visible);
void LoadAllCursors();
// Makes a cursor set (0..11) the one drawn from the next frame on.
void SelectCursorSet(int32_t set);
