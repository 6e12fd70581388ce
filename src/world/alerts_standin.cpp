// Stand-in until the owner of the command-line dash lands: nothing happens.
#include "world/alerts.h"

void AdvanceCommandLineDash() {}
