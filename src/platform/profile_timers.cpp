/*
 * Measures named stretches of a frame and turns them into report lines. StartTimer and StopTimer
 * add elapsed time to a slot's value; once per report BuildProfileReport folds the values of the
 * timed slots into running averages, formats them and sets them back to zero for the next frame.
 * DrawProfileReport then draws the lines. The slots from TIMED_SLOTS up hold plain figures that
 * are neither averaged nor reset there.
 */
#include "platform/profile_timers.h"

#include <cstdio>
#include <cstring>

#include "os/os_clock.h"
#include "platform/display.h"
#include "platform/text/fonts.h"

ProfileTimer gProfileTimers[PROFILE_TIMER_SLOTS];
int32_t gBlitRate;

namespace {

constexpr int32_t TIMER_RESOLUTION = 32;
constexpr int32_t TIMER_CLOCKERS = 33;
constexpr int32_t TIMED_SLOTS = 32;
constexpr uint32_t AVERAGE_FRAMES = 8;
constexpr int32_t REPORT_LINE_STEP = 8;

ProfileClock gClock = nullptr;

}  // namespace

int32_t gProfileTimersOn = 1;

namespace {

// Falls back to the system tick count until SetProfileClock supplies a clock; passing null there
// brings the fallback back.
uint32_t Now() { return gClock ? gClock() : OsGetTickCount(); }

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < PROFILE_TIMER_SLOTS; }

void AddLine(ProfileReport* r, int32_t* y, const char* text) {
  // Lines beyond the report's capacity are dropped, and y stays where it was.
  if (r->lineCount >= PROFILE_REPORT_LINES) return;
  r->y[r->lineCount] = *y;
  std::snprintf(r->text[r->lineCount], PROFILE_LINE_SIZE, "%s", text);
  ++r->lineCount;
  *y += REPORT_LINE_STEP;
}

void AddSlotLine(ProfileReport* r, int32_t* y, int32_t slot) {
  char line[PROFILE_LINE_SIZE];
  FormatTimerLine(slot, line);
  AddLine(r, y, line);
}

// The copy rate averaged with the previous figure; a copy under 1 ms counts as 1000.
void UpdateBlitRate(uint32_t copyTime) {
  // With a previous figure of 1000, a copy of 4 ms gives 250 and a new rate of 625. A stored rate
  // of 0 counts as no previous figure.
  int32_t figure = copyTime == 0 ? 1000 : static_cast<int32_t>(1000 / copyTime);
  gBlitRate = gBlitRate ? (figure + gBlitRate) / 2 : figure;
}

}  // namespace

void ResetProfileTimers() {
  // Clears only the averages; names and the value of the running frame stay.
  for (ProfileTimer& t : gProfileTimers) t.total = t.count = 0;
}

void InitProfileTimers() {
  SetTimerName(TIMER_CLOCKERS, "Clockers");
  SetTimerName(TIMER_RESOLUTION, "Resolution Per Frame");
  SetTimerValue(TIMER_RESOLUTION, 16);
}

void SetTimerName(int32_t slot, const char* name) {
  if (!ValidSlot(slot) || !name) return;
  std::snprintf(gProfileTimers[slot].name, PROFILE_TIMER_NAME_SIZE, "%s", name);
}

void StartTimer(int32_t slot, const char* name) {
  if (!ValidSlot(slot) || !gProfileTimersOn) return;
  SetTimerName(slot, name);
  gProfileTimers[slot].start = Now();
}

uint32_t StopTimer(int32_t slot) {
  if (!ValidSlot(slot) || !gProfileTimersOn) return 0;
  ProfileTimer& t = gProfileTimers[slot];
  // From here start holds the elapsed time, not a start time, so each stop needs its own
  // StartTimer before it. Several pairs within one frame add up in value.
  t.start = Now() - t.start;  // wrap-safe
  t.value += t.start;
  return t.start;
}

void SetTimerValue(int32_t slot, uint32_t value) {
  if (ValidSlot(slot)) gProfileTimers[slot].value = value;
}

