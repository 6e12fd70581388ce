/*
 * Answers the flash, map-click and elimination calls without doing their work; a test sets
 * eliminated in the shared struct and CheckSideEliminated hands it back.
 */
#include "units/interface_services.h"
#include "units/interface_services_standin.h"

const char* const kInterfaceServiceStandIns[] = {
    "DrawScreenFlash",
    "ResetMapClickFlag",
    "CheckSideEliminated",
};
const int32_t kInterfaceServiceStandInCount = sizeof kInterfaceServiceStandIns / sizeof kInterfaceServiceStandIns[0];

InterfaceServicesStandIn gInterfaceServicesStandIn;

void DrawScreenFlash() {}
void ResetMapClickFlag(int32_t) {}
int32_t CheckSideEliminated() { return gInterfaceServicesStandIn.eliminated; }
