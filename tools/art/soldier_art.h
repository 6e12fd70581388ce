// The sample riflemen: a small figure seen from above in its side's colour,
// one sprite set per heading (eight, counter-clockwise from east, as the
// game picks a set by heading), each a standing frame and four walking
// frames; every frame is followed by its alpha mask, as a directional set
// is drawn translucent.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/sprite_writers.h"

constexpr int32_t SOLDIER_DIRECTIONS = 8;
constexpr int32_t SOLDIER_FRAMES = 5;  // frame 0 standing, 1..4 a stride
constexpr int32_t SOLDIER_SIZE = 21;

// The picture of one frame: the key colour outside the figure.
std::vector<uint16_t> SoldierFrame(int32_t direction, int32_t frame, uint16_t team);
// The sprite set of one heading: picture and mask for each frame.
std::vector<SpriteFrameSpec> SoldierSpriteSet(int32_t direction, uint16_t team);
// Writes the eight sets under art (a folder ending in '/') as prefix0.spt..prefix7.spt.
bool WriteSoldierSprites(const std::string& art, const std::string& prefix, uint16_t team, std::string* error);
// The resource lines that draw a unit with those sets from the data folder
// (dataArt ends in '\'): the sets by heading, the frame count and the
// walking row (frame 0 standing, 1..4 looping, three ticks a frame), and the
// icon used for its portrait and production button.
std::vector<std::string> SoldierResourceLines(const std::string& dataArt, const std::string& prefix,
                                              const std::string& icon);
