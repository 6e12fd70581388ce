/*
 * Hands out slots of a fixed table by state alone: AddLight fills the first slot whose state is 0
 * or below, and FreeLight only resets the state, leaving the other fields until the slot is
 * reused.
 */
#include "render/lights.h"

#include <cstring>

LightRecord gLights[LIGHT_TABLE_SLOTS];
int32_t gLightsEnabled = 1;

namespace {

int32_t FindFreeLightSlot() {
  for (int32_t slot = FIRST_LIGHT_SLOT; slot <= LAST_LIGHT_SLOT; ++slot) {
    if (gLights[slot].state <= LIGHT_OFF) return slot;
  }
  return OVERFLOW_LIGHT_SLOT;
}

}  // namespace

int32_t AddLight(int32_t x, int32_t y, int32_t kind, int32_t red, int32_t green, int32_t blue, int32_t size,
                 int32_t z) {
  if (gLightsEnabled == 0) return 0;
  int32_t slot = FindFreeLightSlot();
  LightRecord& light = gLights[slot];
  // Kind 131 becomes state 3, a free-standing LIGHT_FADE_OUT whose fadeLevel starts at size.
  bool freeStanding = kind >= LIGHT_FREE_STANDING;
  light.state = freeStanding ? kind - LIGHT_FREE_STANDING : kind;
  light.red = red;
  light.green = green;
  light.blue = blue;
  light.size = size;
  light.x = x;
  light.y = y;
  light.z = z;
  light.spare = 0;
  light.fadeLevel = light.state == LIGHT_FADE_OUT ? size : 0;
  light.attached = freeStanding ? 0 : 1;
  return slot;
}

void FreeLight(int32_t slot) {
  // Slot 0, AddLight's answer while lights are off, is ignored here.
  if (slot < FIRST_LIGHT_SLOT || slot > OVERFLOW_LIGHT_SLOT) return;
  gLights[slot].state = LIGHT_OFF;
}

void ClearLightTable() { std::memset(gLights, 0, sizeof gLights); }
