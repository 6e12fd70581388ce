/*
 * Holds the overlay tables and frees them together; zeroing the count makes LodgmentOverlayIndex
 * answer -1 for every word until the next load.
 */
#include "overlay_store.h"

#include "platform/memory.h"

OverlayRecord* gOverlays;
uint32_t gOverlayCount;
uint16_t** gOverlayPixels;
uint16_t* gOverlayPixelBlock;

void FreeOverlays() {
  FreeMemory(gOverlayPixelBlock);
  FreeMemory(gOverlayPixels);
  FreeMemory(gOverlays);
  gOverlayCount = 0;
}

int32_t LodgmentOverlayIndex(uint32_t graphicWord) {
  if (graphicWord >= gOverlayCount) return -1;
  return static_cast<int32_t>(graphicWord);
}
