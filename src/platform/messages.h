// The message table: every text shown to the player is looked up here.
#pragma once
#include <cstdint>

// The table's text for the English text, or the text itself when the table
// has none (mode 1).
const char* LookUpMessage(const char* text, int32_t mode);
