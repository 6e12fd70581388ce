// The credits: lines of data\credits.txt rolling up over a darkened picture
// to their own music, each in the font and colour of the last FONTSET line,
// some with a taunt; then a fade from bright back to the picture.
#include <cstdio>
#include <cstring>

#include "os/os_clock.h"
#include "platform/graphics/blitters.h"
#include "platform/display.h"
#include "platform/files/files.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "platform/graphics/targa.h"
#include "platform/trace.h"
#include "debriefing.h"
#include "units/unit_speech.h"
#include "view/view_art.h"

namespace {

constexpr int32_t CREDITS_FONT = 14;
constexpr int32_t FIRST_Y = 640, SLOT_STEP = 40;
// Pixels per frame. The slots start without text, so the fast step hurries them upwards until slot
// 0 wraps: from y 640 it takes 17 frames of 40 to reach -40. After that the roll moves 2 pixels a
// frame.
constexpr int32_t FAST_STEP = 40, SLOW_STEP = 2;
constexpr uint32_t ROLL_FRAME_MS = 10, FADE_FRAME_MS = 32;
constexpr int32_t FADE_CUE = 23;
constexpr int32_t FADE_FROM = 1600, FADE_TO = 100, FADE_STEP = 20;
constexpr int32_t LINE_SIZE = 256;

void TrimLine(char* line) {
  size_t n = strnlen(line, LINE_SIZE - 1);
  while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = 0;
}

void WaitFrame(uint32_t* last, uint32_t ms) {
  const uint32_t now = OsGetTickCount();
  // Unsigned subtraction keeps the elapsed time right when the tick counter wraps. A frame that
  // already took ms or longer does not sleep, and the clock then restarts from the current time,
  // so lost time is not made up.
  if (now - *last < ms) OsSleep(ms - (now - *last));
  *last = OsGetTickCount();
}

void DrawBackground(ImageRecord* background) {
  ClearBackBuffer();
  if (background->pixels != nullptr) BlitImage(background, 0, 0);
  AdjustRectRGB(0, 0, gScreenWidth, gScreenHeight, -8, -8, -8);
}

int32_t RollKeysHeld() { return IsKeyDown(VK_ESCAPE) || IsKeyDown(VK_SPACE); }

}  // namespace

// Fills the slot with the next line to show. FONTSET and SOUNDLINE lines are consumed on the way:
// the style lives in the caller and holds for later lines too, while a taunt belongs to this slot
// alone. At the end of the file it returns false and the slot keeps its old text.
bool TakeCreditsLine(FILE* file, CreditsSlot* slot, CreditsStyle* style) {
  char line[LINE_SIZE];
  for (;;) {
    if (ReadTextLine(line, LINE_SIZE, file) == nullptr) return false;
    line[LINE_SIZE - 1] = 0;
    TrimLine(line);
    if (std::strstr(line, "FONTSET") != nullptr) {
      char word[64];
      int32_t font = 0, r = 0, g = 0, b = 0;
      // A slot outside the font table keeps the font in use.
      if (std::sscanf(line, "%63s %d %d %d %d", word, &font, &r, &g, &b) == 5 && font >= 0 && font < FONT_SLOTS)
        *style = CreditsStyle{font, r, g, b};
      continue;
    }
    if (std::strstr(line, "SOUNDLINE") != nullptr) {
      char word[64];
      int32_t taunt = 0;
      if (std::sscanf(line, "%63s %d", word, &taunt) == 2 && taunt > 0) {
        slot->taunt = taunt;
        // The slot is reused, so the mark left by an earlier taunt must be cleared or this one
        // would stay silent.
        slot->played = 0;
      }
      continue;
    }
    slot->font = style->font;
    slot->red = style->red;
    slot->green = style->green;
    slot->blue = style->blue;
    if (std::strstr(line, "BLANKLINE") != nullptr) slot->text[0] = 0;
    else std::snprintf(slot->text, sizeof slot->text, "%.*s", static_cast<int>(sizeof slot->text) - 1, line);
    return true;
  }
}

void RunCreditsRoll() {
  TraceEvent("screen credits");
  LoadFont(CREDITS_FONT, "data\\fonts\\graphs.tga");
  ImageRecord background{};
  if (TargaFileExists("data\\tgas\\jfldng.tga")) LoadTarga("data\\tgas\\jfldng.tga", &background);
  FILE* file = OpenPackedFile("data\\credits.txt", "rb");
  uint32_t last = OsGetTickCount();
  if (file != nullptr) {
    CreditsSlot slots[CREDITS_SLOTS] = {};
    CreditsStyle style{CREDITS_FONT, 256, 256, 256};
    for (int32_t i = 0; i < CREDITS_SLOTS; ++i) {
      slots[i].y = FIRST_Y + SLOT_STEP * i;
      slots[i].font = style.font;
      slots[i].red = slots[i].green = slots[i].blue = 256;
    }
    bool wrapped = false, ended = false;
    int32_t lines = 0;
    while (!ended) {
      WaitFrame(&last, ROLL_FRAME_MS);
      PumpMessages();
      PlayStreamIfIdle("data\\sounds\\credits.vag", 0);
      DrawBackground(&background);
      SetTextShading(1);
      SetTextShadow(1, 2, 2);
      for (int32_t i = 0; i < CREDITS_SLOTS && !ended; ++i) {
        CreditsSlot& s = slots[i];
        if (s.y < -39) {
          s.y = gScreenHeight + 40;
          // Cleared before reading, because TakeCreditsLine sets a taunt only when it meets a
          // SOUNDLINE; otherwise the previous line's taunt number would stay in the slot.
          s.taunt = 0;
          if (!TakeCreditsLine(file, &s, &style)) ended = true;
          else ++lines;
          if (i == 0) wrapped = true;
        }
        SetFont(s.font, s.red, s.green, s.blue);
        DrawTextAt(s.text, 400 - TextWidth(s.text) / 2, s.y);
        if (s.taunt > 0 && !s.played) {
          PlayTaunt(s.taunt, 0);
          s.played = 1;
        }
      }
      const int32_t step = wrapped ? SLOW_STEP : FAST_STEP;
      for (CreditsSlot& s : slots) s.y -= step;
      PresentFrame();
      UpdateSounds();
      if (RollKeysHeld()) ended = true;
    }
    CloseDataFile(file);
    TraceEvent("credits lines %d", lines);
  }
  SetTextShading(0);
  SetTextShadow(0, 0, 0);
  PlaySoundCue(FADE_CUE, gEffectsVolume, gEffectsVolume);
  LoadLightFilters();
  // Runs 75 frames of at least 32 ms, about 2.4 seconds. The added brightness value / 32 falls
  // from 50 to 3 over the background's own -8, so the picture ends close to its darkened look.
  for (int32_t value = FADE_FROM; value > FADE_TO; value -= FADE_STEP) {
    WaitFrame(&last, FADE_FRAME_MS);
    PumpMessages();
    DrawBackground(&background);
    AdjustRectRGB(0, 0, gScreenWidth, gScreenHeight, value / 32, value / 32, value / 32);
    PresentFrame();
    UpdateSounds();
  }
  FreeLightFilters();
  FreeMemory(background.pixels);
  FreeFont(CREDITS_FONT);
  TraceEvent("screen credits closed");
}
