// Process exit.
#pragma once
#include <cstdint>

// Closes every open C stream.
void OsCloseAllStreams();
// Ends the process with the given exit code (no destructors of game state run).
[[noreturn]] void OsExitProcess(int code);

// The id of this process (unique names for scratch folders of parallel runs).
int64_t OsGetProcessId();
