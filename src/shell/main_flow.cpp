// Until the game shell exists, the main flow shows a plain frame loop on the
// 800 x 600 display that ends on Escape or a closed window.
#include "shell/main_flow.h"

#include "os/os_clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/profile_timers.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/sound_cues.h"
#include "platform/startup.h"
#include "platform/trace.h"
#include "render/angles.h"
#include "os/os_env.h"

void RunGame() {
  // Motion, firing and drawing all read the angle tables.
  InitAngleMath();
  SeedRandom(static_cast<uint32_t>(OsGetEnvInt("DOVRAK_SEED", OsGetTickCount())));
  OpenPackFile("data\\bigfile.dat");
  SetFrontEndDisplayMode();
  // The built-in font in slot 0 until the pages load theirs: the -T report
  // draws with it.
  LoadFont(0, nullptr);
  InitProfileTimers();
  LoadSoundCues();
  OsSetLoopName("main");
  TraceEvent("screen main");
  for (uint32_t frame = 0;; ++frame) {
    PumpMessages();
    UpdateSounds();
    if (IsKeyDown(VK_ESCAPE)) return;
    // A slowly moving band shows that frames are being presented.
    for (int32_t y = 0; y < gScreenHeight; ++y) {
      uint16_t colour = ((y + frame) / 40) % 2 ? 0x1084 : 0x0010;
      FillWords(gBackBuffer + y * gScreenWidth, colour, gScreenWidth);
    }
    PresentFrame();
  }
}

void SetFrontEndDisplayMode() {
  if (gOptWindowed) {
    SetWindowedMode(800, 600, 16);
  } else if (!SetScreenMode(800, 600, 16) && SetWindowedMode(800, 600, 16)) {
    gOptWindowed = 1;  // every later mode change uses the window
  }
}

void FreeAllGameData() { FreeMemoryWithTag(ALLOC_TAG_GAME); }

float gViewCentreX;
float gViewCentreY;
int32_t gMusicState;
int32_t gMusicFadeIn;
int32_t gMusicFadeOut;
float gCpuScore;
int32_t gCameraX;
int32_t gCameraY;
void StopMenuMusic() {}
