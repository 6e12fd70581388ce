// A fresh null display for each test: no mode, no faults, the window active.
#pragma once
#include <gtest/gtest.h>

#include "os/os_display.h"
#include "os/os_events.h"
#include "platform/graphics/cursors.h"
#include "platform/device3d.h"
#include "platform/display.h"
#include "platform/input.h"

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gDisplayChangeFlag = 0;
    ReleaseDisplay();
    OsForceNullDisplay(true);
    OsSetNullDisplayFaults({});
    gModeForceCounter = 0;
    OsSetFocusForTest(1);
    gAppActive = 1;
    gHardware3D = 0;
    gFrameTriangleCount = 0;
    SetCursorVisible(0);
  }
  void TearDown() override {
    OsSetFocusForTest(-1);
    gHardware3D = 0;
    OsSetNullDisplayFaults({});
    gDisplayChangeFlag = 0;
    ReleaseDisplay();
  }
  // Pixel (x, y) of what the null display shows.
  static uint16_t Shown(int32_t x, int32_t y) {
    OsNullDisplayState s = OsGetNullDisplayState();
    const uint8_t* p = s.front + static_cast<size_t>(y) * s.pitch + static_cast<size_t>(x) * 2;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
  }
  static void Fault(bool OsNullDisplayFaults::*which) {
    OsNullDisplayFaults f = {};
    f.*which = true;
    OsSetNullDisplayFaults(f);
  }
};
