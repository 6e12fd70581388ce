// The play screen's HUD button pictures: the three toggle buttons on the
// lower frame share a normal, a pressed and a hover picture and a blend mask
// (shell/panels/hud_buttons.cpp draws and clicks them). The hot rectangles:
// view/hot_rects.h.
//
// State: loaded at start-up (and on first use), kept for the program until
// FreeHudButtonImages (all game data freed).
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"

constexpr int32_t HUD_BUTTON_SLOTS = 16;
enum HudButtonImage : int32_t {
  HUD_BUTTON_NORMAL = 0,   // "data\tgas\but1.tga"
  HUD_BUTTON_HOVER = 1,    // "data\tgas\buts3.tga"
  HUD_BUTTON_PRESSED = 2,  // "data\tgas\buts1.tga"
  HUD_BUTTON_MASK = 3,     // "data\tgas\buts2.tga"
};
constexpr int32_t HUD_BUTTON_SIZE = 16;

extern ImageRecord gHudButtons[HUD_BUTTON_SLOTS];
extern int32_t gHudButtonsLoaded;

// A missing picture leaves its slot empty (the button is not drawn).
void LoadHudButtonImages();
void FreeHudButtonImages();
void PlaySelectionSound();
