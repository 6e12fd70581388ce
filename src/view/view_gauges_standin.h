// Test counters of the gauge stand-ins (view/view_gauges_standin.cpp).
#pragma once
#include <cstdint>

struct ViewGaugeCalls {
  int32_t markerBoxes;
  int32_t lastX, lastY;  // where the last one was asked for
};
extern ViewGaugeCalls gViewGaugeCalls;
