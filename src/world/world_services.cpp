/*
 * Keeps a fixed table of object records that SetObjectStandIn fills and the getters read back by
 * slot number.
 */
#include "world/world_services.h"

namespace {

struct ObjectStandIn {
  int32_t holderSide;
  int32_t resourceIndex;
  float x, y;
};
ObjectStandIn gObjectStandIns[WORLD_OBJECT_SLOTS];

// Slots run from 0 to 3095. For -1 or 3096 the getters give zeros and the setter drops the write.
bool Valid(int32_t object) { return object >= 0 && object < WORLD_OBJECT_SLOTS; }

}  // namespace

int32_t GetObjectHolderSide(int32_t object) { return Valid(object) ? gObjectStandIns[object].holderSide : 0; }

int32_t GetObjectResourceIndex(int32_t object) {
  return Valid(object) ? gObjectStandIns[object].resourceIndex : 0;
}

void GetObjectPosition(int32_t object, float* x, float* y) {
  *x = Valid(object) ? gObjectStandIns[object].x : 0.0f;
  *y = Valid(object) ? gObjectStandIns[object].y : 0.0f;
}

void SetObjectStandIn(int32_t object, int32_t holderSide, int32_t resourceIndex, float x, float y) {
  if (Valid(object)) gObjectStandIns[object] = ObjectStandIn{holderSide, resourceIndex, x, y};
}
