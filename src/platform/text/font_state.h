// The current text state shared by the font files: the slot drawn with, its
// colour multipliers (256 = unchanged) and spacing, shadow and shading.
// Lifetime: for the program; set by SetFont and the text's control bytes.
#pragma once
#include <cstdint>

struct TextState {
  int32_t slot;
  int32_t r, g, b;
  int32_t tightSpacing;
  int32_t shadow, shadowDx, shadowDy;
  int32_t shading;
};
extern TextState gTextState;
