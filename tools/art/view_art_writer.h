// The mission view's small pictures: the light filters (a soft round glow by
// day and a bluish one by night, with the colour and alpha pages of the
// hardware glow), the side marks over selected units with their a-masks and
// the stacked strip, and the four edge arrows, under data/tgas.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The glow: a disc whose brightness falls from the centre to the rim; the
// corner pixel (0, the key) stays outside it.
std::vector<uint16_t> GlowPicture(int32_t size, int32_t red, int32_t green, int32_t blue);
bool WriteViewArt(const std::string& root, std::string* error);
