// WAV files, read for the sound converter and for taunts stored as .wav.
#pragma once
#include <cstdint>

struct WavInfo {
  uint16_t formatTag;
  uint16_t channels;
  uint32_t rate;
  uint16_t bitsPerSample;
  uint32_t dataOffset;  // from the start of the file
  uint32_t dataBytes;   // bounded by the bytes the file holds
};

// Walks the RIFF chunks for "fmt " and "data", wherever they are. False, with
// *why set, when either is missing or a chunk runs past the end.
bool ParseWavFile(const uint8_t* bytes, uint32_t size, WavInfo* out, const char** why);

// The ZERU block (BuildZeruBlock) of a 16-bit mono or stereo WAV held in
// memory; 0, with *why set, for any other WAV.
uint8_t* ConvertWavBytesToZeru(const uint8_t* bytes, uint32_t size, const char** why);
// Writes a ZERU file from a 16-bit WAV file; false (and nothing written) when
// the WAV is missing, not 16-bit, or damaged, with the reason in *why when given.
bool ConvertWavToVag(const char* wavPath, const char* zeruPath, const char** why = nullptr);
// The ZERU block of a 16-bit WAV file, 0 (reason in *why) when it cannot be converted.
uint8_t* LoadWavAsZeru(const char* wavPath, const char** why = nullptr);
