// Overlays: the images that lodgments are drawn with, as read from the map's
// overlay file.
//
// Tables: empty at start-up; refilled by LoadOverlayFile; freed at mission
// teardown by FreeOverlays.
#pragma once
#include <cstddef>
#include <cstdint>

// At most as many overlays as a lodgment's 15-bit graphic word can name.
constexpr uint32_t OVERLAY_CAPACITY = 32768;
constexpr uint8_t OVERLAY_ANIMATED = 3;   // animationKind: steps to next every 100 ms
constexpr uint8_t OVERLAY_BRIGHTENED = 4; // blendMode: drawn at the brightness byte

// 44 bytes, in the file and in memory; the drawing reads it by offset.
struct OverlayRecord {
  uint32_t pixels;  // in the file nonzero when pixels follow; in memory the overlay index + 1 (0 none)
  uint32_t width;
  uint32_t height;
  uint16_t keyColour;
  uint8_t destructible;   // 14: 1 = a lodgment of this overlay steps along the damaged-overlay chain
  uint8_t stored15;       // 15, kept as read
  uint16_t damagedOverlay;  // 16: the overlay shown once a damage stage completes (0 none)
  uint8_t stored18[7];    // 18..24, kept as read
  uint8_t bucketLift;    // 25: height offset added to y for the mini-map bucket
  uint8_t animationKind; // 26
  uint8_t blendMode;     // 27
  uint8_t stored28[2];   // 28..29, kept as read
  uint8_t heightOffset;  // 30
  uint8_t anchorX;       // 31
  uint8_t anchorY;       // 32
  uint8_t stored33[2];   // 33..34, kept as read
  int8_t brightness;     // 35
  uint8_t underlay;      // 36: overlay drawn first under this one (0 none)
  uint8_t stored37[5];   // 37..41, kept as read (39 and 40 are set when lodgments become objects)
  uint16_t next;         // 42: overlay index of the next animation frame (0 none)
};
static_assert(sizeof(OverlayRecord) == 44);
static_assert(offsetof(OverlayRecord, width) == 4);
static_assert(offsetof(OverlayRecord, height) == 8);
static_assert(offsetof(OverlayRecord, keyColour) == 12);
static_assert(offsetof(OverlayRecord, destructible) == 14);
static_assert(offsetof(OverlayRecord, damagedOverlay) == 16);
static_assert(offsetof(OverlayRecord, bucketLift) == 25);
static_assert(offsetof(OverlayRecord, animationKind) == 26);
static_assert(offsetof(OverlayRecord, blendMode) == 27);
static_assert(offsetof(OverlayRecord, heightOffset) == 30);
static_assert(offsetof(OverlayRecord, anchorX) == 31);
static_assert(offsetof(OverlayRecord, brightness) == 35);
static_assert(offsetof(OverlayRecord, underlay) == 36);
static_assert(offsetof(OverlayRecord, stored37) == 37);
static_assert(offsetof(OverlayRecord, next) == 42);

extern OverlayRecord* gOverlays;
extern uint32_t gOverlayCount;
// Parallel to gOverlays: each overlay's width x height pixels, or null.
extern uint16_t** gOverlayPixels;
// The one block that holds every overlay's pixels (so that a file with many
// overlays cannot use up the memory manager's block slots).
extern uint16_t* gOverlayPixelBlock;

void FreeOverlays();
// The overlay a lodgment's graphic word names, or -1 when it names none: the
// whole word must lie below the overlay count.
int32_t LodgmentOverlayIndex(uint32_t graphicWord);
