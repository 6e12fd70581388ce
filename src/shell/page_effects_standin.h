// Test counters of the page-effect stand-ins (shell/page_effects_standin.cpp).
#pragma once
#include <cstdint>

extern const char* const kPageMediaStandIns[];
extern const int32_t kPageMediaStandInCount;

struct PageMediaStandInCalls {
  int32_t effectRows;
  int32_t lastKeyword;
};
extern PageMediaStandInCalls gPageMediaStandIn;
