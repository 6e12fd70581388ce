// The alert ticker: the flashing line in the top right corner of the mission
// screen that announces a unit under fire, a launch and the like; a click on
// it moves the camera to the event. The world keeps its state and posts to
// it (world/alerts.cpp); the mission view draws it (view/alert_ticker.cpp).
// The dash phase of the command lines on the map moves on with each world
// tick (world/orders/command_line_dash.cpp); the interface draws with it.
//
// State: the ticker for the mission (ClearAlertTicker at mission start); the
// dash phase runs for the program.
#pragma once
#include <cstdint>

constexpr int32_t ALERT_TEXT_SIZE = 256;
constexpr int32_t ALERT_FLASH_TICKS = 64;

extern char gAlertText[ALERT_TEXT_SIZE];
extern int32_t gAlertTicks;    // flash ticks left; 0 = no alert
extern int32_t gAlertJumpX;    // camera target of a click; (0, 0) = none
extern int32_t gAlertJumpY;
extern int32_t gAlertBoxWidth;  // width of the box drawn in the last frame; 0 = none

extern int32_t gCommandLineDash;
// Adds 8 to the dash phase; once per world tick.
void AdvanceCommandLineDash();
void ClearAlertTicker();
// Copies the text (cut to the buffer), starts the 64 flash ticks and
// forgets the jump position.
void PostAlert(const char* text);
// The camera target of a click on the alert just posted.
void SetAlertPosition(int32_t x, int32_t y);
