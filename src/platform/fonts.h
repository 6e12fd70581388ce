// Bitmap fonts and text.
#pragma once

void LoadFontLookup();
