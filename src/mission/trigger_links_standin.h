// What the trigger links placeholders answer and keep, for tests; reset by the
// reset call below. Included only by the placeholders and tests.
#pragma once
#include <cstdint>

struct TriggerLinkState {
  int32_t sidesExchanged;
  int32_t waitAndDefend[8];  // object slots, 0 = none
  int32_t miniMapResets;
};
extern TriggerLinkState gTriggerLinks;
void ResetTriggerLinks();
