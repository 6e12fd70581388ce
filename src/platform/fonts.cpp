#include "platform/fonts.h"

void LoadFontLookup() {}
