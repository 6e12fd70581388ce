// BSE models: the reader over the bytes, the model store's load of the file
// (texture, reader, normals), and one draw of whatever was accepted, so that
// every value a file can carry into the drawing is reached.
#include <cstring>

#include "fuzz_models.h"
#include "fuzz_support.h"
#include "platform/angles.h"
#include "render/bse_model.h"
#include "render/model_draw.h"
#include "render/model_records.h"
#include "render/model_slots.h"
#include "render/soft_target.h"
#include "render/texture_keys.h"
#include "render/view_transform.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitModelFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char error[BSE_ERROR_SIZE];
  RunRejecting([&] {
    ModelSlot& s = gModelSlots[0];
    std::memset(&s, 0, sizeof s);
    s.inUse = 1;
    s.scale = 2.7f;
    ParseBseModel(data, static_cast<uint32_t>(size), "fuzz.BSE", &s, error, sizeof error);
    ReleaseModelSlot(0);
  });
  WriteFuzzFile("data/models/fuzz.BSE", data, size);
  RunRejecting([] {
    const int32_t slot = LoadModel("data\\models\\fuzz.bse", 2.0f, 0, 0);
    if (slot < 0) return;
    gModelSlots[slot].lightType = LIGHT_VERTEX;
    gShadowCaster = 1;
    DrawModel(slot, 32, 24, 100, 700, 50, 1.0f, 0, 0);
    DrawModel(slot, 32, 24, 100, 701, 50, 1.0f, -50, 0);
    gShadowCaster = 0;
  });
  EmptyModelStore();
  EndFuzzRun();
  return 0;
}
