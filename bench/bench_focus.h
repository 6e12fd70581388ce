// The window counts as focused for one benchmark and goes back to the real
// answer when it ends, on every path out: presentation and the mission loop
// stop early without focus, and no benchmark may lean on one run before it.
#pragma once
#include "os/os_events.h"

struct BenchFocus {
  BenchFocus() { OsSetFocusForTest(1); }
  ~BenchFocus() { OsSetFocusForTest(-1); }
  BenchFocus(const BenchFocus&) = delete;
  BenchFocus& operator=(const BenchFocus&) = delete;
};
