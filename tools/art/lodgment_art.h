// Pictures of the buildings a map lodges (drawn from its overlay file): seen
// from above and a little south, as the unit models are, in the overlay's
// own key colour (black) around them.
#pragma once
#include <cstdint>
#include <vector>

enum class LodgmentLook : uint8_t { DEPOT, WATCH_TOWER, SUPPLY_SHED };

// w x h pixels, row by row; 0 (the key colour) where the ground shows.
std::vector<uint16_t> LodgmentPicture(LodgmentLook look, int32_t w, int32_t h);
