// Sprite animation files (.spt, .S16). The first byte chooses how the file is
// loaded: bits 0-1 the mode (2 and 3 make alpha frames), bit 2 camouflage on,
// bit 3 the file stands as the .S16 beside its .spt; the rest is the file.
// Each loaded frame is then drawn.
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "../../src/platform/graphics/image.h"
#include "platform/memory.h"
#include "../../src/platform/graphics/render_target.h"
#include "../../src/platform/graphics/sprite_animation.h"
#include "../../src/platform/graphics/cammo.h"

namespace {

// A 4 x 4 raw 16-bit Targa for the camouflage pattern.
std::string PatternTarga() {
  std::string t(18, '\0');
  t[2] = 2;
  t[12] = 4, t[14] = 4, t[16] = 16, t[17] = 0x20;
  for (int i = 0; i < 16; ++i) t += std::string{static_cast<char>(i * 7), static_cast<char>(0x30 + i)};
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  WriteFuzzFile("data/tgas/pat.tga", PatternTarga());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t options = data[0];
  const bool s16 = (options & 8) != 0;
  WriteFuzzFile("data/anim/fuzz.spt", s16 ? std::string_view("x") : std::string_view(
      reinterpret_cast<const char*>(data + 1), size - 1));
  if (s16)
    WriteFuzzFile("data/anim/fuzz.S16", data + 1, size - 1);
  else
    RemoveFuzzFile("data/anim/fuzz.S16");
  RunRejecting([&] {
    if (options & 4) {
      SetCammoTextureNames("data\\tgas\\pat.tga", "data\\tgas\\pat.tga", 0);
      LoadCammoTexture(0);
      gCurrentCammo = 0;
    }
    ImageRecord image{};
    LoadAnimation("data\\anim\\fuzz.spt", &image, 0, options & 3);
    gCurrentCammo = -1;
    std::vector<uint16_t> screen(64 * 48);
    ImageRecord target{screen.data(), 64, 48, 0, 0, 0, 0};
    SetRenderTargetToImage(&target);
    SetClipRect(0, 0, 64, 48);
    uint32_t frames = AnimationFrameCount(image.pixels);
    for (uint32_t f = 0; f < frames && f < 16; ++f) {
      DrawSpriteFrame2D(image.pixels, 32, 24, static_cast<int32_t>(f), 1.0f, 0);
      DrawSpriteFrame2D(image.pixels, 10, 40, static_cast<int32_t>(f), 0.5f, 1);
    }
  });
  gCurrentCammo = -1;
  FollowBackBuffer();
  FreeMemory(gCammoImages[0].pixels);
  FreeMemory(gCammoAlphaImages[0].pixels);
  EndFuzzRun();
  return 0;
}
