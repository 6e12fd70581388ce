// Profiling timers and the debug report of option -T.
//
// Each piece of work starts and stops its numbered slot every frame; the
// report lists the slots used since the last report, averaged over up to 8
// frames. Slots 32 ("Resolution Per Frame") and 33 ("Clockers") are counters
// set with SetTimerValue, not timers.
//
// Tables: gProfileTimers' totals and counts are cleared at start-up
// (ResetProfileTimers); values and starts by every report.
#pragma once
#include <cstdint>

constexpr int32_t PROFILE_TIMER_SLOTS = 34;
constexpr int32_t PROFILE_TIMER_NAME_SIZE = 128;
constexpr int32_t PROFILE_LINE_SIZE = 160;
constexpr int32_t PROFILE_REPORT_LINES = PROFILE_TIMER_SLOTS + 1;

struct ProfileTimer {
  char name[PROFILE_TIMER_NAME_SIZE];
  uint32_t start;  // tick at the last start; after a stop, the ticks of that run
  uint32_t value;  // milliseconds counted in the current frame
  uint32_t total;  // sum of the values of up to 8 frames
  uint32_t count;  // frames in the total (0 to 8)
};
extern ProfileTimer gProfileTimers[PROFILE_TIMER_SLOTS];
// The running screen-copy rate of the report (copies per second; 0 before the first).
extern int32_t gBlitRate;

// While 0, starting and stopping a timer does nothing (and reads no clock):
// the game measures only under -T (start-up sets it from the option), tests
// and benchmarks keep it on.
extern int32_t gProfileTimersOn;

void ResetProfileTimers();
void InitProfileTimers();
void SetTimerName(int32_t slot, const char* name);
void StartTimer(int32_t slot, const char* name);
// Adds the ticks since the start to the slot's value and returns them.
uint32_t StopTimer(int32_t slot);
void SetTimerValue(int32_t slot, uint32_t value);
uint32_t GetTimerValue(int32_t slot);
// Folds the frame's value into the 8-frame average; 0 when the slot was not used.
uint32_t AccumulateTimer(int32_t slot);
void ResetTimer(int32_t slot);
void ClearTimers();
// "%24s %d" with thousands separators; out holds PROFILE_LINE_SIZE bytes.
void FormatTimerLine(int32_t slot, char* out);

// The report as drawn: lines 8 pixels apart at x = 0.
struct ProfileReport {
  int32_t lineCount;
  int32_t y[PROFILE_REPORT_LINES];
  char text[PROFILE_REPORT_LINES][PROFILE_LINE_SIZE];
};
// Builds the report from the slots and the last copy time, resetting slots
// 0..31 as the drawn report does.
void BuildProfileReport(uint32_t copyTime, ProfileReport* out);
// Builds and draws the report over the frame (PresentFrame under -T).
void DrawProfileReport();

// Test hook: the millisecond clock of the timers (nullptr: the program's clock).
using ProfileClock = uint32_t (*)();
void SetProfileClock(ProfileClock clock);
