// The 16-bit run-length form shared by .TGC pictures and sprite frames:
// 0xFFFF ends the stream; a word n below 0x8000 repeats the next word n times
// (n = 0 still consumes it); a word 0x8000..0xFFFE is followed by (word & 0x7FFF)
// literal words.
#pragma once
#include <cstdint>

constexpr uint16_t RLE16_END = 0xFFFF;
constexpr uint16_t RLE16_LITERAL = 0x8000;

// Decodes the little-endian stream of streamBytes bytes into destination and
// returns the number of pixels written. Stops at the end word, at the end of the
// input or after limit pixels, whichever comes first, so a corrupt stream can
// neither overrun the picture nor read past its bytes.
uint32_t DecodeRle16(const uint8_t* stream, uint32_t streamBytes, uint16_t* destination, uint32_t limit);
