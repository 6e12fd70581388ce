/*
 * Defines the one zeroed state that script commands and screens share.
 */
#include "script_interface.h"

ScriptInterfaceState gScriptInterface = {};
