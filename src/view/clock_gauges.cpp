/*
 * Loads, draws and frees the pictures of a progress dial, all held in gClockImages. A draw call
 * picks its picture with ClockFrame, sizes it with CentredBox and blends it through one of two
 * masks; the cover takes a frame's size but draws its own picture. A record without pixels makes
 * the draw call return early, so nothing appears before loading or after freeing.
 */
#include "view/clock_gauges.h"

#include <cstdio>

#include "platform/graphics/blitters.h"
#include "platform/memory.h"
#include "platform/graphics/targa.h"

ImageRecord gClockImages[CLOCK_IMAGES];

namespace {

void FreeClockImage(ImageRecord* image) {
  if (image->pixels) FreeMemory(image->pixels);
  *image = ImageRecord{};
}

// The frame's image, or null when the frame is negative or not loaded.
ImageRecord* ClockFrame(int32_t frame) {
  if (frame < 0) return nullptr;
  // Without this limit frame 17 would land on slot 18, which holds the alternate mask.
  if (frame > CLOCK_FRAMES - 1) frame = CLOCK_FRAMES - 1;
  ImageRecord* image = &gClockImages[CLOCK_FIRST_FRAME + frame];
  return image->pixels ? image : nullptr;
}

struct ClockBox {
  int32_t x, y, w, h;
};

ClockBox CentredBox(const ImageRecord& image, int32_t x, int32_t y, float scale) {
  // Sizes are truncated before halving: a width of 45 at scale 0.5 gives 22, so the left edge is x
  // - 11.
  const int32_t w = static_cast<int32_t>(static_cast<float>(image.width) * scale);
  const int32_t h = static_cast<int32_t>(static_cast<float>(image.height) * scale);
  return {x - w / 2, y - h / 2, w, h};
}

void DrawThroughMask(int32_t frame, int32_t x, int32_t y, float scale, int32_t mask) {
  ImageRecord* image = ClockFrame(frame);
  if (!image) return;
  const ClockBox b = CentredBox(*image, x, y, scale);
  // A small scale can truncate a side to 0, which leaves nothing to blit.
  if (b.w < 1 || b.h < 1) return;
  const ImageRecord* m = &gClockImages[mask];
  // A mask of another size cannot be stepped with the frame; blend without it.
  if (!m->pixels || m->width != image->width || m->height != image->height) m = nullptr;
  BlitImageScaledBlended(image, m, b.x, b.y, b.w, b.h);
}

}  // namespace

void LoadClockImages() {
  LoadTarga("data\\clock\\clocka.tga", &gClockImages[CLOCK_MASK]);
  for (int32_t i = 0; i < CLOCK_FRAMES; ++i) {
    char name[32];
    // File numbers start at 1 and frames at 0: frame 0 is clock1.tga in slot 1, frame 16 is
    // clock17.tga in slot 17.
    std::snprintf(name, sizeof name, "data\\clock\\clock%d.tga", i + 1);
    LoadTarga(name, &gClockImages[CLOCK_FIRST_FRAME + i]);
  }
  LoadTarga("data\\clock\\clocka1.tga", &gClockImages[CLOCK_ALT_MASK]);
  LoadTarga("data\\clock\\clocka2.tga", &gClockImages[CLOCK_COVER]);
}

void FreeClockImages() {
  for (ImageRecord& image : gClockImages) FreeClockImage(&image);
}

void DrawClockFrame(int32_t frame, int32_t x, int32_t y, float scale) {
  DrawThroughMask(frame, x, y, scale, CLOCK_MASK);
}

void DrawClockFrameAlt(int32_t frame, int32_t x, int32_t y, float scale) {
  DrawThroughMask(frame, x, y, scale, CLOCK_ALT_MASK);
}

void DrawClockCover(int32_t frame, int32_t x, int32_t y, float scale) {
  ImageRecord* sized = ClockFrame(frame);
  ImageRecord* cover = &gClockImages[CLOCK_COVER];
  // The frame must be loaded too, although it is not drawn, because its width and height give the
  // cover's box.
  if (!sized || !cover->pixels) return;
  const ClockBox b = CentredBox(*sized, x, y, scale);
  if (b.w <= 0 || b.h <= 0) return;
  BlitImageScaledKeyedClipped(cover, b.x, b.y, b.w, b.h);
}
