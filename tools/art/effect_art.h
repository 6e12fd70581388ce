// The pictures of a fight: blasts that flare and fade, smoke that rises and
// drifts, flames with their smoke above them, debris, craters, splashes, a burnt-out hulk, a
// building's rubble, a sunk ship's slick and the shells
// and bullets in flight. Sprite frames keep the key colour in their first
// pixel, so everything outside the drawing is left out.
#pragma once
#include <cstdint>
#include <vector>

#include "formats/sprite_writers.h"

enum class EffectLook : uint8_t { BLAST, DEBRIS, SMOKE, BILLOW, FIRE, CRATER, SPLASH, WRECK, RUBBLE, SLICK };

// frames frames of an effect first pixels across at its first frame, growing by grow each frame.
std::vector<SpriteFrameSpec> EffectFrames(EffectLook look, uint32_t first, uint32_t grow, int32_t frames);
// A round shell or bullet w pixels across: a white-hot core in a glow of colour.
std::vector<uint16_t> ProjectilePicture(int32_t w, uint16_t colour);