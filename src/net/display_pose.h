// The display pose of an object: what the renderer draws, moved each frame
// toward the simulated pose (net/display_pose.cpp).
#pragma once
#include <cstdint>

// Called once per frame for every object by the motion pass, and after each
// catch-up step of a unit a peer's state record moved.
void SyncObjectDisplayPose(int32_t obj);
