/*
 * Provides an empty ClearOwnAssetCounters, so calling it changes no state.
 */
#include "units/own_assets.h"

void ClearOwnAssetCounters() {}
