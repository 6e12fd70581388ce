// The alert ticker: the flashing line in the top right corner of the mission
// screen that announces a unit under fire, a launch and the like; a click on
// it moves the camera to the event. The world keeps its state and posts to
// it (world/alerts.cpp); the mission view draws it (view/alert_ticker.cpp).
// The interface's command-line dash is a stand-in until its owner lands
// (world/alerts_standin.cpp).
//
// State: for the mission; ClearAlertTicker at mission start.
#pragma once
#include <cstdint>

constexpr int32_t ALERT_TEXT_SIZE = 256;
constexpr int32_t ALERT_FLASH_TICKS = 64;

extern char gAlertText[ALERT_TEXT_SIZE];
extern int32_t gAlertTicks;    // flash ticks left; 0 = no alert
extern int32_t gAlertJumpX;    // camera target of a click; (0, 0) = none
extern int32_t gAlertJumpY;
extern int32_t gAlertBoxWidth;  // width of the box drawn in the last frame; 0 = none

void AdvanceCommandLineDash();
void ClearAlertTicker();
// Copies the text (cut to the buffer), starts the 64 flash ticks and
// forgets the jump position.
void PostAlert(const char* text);
// The camera target of a click on the alert just posted.
void SetAlertPosition(int32_t x, int32_t y);
