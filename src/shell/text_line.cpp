/*
 * Runs a modal line editor that polls held keys instead of receiving characters. PromptTextLine
 * saves the whole screen, then each pass reads the keys, edits gTextLine, puts the saved screen
 * back and draws the line on it. One table order ties KeyOfEntry to kPlain and kShifted. Music,
 * sound and network messages are served inside the loop, because the caller does not run until the
 * prompt returns.
 */
#include "shell/text_line.h"

#include <cstring>

#include "net/net_services.h"
#include "os/os_clock.h"
#include "platform/graphics/blitters.h"
#include "platform/display.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/graphics/render_target.h"
#include "platform/graphics/screen_rect.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "platform/trace.h"
#include "shell/pages/page_media.h"
#include "shell/screens/screen_rects.h"
#include "world/objects/object_slots.h"
#include "world/world_tick.h"

char gTextLine[TEXT_LINE_SIZE];

namespace {

constexpr uint32_t TICK_MESSAGE_MS = 1000;
constexpr uint32_t REPEAT_POLL_MS = 10;
constexpr int32_t CURSOR_CUE = 4;

// The keys in table order: A..Z, 1..9, 0, Space, then eleven punctuation keys.
constexpr int32_t kPunctuationKeys[11] = {VK_OEM_MINUS, VK_OEM_PLUS, VK_OEM_4,      VK_OEM_6,
                                          VK_OEM_1,     VK_OEM_7,    VK_OEM_COMMA,  VK_OEM_PERIOD,
                                          VK_OEM_2,     VK_OEM_3,    VK_OEM_5};
const char kPlain[TEXT_LINE_KEYS + 1] = "abcdefghijklmnopqrstuvwxyz1234567890 -=[];',./`\\";
// Shifted ` gives ' and shifted \ gives \, as the game has always typed them.
const char kShifted[TEXT_LINE_KEYS + 1] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ!@#$%^&*() _+{}:\"<>?'\\";

// Entry i must stay in step with kPlain and kShifted: entry 26 is the key 1, giving 1 or !, and
// entry 37 is the minus key, giving - or _. Letter and digit keys have their ASCII codes as
// virtual-key codes.
int32_t KeyOfEntry(int32_t i) {
  if (i < 26) return 'A' + i;
  if (i < 35) return '1' + (i - 26);
  if (i == 35) return '0';
  if (i == 36) return VK_SPACE;
  return kPunctuationKeys[i - 37];
}

bool Held(int32_t vk) { return IsKeyDown(vk) != 0; }

// Waits up to the repeat time while the key stays down.
void WaitWhileKeyHeld(int32_t vk) {
  // Unsigned subtraction keeps the elapsed time right when the tick count wraps to 0.
  const uint32_t start = OsGetTickCount();
  while (Held(vk) && OsGetTickCount() - start < TEXT_LINE_REPEAT_MS) {
    OsSleep(REPEAT_POLL_MS);
    PumpMessages();
  }
}

int32_t Length() { return static_cast<int32_t>(strnlen(gTextLine, TEXT_LINE_SIZE - 1)); }

// What is drawn: the line with its cursor, every byte that the text drawer
// would read as a control or escape shown as '?', so that a typed or given
// name never switches fonts or swallows the cursor.
void DrawLine(int32_t x, int32_t y, bool cursor) {
  // Length() gives at most 127, so the cursor and the terminating zero still fit in 129 bytes.
  char shown[TEXT_LINE_SIZE + 1];
  int32_t n = Length();
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t c = static_cast<uint8_t>(gTextLine[i]);
    shown[i] = c < 32 || c == '~' || c >= 127 ? '?' : static_cast<char>(c);
  }
  if (cursor) shown[n++] = '_';
  shown[n] = 0;
  DrawTextAt(shown, x, y);
}

// The pixel left of (x, y), 0 outside the target.
uint16_t PixelLeftOf(int32_t x, int32_t y) {
  const RenderTarget& t = gRenderTarget;
  if (t.pixels == nullptr || x < 1 || x - 1 >= t.pitch || y < 0 || y >= t.height) return 0;
  return t.pixels[static_cast<size_t>(y) * static_cast<size_t>(t.pitch) + static_cast<size_t>(x - 1)];
}

// Nonzero while either key is still down; the closing loop runs until it gives 0.
int32_t BothReleased() { return Held(VK_ESCAPE) || Held(VK_RETURN); }

}  // namespace

