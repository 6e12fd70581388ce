#include "world/alerts.h"

int32_t gCommandLineDash = 0;

// Kept non-negative: the lines take it modulo their length.
void AdvanceCommandLineDash() { gCommandLineDash = (gCommandLineDash + 8) & 0x7FFFFFFF; }
