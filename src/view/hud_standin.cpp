#include "view/hud.h"

void LoadHudButtonImages() {}
void PlaySelectionSound() {}
