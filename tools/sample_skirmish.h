// The sample skirmish set: two skirmish maps (files 50 and 51) with both
// nations' headquarters and tanks, the skirmish opponent's scripts, the
// skirmish screen's art (with the save and load screen's, which shares its
// back button), the debriefing's art and animations, and the
// credits text with its font, music and picture.
#pragma once
#include <string>

constexpr int SAMPLE_SKIRMISH_FIRST = 50;
// The opponent's reinforcements arrive when the main clock runs out (in world
// ticks): the skirmish is lost unless the enemy headquarters falls first.
// Border Clash (50) gives the player time; River Raid (51) is a quick raid.
constexpr int SAMPLE_SKIRMISH_CLOCK = 15000;
constexpr int SAMPLE_SKIRMISH_QUICK_CLOCK = 600;

bool WriteSampleSkirmish(const std::string& root, std::string* error);
