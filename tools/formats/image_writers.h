// Writers of the picture formats the game reads: Targa (16-bit in either row
// order, 24- and 32-bit raw or run-length) and TGC with its RLE16 stream.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A 24/32-bit pixel as 0xAARRGGBB.
using Argb = uint32_t;

struct TargaOptions {
  bool topToBottom = true;  // descriptor bit 5
  bool runLength = false;   // image type 10 (24/32-bit only)
};

// pixels: width x height, rows top to bottom, whatever row order is stored.
std::vector<uint8_t> MakeTarga16(uint16_t width, uint16_t height, const std::vector<uint16_t>& pixels,
                                 bool topToBottom);
std::vector<uint8_t> MakeTarga24(uint16_t width, uint16_t height, const std::vector<Argb>& pixels,
                                 const TargaOptions& options);
std::vector<uint8_t> MakeTarga32(uint16_t width, uint16_t height, const std::vector<Argb>& pixels,
                                 const TargaOptions& options);

// The RLE16 stream of the pixels, end word included, as little-endian bytes.
std::vector<uint8_t> EncodeRle16(const uint16_t* pixels, uint32_t count);
std::vector<uint8_t> MakeTgc(uint16_t width, uint16_t height, const std::vector<uint16_t>& pixels);

// Writes bytes to path (folders must exist); false and *error when it cannot.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

// The sample pictures: data/tgas/border.tga.
bool WriteImageSamples(const std::string& root, std::string* error);