uint32_t GetTimerValue(int32_t slot) { return ValidSlot(slot) ? gProfileTimers[slot].value : 0; }

// Returns 0, meaning no report line, only for a bad slot or one that has never had a value since
// its average was cleared. A slot with a history keeps averaging in zeros. With 16 per frame the
// total reaches 128 after eight frames, and the ninth sets count 1 and total 17.
uint32_t AccumulateTimer(int32_t slot) {
  if (!ValidSlot(slot)) return 0;
  ProfileTimer& t = gProfileTimers[slot];
  if (t.value == 0 && t.count == 0) return 0;
  if (t.count + 1 > AVERAGE_FRAMES) {
    // The ninth frame starts a new average; the extra 1 is intended.
    t.count = 1;
    t.total = t.value + 1;
  } else {
    t.total += t.value;
    ++t.count;
  }
  return t.count;
}

void ResetTimer(int32_t slot) {
  if (!ValidSlot(slot)) return;
  gProfileTimers[slot].value = 0;
  gProfileTimers[slot].start = 0;
}

void ClearTimers() {
  for (int32_t i = 0; i < TIMED_SLOTS; ++i) ResetTimer(i);
}

// The caller's buffer must hold PROFILE_LINE_SIZE bytes; a bad slot leaves it as an empty string.
// A total of 40 over 4 frames shows 11, and 1234567 is written as 1,234,567.
void FormatTimerLine(int32_t slot, char* out) {
  out[0] = 0;
  if (!ValidSlot(slot)) return;
  const ProfileTimer& t = gProfileTimers[slot];
  // The figure shown is one more than the average: intended.
  uint32_t v = t.count ? t.total / t.count + 1 : t.value;
  if (v >= 1000000)
    std::snprintf(out, PROFILE_LINE_SIZE, "%24s %u,%03u,%03u", t.name, v / 1000000, v / 1000 % 1000, v % 1000);
  else if (v >= 1000)
    std::snprintf(out, PROFILE_LINE_SIZE, "%24s %u,%03u", t.name, v / 1000, v % 1000);
  else
    std::snprintf(out, PROFILE_LINE_SIZE, "%24s %u", t.name, v);
}

void BuildProfileReport(uint32_t copyTime, ProfileReport* out) {
  out->lineCount = 0;
  int32_t y = REPORT_LINE_STEP;
  if (gProfileTimers[TIMER_CLOCKERS].value) AddSlotLine(out, &y, TIMER_CLOCKERS);
  if (gProfileTimers[TIMER_RESOLUTION].value) AddSlotLine(out, &y, TIMER_RESOLUTION);
  for (int32_t slot = 0; slot < TIMED_SLOTS; ++slot) {
    if (AccumulateTimer(slot)) AddSlotLine(out, &y, slot);
    // The reset must follow the formatting, because a slot's value has to be in the average first;
    // total and count survive it.
    ResetTimer(slot);
  }
  UpdateBlitRate(copyTime);
  char line[PROFILE_LINE_SIZE];
  std::snprintf(line, sizeof line, "Blit Tick Counts = %d Blits Per Second", gBlitRate);
  AddLine(out, &y, line);
}

// Saves the font and text effects and puts them back at the end, so the caller's text drawing is
// not disturbed.
void DrawProfileReport() {
  static ProfileReport report;  // too large for the frame's stack
  int32_t slot, r, g, b, lineHeight, shading, shadow, dx, dy;
  GetFontState(&slot, &r, &g, &b, &lineHeight);
  GetTextEffects(&shading, &shadow, &dx, &dy);
  SetFont(0, 255, 255, 255);
  BuildProfileReport(gLastCopyTime, &report);
  for (int32_t i = 0; i < report.lineCount; ++i) DrawTextAt(report.text[i], 0, report.y[i]);
  SetFont(slot, r, g, b);
  SetTextEffects(shading, shadow, dx, dy);
}

void SetProfileClock(ProfileClock clock) { gClock = clock; }
