// Bitmap fonts and text.
#pragma once
#include <cstdint>

void LoadFontLookup();

// Text drawing as the debug report uses it (until the fonts exist, nothing is drawn).
void SetFont(int32_t slot, int32_t r, int32_t g, int32_t b);
void GetFontState(int32_t* slot, int32_t* r, int32_t* g, int32_t* b, int32_t* lineHeight);
// Draws text with its baseline at y; returns the width of the last line.
int32_t DrawTextAt(const char* text, int32_t x, int32_t y);
