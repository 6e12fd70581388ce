#include "modal_frame.h"

#include "os/os_clock.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/sound/sound.h"

void PresentModalFrame(uint32_t* lastPresent, uint32_t ms) {
  const uint32_t waited = OsGetTickCount() - *lastPresent;
  if (waited < ms) OsSleep(ms - waited);
  PresentFrame();
  *lastPresent = OsGetTickCount();
  UpdateSounds();
  PumpMessages();
}

void WaitWhileHeld(int32_t (*held)()) {
  uint32_t lastPresent = OsGetTickCount();
  // Presenting keeps the frames coming while the key stays down (a headless
  // run's watchdog and frame limit count presents).
  while (held()) PresentModalFrame(&lastPresent, 10);
}
