/*
 * Keeps one alert at a time; SetAlertPosition must follow PostAlert, which zeroes the jump target.
 */
#include "world/alerts.h"

#include <cstdio>

char gAlertText[ALERT_TEXT_SIZE];
int32_t gAlertTicks;
int32_t gAlertJumpX;
int32_t gAlertJumpY;
int32_t gAlertBoxWidth;

// Text and jump target stay; zero ticks alone mean no alert.
void ClearAlertTicker() { gAlertTicks = 0; }

void PostAlert(const char* text) {
  std::snprintf(gAlertText, sizeof gAlertText, "%s", text != nullptr ? text : "");
  gAlertTicks = ALERT_FLASH_TICKS;
  gAlertJumpX = gAlertJumpY = 0;
}

void SetAlertPosition(int32_t x, int32_t y) {
  gAlertJumpX = x;
  gAlertJumpY = y;
}
