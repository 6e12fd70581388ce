// Writer of sprite animations (.spt / .S16): plain, run-length or paletted
// frames, each frame at a 4-aligned offset.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class SpriteStorage { Plain, RunLength, Paletted };

struct SpriteFrameSpec {
  uint32_t width = 0, height = 0;
  std::vector<uint16_t> pixels;   // plain and run-length frames
  std::vector<uint16_t> palette;  // paletted frames
  std::vector<uint8_t> indexes;   // width x height
  std::vector<uint8_t> alpha;     // width x height, 0..31
  // Paletted frames: palette entry 0 is the key the keyed blit leaves out
  // (written as the palette's count), so index 0 marks the clear pixels.
  bool keyFirst = false;
};

// A paletted frame is keyed by its colour count, so a palette holding a
// colour equal to its count gets copies of its first colour appended until none does.
std::vector<uint8_t> MakeSpriteAnimation(const std::vector<SpriteFrameSpec>& frames, SpriteStorage storage);
// A frame of one colour with a frame-numbered stripe (plain and run-length).
SpriteFrameSpec MakeFlatFrame(uint32_t width, uint32_t height, uint16_t colour, uint16_t stripe);

// The sample art: the cursor frames under data/cursor, the loading-screen
// pictures and strip under data/tgas, the ocean pictures and animations under
// data/ambient.
bool WriteSpriteSamples(const std::string& root, std::string* error);