char TextLineCharacter(int32_t vk, int32_t shift) {
  for (int32_t i = 0; i < TEXT_LINE_KEYS; ++i)
    if (KeyOfEntry(i) == vk) return shift ? kShifted[i] : kPlain[i];
  return 0;
}

char* PromptTextLine(int32_t x, int32_t y, int32_t w, int32_t h, char* text, int32_t maxLength) {
  TraceEvent("screen text-line %d %d", x, y);
  PumpMessages();
  ImageRecord saved{};
  AllocateScreenImage(&saved, gRenderTarget.pitch, gRenderTarget.height);
  CopyScreenRect(&saved, 0, 0, gRenderTarget.pitch, gRenderTarget.height);
  int32_t slot = 0, r = 0, g = 0, b = 0, lineHeight = 0;
  GetFontState(&slot, &r, &g, &b, &lineHeight);
  // y is the baseline, so the box starts one font line above it.
  const int32_t boxTop = y - lineHeight;
  const uint16_t boxColour = PixelLeftOf(x, y);
  // The longest line: maxLength - 1 characters, within the buffer.
  int32_t limit = maxLength - 1;
  if (limit > TEXT_LINE_LIMIT) limit = TEXT_LINE_LIMIT;
  if (limit < 0) limit = 0;

  // The buffer is cleared before text is read, so text must not point at gTextLine. A starting
  // text longer than limit is cut.
  std::memset(gTextLine, 0, sizeof gTextLine);
  if (text != nullptr) {
    const int32_t n = static_cast<int32_t>(strnlen(text, static_cast<size_t>(limit)));
    std::memcpy(gTextLine, text, static_cast<size_t>(n));
  }
  RestoreScreenRect(&saved);
  DrawLine(x, y, true);
  PresentFrame();

  bool accepted = Held(VK_BACK);
  uint32_t lastTick = OsGetTickCount();
  int32_t frame = 0;
  while (!accepted) {
    PumpMessages();
    StartMenuMusic();
    UpdateSounds();
    // In a network game the tick message still goes out about once a second while the prompt holds
    // up the caller.
    if (gNetMode != 0 && gLodgmentEditorMode == 0) {
      PollNetworkMessages();
      if (OsGetTickCount() - lastTick >= TICK_MESSAGE_MS) {
        SendTickMessage(gTickCount);
        lastTick = OsGetTickCount();
      }
    }
    if (Held(VK_BACK) && Length() > 0) {
      gTextLine[Length() - 1] = 0;
      WaitWhileKeyHeld(VK_BACK);
    }
    const int32_t shift = Held(VK_SHIFT) ? 1 : 0;
    // Keys held together in one pass are typed in table order, not in the order they were pressed,
    // and share the Shift state read above.
    for (int32_t i = 0; i < TEXT_LINE_KEYS; ++i) {
      const int32_t vk = KeyOfEntry(i);
      if (Length() < limit && Held(vk)) {
        const int32_t n = Length();
        gTextLine[n] = shift ? kShifted[i] : kPlain[i];
        gTextLine[n + 1] = 0;
        WaitWhileKeyHeld(vk);
      }
    }
    ++frame;
    // Four frames on, four off: frames 4 to 7 show the cursor, 8 to 11 do not.
    const bool cursor = (frame & 7) >= 4;
    RestoreScreenRect(&saved);
    if (gLodgmentEditorMode != 0) {
      FillRectColour(x, boxTop, w, h, boxColour);
      if (cursor) {
        AdjustRectRGB(x, boxTop, w, h, 4, 4, 4);
        PlaySoundCue(CURSOR_CUE, gEffectsVolume, gEffectsVolume);
      }
    }
    DrawLine(x, y, cursor);
    PresentFrame();
    // Escape is tested first, so with both keys down the prompt is cancelled.
    if (Held(VK_ESCAPE)) break;
    if (Held(VK_RETURN)) accepted = true;
  }
  RestoreScreenRect(&saved);
  FreeScreenImage(&saved);
  // Waits for both keys to come up, so the press that ended the prompt does not also act on the
  // screen behind it.
  while (BothReleased()) {
    OsSleep(REPEAT_POLL_MS);
    PresentFrame();
    PumpMessages();
  }
  const int32_t n = Length();
  // n is at most maxLength - 1 here, so the terminating zero fits.
  if (text != nullptr && maxLength > 0) {
    std::memcpy(text, gTextLine, static_cast<size_t>(n));
    text[n] = 0;
  }
  TraceEvent("text-line %s \"%s\"", accepted ? "accepted" : "cancelled", gTextLine);
  return accepted && n > 0 ? gTextLine : nullptr;
}
