/*
 * The bodies are empty, so neither call changes any state.
 */
#include "view/mini_map.h"

void FreeMiniMap() {}
void ResetMiniMapZoom(float) {}
