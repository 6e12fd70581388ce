/*
 * Wraps angles by masking their unsigned bits, negatives included; only SetCurrentAngle also
 * refreshes the shared radians value.
 */
#include "world/world_angles.h"

#include "render/angles.h"

int32_t gCurrentAngle = 0;
float gCurrentAngleRadians = 0.0f;

int32_t WrapAngle(int32_t angle) {
  gCurrentAngle = static_cast<int32_t>(static_cast<uint32_t>(angle) & ANGLE_MASK);
  return gCurrentAngle;
}

void SetCurrentAngle(int32_t angle) {
  WrapAngle(angle);
  gCurrentAngleRadians = AngleToRadians(gCurrentAngle);
}
