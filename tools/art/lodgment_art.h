// The pictures of the buildings lodged in the sample map, seen from above:
// a pitched roof over its walls, and the same roof holed and scorched once
// a damage stage has hit it (the rubble is the effects' own). The clear
// pixels are the key colour.
#pragma once
#include <cstdint>
#include <vector>

std::vector<uint16_t> LodgedBuildingPicture(int32_t w, int32_t h, uint16_t roof, bool damaged);
