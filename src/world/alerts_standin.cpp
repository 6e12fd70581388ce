// Stand-ins until the owner of world/alerts.h lands: plain answers.
#include "world/alerts.h"
#include "world/world_links_standin.h"

void AdvanceCommandLineDash() {}

void ShowAlertLine(const char*) { ++gWorldLinks.alerts; }

void SetAlertPosition(int32_t, int32_t) {}
