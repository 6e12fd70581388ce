// What the vada links placeholders answer and keep, for tests; reset by the
// reset call below. Included only by the placeholders and tests.
#pragma once
#include <cstdint>

struct VadaLinkLog {
  int32_t unitCommands;       // calls of VadaRunUnitCommand
  int32_t lastUnitOpcode;
};
extern VadaLinkLog gVadaLinkLog;
void ResetVadaLinks();
