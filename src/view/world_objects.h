// Drawing the world's objects into the terrain view once a frame: collected
// into row buckets so that nearer objects cover farther ones (no sorting),
// each drawn with its links, ground shadow, attached glow and build clocks as
// a model, still or directional image, sprite animation, directional sprite or
// lodgment overlay; terrain pixels of the foreground layer laid over the band
// of objects behind them; then the deploy marker, the placement preview and
// the target and highlight markers.
//
// The pass writes back into the world, as the game always has: every drawn
// object's screen box, the last-frame flag of sprite objects (which ends
// effects), the headings and tilts its links copy, the wrapped headings of
// directional sprites, the controlling side, attached-light slots of lights
// that went out, and a right-click on an own pending site removes it.
//
// State: the row buckets are rebuilt by every call.
#pragma once
#include <cstdint>

constexpr int32_t ROW_BUCKET_SLOTS = 4800;
// The view height the buckets allow (three bands of rows).
constexpr int32_t ROW_BUCKET_VIEW_LIMIT = ROW_BUCKET_SLOTS / 3;
// Objects this far (pixels) outside the view are still drawn.
constexpr float VIEW_MARGIN = 300.0f;

extern int32_t gRowBuckets[ROW_BUCKET_SLOTS];

void DrawWorldObjects(int32_t screenX, int32_t screenY, int32_t viewWidth, int32_t viewHeight, int32_t scrollX,
                      int32_t scrollY, float zoom);

// The row bucket of an object whose ground row (view pixels) is gy, with N
// the view height and H the render target's height; before clamping the
// computed ones to 0 .. 3N - 1.
int32_t RowBucketOf(int32_t obj, float gy, int32_t n, int32_t h);
