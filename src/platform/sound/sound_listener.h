// Where positional sounds are heard from: the centre of the view and its zoom.
// The camera keeps them, a layer above the sound (render/view_transform.cpp
// answers), so the sound asks through this one call.
#pragma once

struct SoundListener {
  float x;
  float y;
  float zoom;
};

SoundListener CurrentSoundListener();
