/*
 * Supplies a LoadHudButtonImages that does nothing and leaves gHudButtons untouched.
 */
#include "view/hud.h"

void LoadHudButtonImages() {}

