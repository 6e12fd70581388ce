// SIGTERM, SIGINT and SIGHUP: the system asking the program to end. They end
// it through the normal quit path, as closing the window does: the event path
// turns a received signal into one close event, which every message pump of
// every loop sees.
//
// State: for the program; the handlers are installed once, before SDL starts
// (so SDL keeps them instead of its own).
#pragma once

void OsInstallQuitSignals();
// The last quit signal received, 0 when none.
int OsQuitSignal();
// Test hook: forgets a received signal.
void OsClearQuitSignalForTest();
