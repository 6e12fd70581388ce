/*
 * Defines the script interface state, all zero from program start.
 */
#include "mission/script_interface.h"

ScriptInterfaceState gScriptInterface = {};
