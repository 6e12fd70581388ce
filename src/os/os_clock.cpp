/*
 * Serves time from SDL or from a simulated counter, a choice made once from the environment by
 * whichever call needs it first. In virtual mode reads, sleeps and presents push the counter on.
 * Reads and sleeps also compare it with the last present to detect a stall.
 */
#include "os/os_clock.h"

#include <SDL.h>

#include "os/os_env.h"

namespace {

constexpr uint32_t kVirtualStart = 3600000;
constexpr uint32_t kVirtualFrameMs = 16;
constexpr uint32_t kStallMs = 60000;

int gClockMode = -1;  // -1 not decided, 0 real, 1 virtual
uint32_t gVirtualNow = kVirtualStart;
uint32_t gLastPresent = kVirtualStart;
bool gStallReported = false;
const char* gLoopName = "start-up";
OsStallHandler gStallHandler = nullptr;

void DecideMode() {
  if (gClockMode >= 0) return;
  const char* v = OsGetEnv("DOVRAK_CLOCK");
  gClockMode = (v && SDL_strcasecmp(v, "virtual") == 0) ? 1 : 0;
  gVirtualNow = kVirtualStart;
  gLastPresent = kVirtualStart;
}

void CheckStall() {
  if (gStallReported || !gStallHandler) return;
  // Unsigned subtraction stays right across the wrap. With the last present at 3,600,000, the
  // stall is reported from 3,660,000 on.
  if (gVirtualNow - gLastPresent < kStallMs) return;
  // Set before the call, so a handler that reads the clock or sleeps does not enter itself again;
  // later presents do not clear it.
  gStallReported = true;
  gStallHandler(gLoopName);
}

}  // namespace

bool OsClockIsVirtual() {
  DecideMode();
  return gClockMode == 1;
}

uint32_t OsGetTickCount() {
  DecideMode();
  if (gClockMode == 1) {
    gVirtualNow += 1;  // safety valve: a loop that only reads the clock still ends
    CheckStall();
    return gVirtualNow;
  }
  return static_cast<uint32_t>(SDL_GetTicks64());
}

void OsSleep(uint32_t ms) {
  DecideMode();
  if (gClockMode == 1) {
    gVirtualNow += ms;
    CheckStall();
    return;
  }
  SDL_Delay(ms);
}

void OsSleepReal(uint32_t ms) {
  DecideMode();
  if (gClockMode == 1) {
    gVirtualNow += ms;
    CheckStall();
  }
  SDL_Delay(ms);
}

uint32_t OsGetRealTickCount() { return static_cast<uint32_t>(SDL_GetTicks64()); }

void OsNotePresent() {
  DecideMode();
  if (gClockMode == 1) gVirtualNow += kVirtualFrameMs;
  gLastPresent = gVirtualNow;
}

void OsSetLoopName(const char* name) { gLoopName = name ? name : "unnamed"; }

void OsSetStallHandler(OsStallHandler handler) { gStallHandler = handler; }

void OsResetClockForTest() {
  // Undoing the decision makes DecideMode read the environment again and restart both virtual
  // times; the handler and loop name stay.
  gClockMode = -1;
  gStallReported = false;
  DecideMode();
}
