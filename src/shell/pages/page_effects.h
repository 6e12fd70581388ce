// The laser drawing and the colour fade of pages (shell/pages/page_effects.cpp):
// the pieces the frame loop calls and the rules the tests look at.
//
// State: the two laser files are loaded once per page (LASER_DRAW) and freed
// by FreePage; the laser state of this frame lives from the element's step to
// its pointer drawing.
#pragma once
#include <cstdint>

// The picture frames (colour, then its mask) the laser shows at a step.
struct LaserFrames {
  uint32_t colour, mask;
};
LaserFrames LaserFramesForStep(int32_t step, int32_t pairs, uint32_t count);
// The pointer's frame and its offset from the element's corner at a step,
// for scaled picture frames of w x h.
struct LaserPointerPlace {
  uint32_t frame;
  int32_t dx, dy;
};
LaserPointerPlace LaserPointerFor(int32_t step, int32_t pairs, uint32_t pointerFrames, int32_t w, int32_t h);
// Each 5-bit channel from the from frame's (0 without one) toward the to
// frame's by step, stopping there.
void FadeFrameStep(const uint16_t* to, const uint16_t* from, int32_t step, uint16_t* out, uint32_t n);
// The slow machine's form: the to frame copied in when step is 0.
void CopyFadeFrame(const uint16_t* to, const uint16_t* from, int32_t step, uint16_t* out, uint32_t n);
// Loads both files whole when not loaded yet; a missing or broken picture
// file is fatal ("Laser Filename is Bad"), the pointer file likewise ("...2").
void LoadLaserFiles(const char* picture, const char* pointer);
void FreeLaserFiles();
// After the element is drawn: the laser pointer and the frame pair.
void DrawPageEffectsAfter(int32_t element, bool drawn);
