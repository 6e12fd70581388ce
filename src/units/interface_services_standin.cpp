#include "units/interface_services.h"
#include "units/interface_services_standin.h"

const char* const kInterfaceServiceStandIns[] = {
    "LoadFormationIcons", "ClearAlertTicker",    "EraseAlertBox",        "DrawAlertTicker",
    "DrawScreenFlash",    "ResetMapClickFlag",    "CheckSideEliminated",
    "GetFormationCategory",
};
const int32_t kInterfaceServiceStandInCount = sizeof kInterfaceServiceStandIns / sizeof kInterfaceServiceStandIns[0];

InterfaceServicesStandIn gInterfaceServicesStandIn;

void LoadFormationIcons() {}
void ClearAlertTicker() {}
void EraseAlertBox(int32_t) {}
void DrawAlertTicker(int32_t) {}
void DrawScreenFlash() {}
void ResetMapClickFlag(int32_t) {}
int32_t CheckSideEliminated() { return gInterfaceServicesStandIn.eliminated; }
int32_t GetFormationCategory() { return 0; }
