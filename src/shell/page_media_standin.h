// Test counters of the page-media stand-ins (shell/page_media_standin.cpp).
#pragma once
#include <cstdint>

extern const char* const kPageMediaStandIns[];
extern const int32_t kPageMediaStandInCount;

struct PageMediaStandInCalls {
  int32_t mediaRows, effectRows, campaignRows, soundsPlayed, hoverSounds;
  int32_t lastKeyword;
};
extern PageMediaStandInCalls gPageMediaStandIn;
