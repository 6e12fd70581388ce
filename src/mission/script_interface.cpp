#include "mission/script_interface.h"

ScriptInterfaceState gScriptInterface = {};
int32_t gMissionMessagePending = 0;
