/*
 * Draws the pause picture and its texts one frame per call and reports when the player resumes, so
 * the caller owns the loop. ShowPauseScreen loads on demand: a null pixel pointer, a clear loaded
 * flag or a hint count of 0 makes the next call try again. This comes before draw is looked at, so
 * a call with 0 serves as a preload. Hints pass through ReadHintLines into tracked blocks, are
 * chosen by PickHint and stay until FreeHintLines, while the picture has its own release.
 * Positions follow from the picture's corner, worked out anew each frame.
 */
#include "pause_screen.h"

#include <cstring>

#include "mission/mission_header.h"
#include "mission/triggers/trigger_records.h"
#include "platform/graphics/blitters.h"
#include "platform/device3d.h"
#include "platform/files/files.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text/messages.h"
#include "platform/random.h"
#include "platform/graphics/render_target.h"
#include "platform/sound/sound_cues.h"
#include "platform/graphics/targa.h"
#include "platform/text/text_wrap.h"
#include "popups.h"
#include "shell/shell_globals.h"
#include "view/hot_rects.h"

char* gHintLines[HINT_LIMIT];
int32_t gHintCount = 0;
int32_t gHintIndex = 0;
int32_t gPauseFrameCounter = 0;

namespace {

constexpr int32_t CUE_RESUME = 27, CUE_NEW_HINT = 11;

ImageRecord gPauseImage;

// The cast keeps bytes above 127 positive, so an accented first letter is not taken for a control
// byte. Below 32 also covers the 0 of an empty line and a leading tab, but a leading space passes
// as a hint.
bool IsHintComment(const char* line) {
  const uint8_t c = static_cast<uint8_t>(line[0]);
  return c == ';' || c == '/' || c < 32;
}

void PickHint() {
  // The test for 0 avoids a modulo by zero; the hint already showing can be picked again.
  gHintIndex = gHintCount > 0 ? Random() % gHintCount : 0;
  PlaySoundCue(CUE_NEW_HINT, gEffectsVolume, gEffectsVolume);
}

int32_t Width(const ImageRecord& image) { return image.pixels ? static_cast<int32_t>(image.width) : 0; }
int32_t Height(const ImageRecord& image) { return image.pixels ? static_cast<int32_t>(image.height) : 0; }

}  // namespace

const char* PauseImageName(int32_t haveObjectives, int32_t fontLookup) {
  if (haveObjectives) return fontLookup ? "data\\tgas\\pause2b.tga" : "data\\tgas\\pause2.tga";
  return fontLookup ? "data\\tgas\\pause1b.tga" : "data\\tgas\\pause1.tga";
}

void ExtractMissionTitle(const char* description, char* out, int32_t size) {
  out[0] = 0;
  if (size <= 0) return;
  const char* open = std::strchr(description, '"');
  if (!open) return;
  ++open;
  const char* close = std::strchr(open, '"');
  // For a line such as x "Night Raid" y this gives n = 10. Text inside a pair of quotes is kept
  // exactly; only the open-ended case is trimmed below.
  size_t n = close ? static_cast<size_t>(close - open) : std::strlen(open);
  // A single quote takes the rest of the line, without its line end.
  while (!close && n > 0 && (open[n - 1] == '\n' || open[n - 1] == '\r')) --n;
  size_t limit = static_cast<size_t>(size - 1);
  if (limit > PAUSE_TITLE_LIMIT) limit = PAUSE_TITLE_LIMIT;
  if (n > limit) n = limit;
  std::memcpy(out, open, n);
  out[n] = 0;
}

void ReadHintLines(FILE* file) {
  char line[HINT_LINE_BUFFER];
  bool continuation = false;
  while (ReadTextLine(line, sizeof line, file)) {
    size_t n = std::strlen(line);
    const bool ended = n > 0 && line[n - 1] == '\n';
    // The rest of a line longer than the buffer is dropped, not read as a hint.
    const bool skip = continuation;
    // Renewed before the skip, so pieces of an overlong line are dropped until one carries the
    // line end, and the line after that counts again.
    continuation = !ended;
    if (skip) continue;
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = 0;
    if (IsHintComment(line) || gHintCount >= HINT_LIMIT) continue;
    // The caller's tag is put back after the wrap, so only the hint's own block is marked
    // permanent.
    const uint32_t tag = GetAllocTag();
    SetAllocTag(ALLOC_TAG_PERMANENT);
    gHintLines[gHintCount++] = WrapTextInPlace(line, static_cast<int32_t>(n), HINT_WRAP_COLUMNS, 0);
    SetAllocTag(tag);
  }
}

