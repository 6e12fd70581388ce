// The sample skirmish set: two skirmish maps (files 50 and 51) with both
// nations' headquarters and tanks, the skirmish opponent's scripts, the
// skirmish screen's art (with the save and load screen's, which shares its
// back button), the debriefing's art and animations, and the
// credits text with its font, music and picture.
#pragma once
#include <cstdint>
#include <string>

constexpr int SAMPLE_SKIRMISH_FIRST = 50;
// The opponent's reinforcements arrive when the main clock runs out (in world
// ticks): the skirmish is lost unless the enemy headquarters falls first.
// Border Clash (50) gives the player time; River Raid (51) is a quick raid.
// River Raid is shorter still on Hard, a raid against the first wave.
constexpr int SAMPLE_SKIRMISH_CLOCK = 15000;
constexpr int SAMPLE_SKIRMISH_QUICK_CLOCK = 6000;
constexpr int SAMPLE_SKIRMISH_QUICK_HARD_CLOCK = 3000;
// The computer's commander (a script carrier of side 2) orders tanks at its
// headquarters, each costing this much supply: the first two at
// SAMPLE_SKIRMISH_FIRST_ORDER (world ticks, 20 a second), so that the first
// wave is on its way at about tick 2400.
constexpr uint32_t SAMPLE_SKIRMISH_COMMANDER_ID = 5002;
constexpr int SAMPLE_SKIRMISH_TANK_COST = 200;
constexpr int SAMPLE_SKIRMISH_FIRST_ORDER = 2280;

bool WriteSampleSkirmish(const std::string& root, std::string* error);
