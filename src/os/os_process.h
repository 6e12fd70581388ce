// Process exit.
#pragma once

// Closes every open C stream.
void OsCloseAllStreams();
// Ends the process with the given exit code (no destructors of game state run).
[[noreturn]] void OsExitProcess(int code);
