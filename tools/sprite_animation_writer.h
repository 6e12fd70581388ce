// Writer of plain sprite-animation files (.spt): 16-bit frames, no palette,
// no run-length coding.
#pragma once
#include <cstdint>
#include <vector>

// frames frames of width x height pixels, frame k filled with colour + k.
std::vector<uint8_t> MakeSpriteAnimation16(uint32_t width, uint32_t height, uint32_t frames, uint16_t colour);
