// LightWave models: the object file and its .uv companion (the two parts of
// the input), loaded through the model store with a texture present so the
// .uv file's textured path is reached, then drawn once.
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
  const std::vector<uint8_t> texture = MakeTarga16(128, 4, std::vector<uint16_t>(128 * 4, 0x1234), true);
  WriteFuzzFile("data/models/fuzz.TGA", texture.data(), texture.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> parts = SplitFuzzParts(data, size, 2);
  WriteFuzzFile("data/models/fuzz.LWO", parts[0]);
  if (parts.size() > 1) WriteFuzzFile("data/models/fuzz.uv", parts[1]);
  else RemoveFuzzFile("data/models/fuzz.uv");
  RunRejecting([] {
    const int32_t slot = LoadModel("data\\models\\fuzz.lwo", 1.0f, 0, 0);
    if (slot < 0) return;
    gModelSlots[slot].lightType = LIGHT_VERTEX;
    DrawModel(slot, 32, 24, 100, 700, 50, 1.0f, 0, 0);
  });
  EmptyModelStore();
  EndFuzzRun();
  return 0;
}
