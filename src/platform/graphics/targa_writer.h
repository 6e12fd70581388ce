// Writing 16-bit Targa pictures: uncompressed true colour, X1R5G5B5 pixels,
// first row at the top (the frame captures and the battle snapshot).
#pragma once
#include <cstdint>

constexpr uint32_t TARGA_HEADER_BYTES = 18;

// Bytes of a w x h 16-bit Targa; 0 when a side is not 1..65535 or the
// picture would pass 2 GB.
uint32_t Targa16Size(int32_t w, int32_t h);
// Encodes w x h pixels (rows top to bottom, w pixels each) into out. Returns
// the bytes written, 0 when a side is out of range or out is too small.
uint32_t EncodeTarga16(const uint16_t* pixels, int32_t w, int32_t h, uint8_t* out, uint32_t outSize);
// Writes the picture to a path of the host system (not a data file); 1 on success.
int32_t WriteTarga16File(const char* hostPath, const uint16_t* pixels, int32_t w, int32_t h);
