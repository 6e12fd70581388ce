// The font sheets the main flow loads at start-up, beyond the font samples:
// the program's own glyphs at the scale each name suggests.
#pragma once
#include <string>

// Writes root/data/fonts/<name>.tga for every start-up sheet not written yet.
bool WriteShellFontSheets(const std::string& root, std::string* error);
