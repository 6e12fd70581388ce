#include "units/interface_services.h"
#include "units/interface_services_standin.h"

const char* const kInterfaceServiceStandIns[] = {
    "LoadFormationIcons",  "DrawScreenFlash",      "ResetMapClickFlag",
    "CheckSideEliminated", "GetFormationCategory",
};
const int32_t kInterfaceServiceStandInCount = sizeof kInterfaceServiceStandIns / sizeof kInterfaceServiceStandIns[0];

InterfaceServicesStandIn gInterfaceServicesStandIn;

void LoadFormationIcons() {}
void DrawScreenFlash() {}
void ResetMapClickFlag(int32_t) {}
int32_t CheckSideEliminated() { return gInterfaceServicesStandIn.eliminated; }
int32_t GetFormationCategory() { return 0; }
