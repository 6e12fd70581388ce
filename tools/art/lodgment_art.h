// The pictures of the buildings lodged in the sample map, seen from above:
// a pitched roof over its walls; the same roof holed and scorched where a
// damage stage hit it; and holed with fire breaking out of it. The clear
// pixels are the key colour.
#pragma once
#include <cstdint>
#include <vector>

enum LodgmentLook : int32_t { LODGMENT_INTACT, LODGMENT_HOLED, LODGMENT_BURNING };

std::vector<uint16_t> LodgedBuildingPicture(int32_t w, int32_t h, uint16_t roof, LodgmentLook look);
