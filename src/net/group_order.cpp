#include "net/group_order.h"

int32_t gGroupOrderMode = 0;
int32_t gGroupOrderX = 0;
int32_t gGroupOrderY = 0;
int32_t gGroupOrderTarget = 0;
int32_t gGroupOrderUnitCount = 0;
uint32_t gGroupOrderStamp = 0;
uint32_t gGroupOrderUnits[GROUP_ORDER_MAX_UNITS];
uint32_t gGroupOrderTargets[GROUP_ORDER_MAX_UNITS];
int32_t gGroupOrderXs[GROUP_ORDER_MAX_UNITS];
int32_t gGroupOrderYs[GROUP_ORDER_MAX_UNITS];

int32_t AppendGroupOrderUnit(uint32_t id, uint32_t targetId, int32_t x, int32_t y) {
  if (gGroupOrderUnitCount < 0) gGroupOrderUnitCount = 0;
  if (gGroupOrderUnitCount >= GROUP_ORDER_MAX_UNITS) return 0;
  const int32_t n = gGroupOrderUnitCount++;
  gGroupOrderUnits[n] = id;
  gGroupOrderTargets[n] = targetId;
  gGroupOrderXs[n] = x;
  gGroupOrderYs[n] = y;
  return 1;
}
