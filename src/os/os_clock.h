// The one clock of the program. No other code reads the system time.
//
// With DOVRAK_CLOCK=virtual the clock starts at 3,600,000 ms and advances only
// through OsSleep, OsNotePresent and by 1 ms per read, so runs are reproducible
// and busy-waits still end.
#pragma once
#include <cstdint>

// Milliseconds, wrapping at 2^32 like the system tick counter.
uint32_t OsGetTickCount();
// Waits ms milliseconds (advances the virtual clock by ms).
void OsSleep(uint32_t ms);
bool OsClockIsVirtual();
// Waits ms milliseconds of real time whatever the clock (and advances the
// virtual clock by as much): the network's waiting loops, so that other
// programs on the machine, its peers among them, get to run.
void OsSleepReal(uint32_t ms);
// Milliseconds of real time whatever the clock: the network's silence,
// resend and barrier times, which peers running at other speeds share.
uint32_t OsGetRealTickCount();

// Called by the display on every presented frame: feeds the stall watchdog and
// advances the virtual clock by one frame's time.
void OsNotePresent();
// Name of the loop that is running, used by the stall watchdog's message.
void OsSetLoopName(const char* name);
// Called when a virtual-clock run stops presenting for 60 virtual seconds.
using OsStallHandler = void (*)(const char* loopName);
void OsSetStallHandler(OsStallHandler handler);

// Test hooks: reset the clock to its start state (re-reads DOVRAK_CLOCK).
void OsResetClockForTest();
