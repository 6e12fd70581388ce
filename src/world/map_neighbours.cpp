#include "world/map_neighbours.h"

#include "world/objects.h"

int32_t gNightMission;
int32_t gWeather[3];

void ClearPathCache() {}
void ClearOrderListStore() {}
void TintMapArt(int32_t, int32_t, int32_t) {}

int32_t AddLodgment(uint32_t graphicWord, int32_t x, int32_t y) {
  if (gLodgmentCount < 0 || gLodgmentCount >= MAX_APPENDED_LODGMENTS) return -1;
  int32_t i = gLodgmentCount++;
  gLodgments[i] = PlacementRecord{};
  gLodgments[i].graphicWord = graphicWord;
  gLodgments[i].x = static_cast<float>(x);
  gLodgments[i].y = static_cast<float>(y);
  return i;
}
