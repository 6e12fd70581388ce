// The sound converter's sample material: WAV files under data\wavs (a bell
// chime in 16-bit mono, an engine passing by in 16-bit stereo, and a whistle
// in 8-bit mono, which the converter refuses) and the working folder's
// sounds.lst naming the game's cue files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A RIFF WAV of 8-bit unsigned PCM (128 is silence); frames interleaved when
// channels is 2.
std::vector<uint8_t> BuildWav8Bytes(const std::vector<uint8_t>& pcm, uint16_t channels, uint32_t rate);

// The sample WAVs' sounds (16-bit; stereo frames interleaved).
std::vector<int16_t> MakeChime(uint32_t rate);
std::vector<int16_t> MakeEnginePass(uint32_t rate);  // stereo

bool WriteSampleSoundList(const std::string& root, std::string* error);