void FreeHintLines() {
  for (int32_t i = 0; i < HINT_LIMIT; ++i)
    if (gHintLines[i]) FreeMemory(gHintLines[i]);
  gHintCount = 0;
}

void FreePauseImage() {
  if (gPauseImage.pixels) FreeMemory(gPauseImage.pixels);
  gPauseImage = ImageRecord{};
}

void FreeHintText() { FreePauseImage(); }

int32_t ShowPauseScreen(int32_t draw) {
  if (!gPopupImagesLoaded) {
    LoadPopupImages();
    gPopupImagesOnDemand = 1;
  }
  if (!gPauseImage.pixels) {
    const char* name = PauseImageName(gObjectiveLineCount > 0, gFontLookupPresent);
    if (TargaFileExists(name)) LoadTarga(name, &gPauseImage);
  }
  if (gHintCount == 0 && GetDataFileSize(HINTS_FILE_NAME) != 0) {
    if (FILE* f = OpenPackedFile(HINTS_FILE_NAME, "rb")) {
      ReadHintLines(f);
      CloseDataFile(f);
    }
  }
  if (!draw) return 0;
  const RenderTarget& t = SyncRenderTarget();
  const int32_t bw = Width(gPauseImage), bh = Height(gPauseImage);
  // Centred, then raised by a sixteenth of the height: a 400 x 300 picture on an 800 x 600 target
  // lands at x 200, y 300 - 150 - 37 = 113.
  const int32_t x0 = t.pitch / 2 - bw / 2, y0 = t.height / 2 - bh / 2 - t.height / 16;
  AddUiHotRect(x0, y0, x0 + bw, y0 + bh);
  if (gPauseImage.pixels) {
    if (gHardware3D) BlitImageKeyedWithZMask(&gPauseImage, x0, y0);
    else BlitImageKeyed(&gPauseImage, x0, y0);
  }
  ImageRecord& ok = gPopupImages[POPUP_IMAGE_OK];
  ImageRecord& okLit = gPopupImages[POPUP_IMAGE_OK_LIT];
  const int32_t okX = x0 + bw - Width(ok) - 8, okY = y0 + bh - Height(ok) - 10;
  if (ok.pixels) BlitImageKeyed(&ok, okX, okY);

  char title[PAUSE_TITLE_LIMIT + 1];
  ExtractMissionTitle(gMissionDescription, title, sizeof title);
  SetFont(4, 195, 180, 50);
  SetTextShading(1);
  SetTextShadow(1, 1, 1);
  if (title[0]) DrawTextAt(title, x0 + bw - 16 - TextWidth(title), y0 + 24);

  SetFont(12, 255, 255, 255);
  SetTextShading(1);
  SetTextShadow(1, 1, 1);
  int32_t result = 0;
  const bool overOk = ok.pixels && gMouseX >= okX && gMouseX < okX + Width(ok) && gMouseY >= okY &&
                      gMouseY < okY + Height(ok);
  if (overOk && okLit.pixels) BlitImageKeyed(&okLit, okX, okY);
  // Enter works even when the button picture is absent, since only the mouse path needs it. The
  // rest of the frame is still drawn before the result is returned.
  if ((overOk && (gMouseClicks & MOUSE_LEFT)) || WasKeyPressed(VK_RETURN)) {
    PlaySoundCue(CUE_RESUME, gEffectsVolume, gEffectsVolume);
    PumpMessages();
    result = 1;
  }
  if (gHintCount > 0) {
    if (++gPauseFrameCounter % HINT_ROTATE_FRAMES == 0) PickHint();
    if (WasKeyPressed(VK_SPACE)) {
      // Restarts the rotation, so the next automatic change comes 639 frames later, when the
      // counter reaches 640.
      gPauseFrameCounter = 1;
      PickHint();
    }
    if (gHintIndex < 0 || gHintIndex >= gHintCount) gHintIndex = 0;
    if (gHintLines[gHintIndex]) DrawTextAt(gHintLines[gHintIndex], x0 + 20, y0 + 52);
  }
  int32_t y = y0 + (gFontLookupPresent ? 180 : 148);
  for (int32_t i = 0; i < gObjectiveLineCount && i < OBJECTIVE_LINE_LIMIT; ++i) {
    DrawTextAt(gObjectiveLines[i], x0 + 20, y);
    y += TextHeight(gObjectiveLines[i]);
  }
  return result;
}
