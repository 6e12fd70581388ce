// The fog's cloud art: soft grey puffs that darken the edge of the seen area.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t FOG_CLOUD_SIDE = 64;

// A FOG_CLOUD_SIDE square puff of grey (brighter darkens more), 0 outside it
// (the key colour, in the top-left corner); variant 0 and 1 differ in their lumps.
std::vector<uint16_t> FogCloudPixels(int32_t variant);

// data/tgas/fow1.tga and fow2.tga (the software clouds), fow0a.tga and
// fow01.tga (the hardware texture's colour and its alpha).
bool WriteFogArt(const std::string& root, std::string* error);
