// Targa and .TGC picture readers. Pictures come out as top-to-bottom rows of
// X1R5G5B5 pixels in a tracked block that the caller owns.
//
// Targa as read here: byte 2 image type (2 raw, 10 run-length true colour),
// 12 width, 14 height (u16), 16 bits per pixel, 17 descriptor (bit 5 set =
// rows stored top to bottom), pixel data from byte 18 (no ID field, no colour map).
// TGC: u16 width, u16 height, then a DecodeRle16 stream of the pixels.
#pragma once
#include <cstdint>

#include "image.h"

constexpr uint32_t TARGA_HEADER_SIZE = 18;
constexpr uint8_t TARGA_TYPE_RAW = 2;
constexpr uint8_t TARGA_TYPE_RLE = 10;
constexpr uint8_t TARGA_TOP_TO_BOTTOM = 0x20;
constexpr uint32_t TGC_HEADER_SIZE = 4;
// TargaFileExists looks at no more of a name than this.
constexpr int32_t TARGA_NAME_LIMIT = 250;

// Loads a picture: the .TGC of the same name when it exists and is not empty,
// else the 16- or 24-bit Targa. Returns the new pixels (and fills pixels, width,
// height, key colour and texture 0 of image when given), or 0 when the picture
// cannot be used (empty file, other depths, a damaged file). A name with neither
// file is fatal ("Bad Targa Filename %s"); a 16-bit Targa that is not raw is
// fatal ("Must be 16 Bit Uncompressed").
uint16_t* LoadTarga(const char* name, ImageRecord* image);

// The size of the name's non-empty .TGC, else of the named file; 0 for neither.
uint32_t TargaFileExists(const char* name);

// Writes the .TGC name of a picture: the name up to its first "." (or the whole
// name when it has none) followed by ".TGC". At most TARGA_NAME_LIMIT characters
// of the name are looked at, ending early at a control character.
void MakeTgcName(const char* name, char* out, int32_t outSize);

// Converts a 24- or 32-bit Targa of size bytes (raw or run-length) into a new
// outWidth x outHeight block, sampled with 8.8 steps; 0 when the bytes do not
// hold such a picture or a size is not positive.
uint16_t* ConvertTargaTo555(const uint8_t* bytes, uint32_t size, int32_t outWidth, int32_t outHeight);

// A raw 16-bit Targa held in memory (pictures built into the program): a new
// block of its rows, upright; the key colour is the first pixel as stored.
// 0 when it is not 16-bit or is damaged; no buffer is fatal.
uint16_t* ParseTargaInMemory(const uint8_t* bytes, uint32_t size, ImageRecord* image);

// A TGC held in memory: a new block of its decoded pixels (those the stream does
// not cover are 0); 0 for a damaged header. The bytes stay the caller's.
uint16_t* ParseTgcInMemory(const uint8_t* bytes, uint32_t size, ImageRecord* image);
