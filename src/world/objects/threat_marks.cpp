#include "threat_marks.h"

#include <cstring>

uint8_t gThreatMarks[OBJECT_SLOTS];
bool gThreatMarksHeld = false;

void BeginThreatMarks() {
  // Slots past the end stay 0: an object made in one during the tick starts
  // from a zeroed record, and a write marks it.
  std::memset(gThreatMarks, 0, sizeof gThreatMarks);
  const int32_t end = ObjectLoopEnd();
  for (int32_t s = 0; s < end; ++s)
    gThreatMarks[s] = gObjects[s].threatSource != 0 || gObjects[s].nearestAirContact != 0 ? 1 : 0;
  gThreatMarksHeld = true;
}

void EndThreatMarks() { gThreatMarksHeld = false; }
