/*
 * Lays out an animation in memory, little-endian throughout: frame count, table of frame offsets,
 * then the frames themselves.
 */
#include "sprite_animation_writer.h"

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> MakeSpriteAnimation16(uint32_t width, uint32_t height, uint32_t frames, uint16_t colour) {
  std::vector<uint8_t> out;
  PutU32(out, frames);
  uint32_t frameSize = 8 + width * height * 2;
  // Offsets count from the start of the data: two 4 x 4 frames of 40 bytes begin at 12 and 52.
  uint32_t first = 4 + 4 * frames;
  for (uint32_t k = 0; k < frames; ++k) PutU32(out, first + k * frameSize);
  for (uint32_t k = 0; k < frames; ++k) {
    PutU32(out, width);
    PutU32(out, height);
    // Wraps past 0xFFFF to 0.
    uint16_t c = static_cast<uint16_t>(colour + k);
    for (uint32_t i = 0; i < width * height; ++i) {
      out.push_back(static_cast<uint8_t>(c));
      out.push_back(static_cast<uint8_t>(c >> 8));
    }
  }
  return out;
}
