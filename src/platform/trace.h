// The event trace of headless runs (DOVRAK_TRACE=FILE): one line per notable
// event. Does nothing when the switch is not set.
#pragma once

void TraceEvent(const char* format, ...) __attribute__((format(printf, 1, 2)));
void CloseTrace();
