/*
 * Sets up drawing once per process and undoes model loading after each input, so no slot or
 * texture key carries over.
 */
#include "fuzz_models.h"

#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "platform/angles.h"
#include "render/model_records.h"
#include "render/model_slots.h"
#include "render/model_lines.h"
#include "render/soft_target.h"
#include "render/texture_keys.h"

namespace {

uint16_t gTarget[64 * 48];

}  // namespace

void InitModelFuzzing() {
  InitFuzzProcess();
  InitAngleMath();
  SetSoftwareRenderTarget(gTarget, 64, 48);
}

void EmptyModelStore() {
  for (int32_t s = 0; s < MODEL_SLOTS; ++s) ReleaseModelSlot(s);
  ReleaseShadowTextures();
  ReleaseAllTextureKeys();
  ReleaseKeyframeBlocks();
  // Wiped last, because the releases above go by what the slots still hold.
  std::memset(gModelSlots, 0, sizeof gModelSlots);
}
