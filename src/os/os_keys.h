// The one table from SDL's key codes to the Windows virtual-key codes the game
// tests (letters by their upper-case codes, digits, F1-F12, Shift 16, Ctrl 17,
// Alt 18 for either side, the arrows, the keypad, the punctuation keys).
#pragma once
#include <cstdint>

// The virtual-key code of an SDL key code, 0 when the game has none for it.
int32_t VirtualKeyOfSdlKey(int32_t sdlKey);
