/*
 * Draws the screen seen while data loads: a centred background, a message near the bottom and a
 * scrolling strip. Both public forms go through DrawScreen, which loads the pictures if needed and
 * paints everything but the strip, then draw the strip, present the frame and move the offset on.
 * The plain form shows one frame per call, so its motion comes from repeated calls, while the
 * network form runs its own loop. Pictures, offset and last message are shared in gLoading.
 */
#include "loading_screen.h"

#include <cstring>

#include "net/net_services.h"
#include "os/os_clock.h"
#include "platform/graphics/blitters.h"
#include "platform/graphics/cursors.h"
#include "platform/display.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text/messages.h"
#include "platform/sound/music.h"
#include "platform/graphics/render_target.h"
#include "platform/sound/sound.h"
#include "platform/graphics/targa.h"
#include "world/loading_progress.h"
#include "world/world_tick.h"

namespace {

struct LoadingScreen {
  ImageRecord background, strip;
  int32_t loaded;
  int32_t offset;
  char message[LOADING_MESSAGE_SIZE];
};
LoadingScreen gLoading = {};

const char* BackgroundName(int32_t width) {
  switch (width) {
    case 640: return "data\\tgas\\load640.tga";
    case 800: return "data\\tgas\\jfldng.tga";
    case 1024: return "data\\tgas\\load1024.tga";
    default: return nullptr;
  }
}

void FreePictures() {
  FreeMemory(gLoading.background.pixels);
  FreeMemory(gLoading.strip.pixels);
  // Zeroed records give LoadPictures a width that matches no screen and DrawScreen a null pixel
  // pointer to test.
  std::memset(&gLoading.background, 0, sizeof gLoading.background);
  std::memset(&gLoading.strip, 0, sizeof gLoading.strip);
  gLoading.loaded = 0;
}

void LoadPictures() {
  // The picture's own width is the cache key, so a change of display mode reloads both pictures.
  if (gLoading.loaded && static_cast<int32_t>(gLoading.background.width) == gScreenWidth) return;
  FreePictures();
  if (const char* name = BackgroundName(gScreenWidth)) LoadTarga(name, &gLoading.background);
  LoadTarga("data\\tgas\\strip.tga", &gLoading.strip);
  gLoading.loaded = 1;
}

void DrawMessage(const char* text) {
  const char* shown = text;
  // A text of under two characters repeats the last stored message, or draws nothing if there is
  // none.
  if (std::strlen(text) < 2) {
    if (gLoading.message[0] == 0) return;
    shown = gLoading.message;
  } else {
    std::strncpy(gLoading.message, text, LOADING_MESSAGE_SIZE - 1);
    // strncpy leaves no terminator when the text fills the buffer.
    gLoading.message[LOADING_MESSAGE_SIZE - 1] = 0;
    shown = gLoading.message;
  }
  SetFont(IsFontLoaded(4) ? 4 : 0, 80, 80, 15);
  DrawTextAt(shown, (gScreenWidth - TextWidth(shown)) / 2, gScreenHeight - gScreenHeight / 12);
}

// The strip, twice, scaled to 2 (sh / 3) rows at the bottom; the clip
// rectangle (left on it) is the band two rows above it.
void DrawStrip() {
  ImageRecord& s = gLoading.strip;
  const int32_t sw = static_cast<int32_t>(s.width), rows = 2 * (static_cast<int32_t>(s.height) / 3);
  SetClipRect(0, gScreenHeight - rows - 2, gScreenWidth, rows);
  BlitImageScaledClipped(&s, -gLoading.offset, gScreenHeight - rows, sw, rows);
  // The second copy begins where the first ends, so the strip wraps without a seam.
  BlitImageScaledClipped(&s, sw - gLoading.offset, gScreenHeight - rows, sw, rows);
}

void Advance(int32_t pixels) {
  const int32_t sw = static_cast<int32_t>(gLoading.strip.width);
  gLoading.offset += pixels;
  // With a 600-pixel strip, offset 600 plus a step of 100 gives 700, which wraps to 100.
  if (sw > 0 && gLoading.offset >= sw) gLoading.offset %= sw;
}

// Unsigned subtraction keeps the elapsed time right when the tick counter wraps.
void WaitSince(uint32_t start, uint32_t ms) {
  while (OsGetTickCount() - start < ms) PumpMessages();
}

// Steps 1 to 7 of both forms; returns the tick the frame began.
uint32_t DrawScreen(const char* message) {
  const char* text = LookUpMessage(message != nullptr ? message : "", 0);
  if (gNetMode != 0) SendTickMessage(gTickCount);  // the world tick the others wait on
  UpdateSounds();
  StopMenuMusic();
  if (gLoading.offset < 1) gLoading.offset += static_cast<int32_t>(gLoading.strip.width);
  LoadPictures();
  // Taken after the pictures load, so file reading does not use up the frame's time.
  const uint32_t start = OsGetTickCount();
  ClearBackBuffer();
  FollowBackBuffer();
  // The previous frame left the clip rectangle on the strip's band, which would cut off the
  // background.
  SetClipRect(0, 0, gScreenWidth, gScreenHeight);
  ImageRecord& bg = gLoading.background;
  if (bg.pixels != nullptr)
    BlitImage(&bg, (gScreenWidth - static_cast<int32_t>(bg.width)) / 2,
              (gScreenHeight - static_cast<int32_t>(bg.height)) / 2);
  DrawMessage(text);
  return start;
}

// The tag and the cursor are put back on every way out.
struct ScreenScope {
  // Member initialisers run before the constructor body, so the old values are saved before they
  // are replaced.
  uint32_t tag = GetAllocTag();
  int32_t visible = GetCursorVisible();
  ScreenScope() { SetAllocTag(ALLOC_TAG_PERMANENT), SetCursorVisible(0); }
  ~ScreenScope() { SetAllocTag(tag), SetCursorVisible(visible); }
};

}  // namespace

// Before a display mode exists there is nothing to show a loading screen on.
void ShowLoadingScreen(const char* message) {
  if (gBackBuffer == nullptr) return;
  ScreenScope scope;
  const uint32_t start = DrawScreen(message);
  const int32_t sw = static_cast<int32_t>(gLoading.strip.width);
  if (sw < 12) return;
  DrawStrip();
  PresentFrame();
  WaitSince(start, LOADING_PUMP_MS);
  Advance(sw / 6);
}

void ShowLoadingScreenNet(const char* message) {
  if (gBackBuffer == nullptr) return;
  ScreenScope scope;
  uint32_t start = DrawScreen(message);
  const int32_t sw = static_cast<int32_t>(gLoading.strip.width);
  if (sw < 6) return;
  // A 600-pixel strip moves 100 pixels in 50 frames, at least 1.25 seconds in which the caller is
  // held.
  for (int32_t moved = 0; moved < sw / 6; moved += 2) {
    DrawStrip();
    PresentFrame();
    WaitSince(start, LOADING_NET_FRAME_MS);
    start = OsGetTickCount();
    Advance(2);
  }
}

void FreeLoadingScreen() { FreePictures(); }
int32_t GetLoadingStripOffset() { return gLoading.offset; }
const char* GetLoadingMessage() { return gLoading.message; }
