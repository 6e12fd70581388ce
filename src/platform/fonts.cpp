#include "platform/fonts.h"

void LoadFontLookup() {}

// Until the fonts exist the text state is only remembered and nothing is drawn.
namespace {
int32_t gSlot = 0, gR = 256, gG = 256, gB = 256;
}  // namespace

void SetFont(int32_t slot, int32_t r, int32_t g, int32_t b) {
  gSlot = slot, gR = r, gG = g, gB = b;
}

void GetFontState(int32_t* slot, int32_t* r, int32_t* g, int32_t* b, int32_t* lineHeight) {
  *slot = gSlot, *r = gR, *g = gG, *b = gB, *lineHeight = 8;
}

int32_t DrawTextAt(const char*, int32_t, int32_t) { return 0; }
