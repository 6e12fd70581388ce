// Writers of the sound formats: 16-bit PCM WAV files, and ZERU files made
// through the game's own converter, plus the synthesised sample sounds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A RIFF WAV of 16-bit PCM; frames interleaved when channels is 2. With
// listChunk a LIST chunk sits between "fmt " and "data", as many editors write.
std::vector<uint8_t> BuildWavBytes(const std::vector<int16_t>& pcm, uint16_t channels, uint32_t rate,
                                   bool listChunk = false);
// The ZERU bytes of that PCM, encoded by the game's converter.
std::vector<uint8_t> BuildZeruBytes(const std::vector<int16_t>& pcm, uint16_t channels, uint32_t rate);

bool WriteBytesFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

// Test signals. The amplitude is in sample units (32767 full scale).
std::vector<int16_t> MakeSine(uint32_t frames, uint32_t rate, float hz, float amplitude);

// The sound of a built-in cue id (1..67): tones, noise bursts and chords,
// clearly different per id. stereo is set for the stereo ones.
std::vector<int16_t> SynthesiseCue(int32_t id, uint32_t rate, bool* stereo);

// Every cue file, the four music tracks and the taunts of the sample data set.
bool WriteSampleSounds(const std::string& root, std::string* error);
