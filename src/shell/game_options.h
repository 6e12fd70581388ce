// The game-option rows of the options screen as the mission files and the
// main flow set them: a row the mission file adds (single player), the reset
// before each mission file, and a value set by name.
#pragma once
#include <cstdint>

void SetGameOption(const char* setting, const char* type, int32_t value);
void ResetGameOptions();
void SetGameOptionValue(const char* name, int32_t value);
