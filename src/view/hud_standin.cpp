#include "view/hud.h"

void LoadHudButtonImages() {}
void AddUiHotRect(int32_t, int32_t, int32_t, int32_t) {}
void PlaySelectionSound() {}
