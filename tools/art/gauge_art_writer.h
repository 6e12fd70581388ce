// The interface's gauge art: the progress clock (data/clock: the dial mask
// clocka.tga, the 17 frames clock1..17.tga of a dial that fills clockwise from
// twelve o'clock, the fainter mask clocka1.tga and the cover clocka2.tga) and
// the ten record buttons of the resource list's class tabs (data/tgas:
// recbut01..05.tga chosen, recbut06..10.tga under the pointer, each labelled
// with its class).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t CLOCK_ART_SIDE = 24;
constexpr int32_t RECORD_BUTTON_WIDTH = 39;
constexpr int32_t RECORD_BUTTON_HEIGHT = 12;

// Frame f (0..16) of the dial: f sixteenths filled.
std::vector<uint16_t> ClockDialPicture(int32_t frame);
bool WriteGaugeArt(const std::string& root, std::string* error);
