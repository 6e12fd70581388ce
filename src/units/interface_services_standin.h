// The units' interface stand-ins and what they count, for tests. Included
// only by the stand-ins and tests.
#pragma once
#include <cstdint>

extern const char* const kInterfaceServiceStandIns[];
extern const int32_t kInterfaceServiceStandInCount;

struct InterfaceServicesStandIn {
  int32_t eliminated;   // what CheckSideEliminated answers
  int32_t damageCalls;  // ApplyDamage calls
  int32_t lastDamaged;  // the object of the last one
};
extern InterfaceServicesStandIn gInterfaceServicesStandIn;
