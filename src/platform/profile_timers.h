// Profiling timers and the debug report.
#pragma once

void ResetProfileTimers();
