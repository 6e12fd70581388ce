// What the group-order sender stand-in counts, for tests. Included only by
// the stand-in and tests.
#pragma once
#include <cstdint>

struct GroupOrderStandIn {
  int32_t sends;      // SendGroupOrderMessage calls
  int32_t lastMode;   // the fields at the last call
  int32_t lastCount;
  int32_t lastTarget;
};
extern GroupOrderStandIn gGroupOrderStandIn;
