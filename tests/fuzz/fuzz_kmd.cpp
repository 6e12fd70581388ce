// Legacy KMD models: the polygon list loaded through the model store (a
// texture present, so the textured path is reached), a detail level loaded
// into the same slot, and one draw of what was accepted.
#include <cstring>

#include "fuzz_models.h"
#include "fuzz_support.h"
#include "../../tools/formats/image_writers.h"
#include "platform/angles.h"
#include "render/model_draw.h"
#include "render/model_records.h"
#include "render/model_slots.h"
#include "render/soft_target.h"
#include "render/texture_keys.h"
#include "render/view_transform.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitModelFuzzing();
  const std::vector<uint8_t> texture = MakeTarga16(128, 8, std::vector<uint16_t>(128 * 8, 0x2345), true);
  WriteFuzzFile("data/models/fuzz.TGA", texture.data(), texture.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("data/models/fuzz.KMD", data, size);
  RunRejecting([] {
    const int32_t slot = LoadModel("data\\models\\fuzz.kmd", 1.0f, 0, 0);
    if (slot < 0) return;
    LoadModel("data\\models\\fuzz.kmd", 0.5f, 1, slot);
    gModelSlots[slot].lightType = LIGHT_FACE;
    DrawModel(slot, 32, 24, 100, 700, 50, 1.0f, 0, 0);
  });
  EmptyModelStore();
  EndFuzzRun();
  return 0;
}
