// ASE scenes: the mesh read through the model store (a texture present, so
// the texture-vertex lines are taken), then the keyframes counted and filled
// as the model viewer does, posed once and drawn.
#include <cstring>

#include "fuzz_models.h"
#include "fuzz_support.h"
#include "../../tools/formats/image_writers.h"
#include "platform/angles.h"
#include "platform/memory.h"
#include "render/model_draw.h"
#include "render/model_frames.h"
#include "render/model_lines.h"
#include "render/model_records.h"
#include "render/model_slots.h"
#include "render/model_sources.h"
#include "render/soft_target.h"
#include "render/texture_keys.h"
#include "render/view_transform.h"

// Runs once before the inputs, which replace only the ASE file, so one texture serves them all.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitModelFuzzing();
  const std::vector<uint8_t> texture = MakeTarga16(128, 16, std::vector<uint16_t>(128 * 16, 0x3456), true);
  WriteFuzzFile("data/models/fuzz.TGA", texture.data(), texture.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("data/models/fuzz.ASE", data, size);
  RunRejecting([] {
    const int32_t slot = LoadModel("data\\models\\fuzz.ase", 1.0f, 0, 0);
    if (slot < 0) return;
    ModelSlot& m = gModelSlots[slot];
    const char* name = "data\\models\\fuzz.ASE";
    // With no keyframe buffer this pass only counts; gAseFrameCount then gives the size to
    // allocate.
    ReadAseAnimation(name, nullptr, m.mesh.vertexCount, m.scale, 64, m.mesh.polygonCount, &m.mesh.animatedUvs, slot);
    const int32_t frames = gAseFrameCount;
    if (frames > 0) {
      // Each vertex takes 12 bytes, three floats, in every frame: 10 vertices over 5 frames need
      // 600 bytes.
      m.keyframes = static_cast<float*>(AllocateMemory(static_cast<uint32_t>(m.mesh.vertexCount * frames * 12)));
      m.frameCount = frames;
      // The second pass fills the buffer and is given the counted frames as its limit, matching
      // what was allocated.
      ReadAseAnimation(name, m.keyframes, m.mesh.vertexCount, m.scale, frames, m.mesh.polygonCount,
                       &m.mesh.animatedUvs, slot);
      // Poses the last frame, whose index is frames - 1.
      SetModelFrame(&m.mesh, m.keyframes, frames - 1, frames, 0, 0, 0, frames);
    }
    LoadModelKeyframes(name, slot, 3);
    m.lightType = LIGHT_VERTEX;
    DrawModel(slot, 32, 24, 100, 700, 50, 1.0f, 0, 0);
  });
  // Stands outside RunRejecting, so a rejected input's model is also dropped before the next
  // input.
  EmptyModelStore();
  EndFuzzRun();
  return 0;
}
