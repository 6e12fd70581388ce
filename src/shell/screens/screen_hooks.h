// The mission loaders' test hook: each loader of kHookedScreens calls
// gScreenHook, when set, in place of its work.
#pragma once
#include <cstdint>

extern const char* const kHookedScreens[];
extern const int32_t kHookedScreenCount;

// screen is a name of kHookedScreens; argument the page name or the mission
// number as text. The hooks answer from what the
// hook left in gScreenHookOutcome.
using ScreenHook = void (*)(const char* screen, const char* argument);
extern ScreenHook gScreenHook;
extern int32_t gScreenHookOutcome;
