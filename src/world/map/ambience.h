// Ambient sounds of the map: water where the tile map last saw river or
// ocean, and the tileset's own cues at the camera.
//
// State: a call counter, cleared at each mission start (ResetAmbientSounds).
#pragma once
#include <cstdint>

// Once per frame of the mission loop; does its work every 30th call.
void PlayAmbientSounds();
// The next call is the first of 30 again.
void ResetAmbientSounds();
