// The popup images, the shared box position and the small services around them.
#include <cstdio>
#include <cstring>

#include "net/net_services.h"
#include "os/os_clock.h"
#include "platform/graphics/cursors.h"
#include "platform/display.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text/messages.h"
#include "platform/sound/music.h"
#include "platform/graphics/render_target.h"
#include "platform/graphics/screen_rect.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "platform/sound/sound_streams.h"
#include "platform/graphics/targa.h"
#include "platform/trace.h"
#include "platform/sound/zeru.h"
#include "popup_internal.h"
#include "popups.h"
#include "screen_rects.h"
#include "shell/shell_globals.h"
#include "screens.h"
#include "view/hot_rects.h"
#include "platform/text/text_wrap.h"

ImageRecord gPopupImages[POPUP_IMAGE_COUNT];
int32_t gPopupImagesLoaded;
// Set by the pause screen when it had to load the images itself; FreePopupImages clears it
// together with the loaded flag.
int32_t gPopupImagesOnDemand;
// Carries the kind of box in and the player's answer out: ShowPhasePopup sets it before
// ShowPopupMessage and reads it afterwards.
int32_t gPopupMode;
int32_t gPopupBoxX, gPopupBoxY = 160;
char gPopupPageName[256];
int32_t gPopupPreformatted;
int32_t gPopupSoundPending;
char gPopupSoundName[256];
int32_t gPopupZoom;
int32_t gPopupCountdown;
char gPopupMessage[512];
int32_t gPopupMessagePending;
int32_t gMessagePanelState;
int32_t gPanelOwnerSlot = -1;
int32_t gPanelDismissTrigger;
int32_t gPanelTriggerCx, gPanelTriggerCy, gPanelTriggerW, gPanelTriggerH;
int32_t gPanelNoOk;
int32_t gPopupsShown;
PopupHook gPopupHook;

namespace {

const char* const kPopupImageFiles[POPUP_IMAGE_COUNT] = {
    "data\\popups\\popup.tga",   "data\\popups\\tbut1.tga",    "data\\popups\\tbutyes.tga",
    "data\\popups\\tbutno.tga",  "data\\popups\\tbutok.tga",   "data\\popups\\tbut1h.tga",
    "data\\popups\\tbutyesh.tga", "data\\popups\\tbutnoh.tga", "data\\popups\\tbutokh.tga",
};
constexpr const char* POPUP_FONT_LOOKUP_IMAGE = "data\\popups\\popupb.tga";

constexpr int32_t POPUP_BUFFER_COUNT = 100;
char* gPopupBuffers[POPUP_BUFFER_COUNT];

}  // namespace

// Each record is cleared without freeing its pixels, so call this only while nothing is loaded, or
// the old blocks are lost. The flag at the end says that loading was done, not that each picture
// arrived, so users still check pixels.
void LoadPopupImages() {
  for (int32_t i = 0; i < POPUP_IMAGE_COUNT; ++i) {
    const char* name = (i == POPUP_IMAGE_BOX && gFontLookupPresent) ? POPUP_FONT_LOOKUP_IMAGE : kPopupImageFiles[i];
    gPopupImages[i] = ImageRecord{};
    LoadTarga(name, &gPopupImages[i]);
  }
  gPopupImagesLoaded = 1;
}

void FreePopupImages() {
  for (ImageRecord& image : gPopupImages) {
    FreeMemory(image.pixels);
    image = ImageRecord{};
  }
  gPopupImagesLoaded = 0;
  gPopupImagesOnDemand = 0;
}

void ResetPopupBoxPosition() {
  const RenderTarget& t = SyncRenderTarget();
  gPopupBoxX = t.pitch / 2 - 160;
  gPopupBoxY = 160;
}

// The right and bottom edges are handled first and the left and top last, so a box larger than the
// target ends at 0 with its top left corner visible. With pitch 800 and width 320, an x of 600
// becomes 479, which leaves one column free.
void ClampPopupBox(int32_t w, int32_t h) {
  const RenderTarget& t = SyncRenderTarget();
  if (gPopupBoxX + w >= t.pitch) gPopupBoxX = t.pitch - w - 1;
  if (gPopupBoxY + h >= t.height) gPopupBoxY = t.height - h - 1;
  if (gPopupBoxX < 0) gPopupBoxX = 0;
  if (gPopupBoxY < 0) gPopupBoxY = 0;
}

int32_t PopupButtonRow() { return gPopupBoxY + (gFontLookupPresent ? 220 : 156); }

void RegisterPopupHotRect() {
  const ImageRecord& box = gPopupImages[POPUP_IMAGE_BOX];
  AddUiHotRect(gPopupBoxX, gPopupBoxY, gPopupBoxX + static_cast<int32_t>(box.width),
               gPopupBoxY + static_cast<int32_t>(box.height));
}

void FreePopupBuffers() {
  for (char*& p : gPopupBuffers)
    if (p) FreeMemory(p);
}

// Copies the text, cut to 511 characters, because the box is shown later by
// ShowPendingPopupMessage. A null key is looked up as an empty one.
void SetPopupTextFromMessage(const char* key) {
  std::snprintf(gPopupMessage, sizeof gPopupMessage, "%s", LookUpMessage(key ? key : "", 0));
  gPopupMessagePending = 1;
}

void ShowPendingPopupMessage() {
  if (!gPopupMessagePending) return;
  // Must be set before the box opens, as the mode selects its buttons.
  gPopupMode = POPUP_OK;
  PauseStreams();
  PumpMessagesWithCursor(0);
  gDragActive = 0;
  ShowPopupMessage(gPopupMessage);
  const RenderTarget& t = SyncRenderTarget();
  // Leaves the shared position shifted by the panel offset: pitch 800 and an offset of 20 give x
  // 260.
  gPopupBoxX = t.pitch / 2 - 160 + gPanelOffsetX;
  gPopupBoxY = gPanelOffsetY + 160;
  gPopupMessagePending = 0;
}

void PresentPopupFrame(uint32_t* lastPresent, uint32_t ms) {
  // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is 32
  // ms.
  uint32_t waited = OsGetTickCount() - *lastPresent;
  if (waited < ms) OsSleep(ms - waited);
  PresentFrame();
  *lastPresent = OsGetTickCount();
  // Runs after the time is taken, so sound and network work count towards the next frame's wait
  // instead of lengthening it.
  UpdateSounds();
  if (gNetMode) {
    RetryDeferredGameMessages();
    PollNetworkMessages();
    ResendUnackedMessages();
    CheckPlayerTimeouts();
    SendKeepAliveTick();
  }
}

void WaitForKeysReleased(const int32_t* keys) {
  for (;;) {
    bool held = false;
    for (const int32_t* k = keys; *k; ++k) held = held || IsKeyDown(*k);
    if (!held) return;
    // Presenting keeps the frames coming while a key stays down (a headless
    // run's watchdog and frame limit count presents).
    PumpMessages();
    PresentFrame();
    OsSleep(10);
  }
}

void SetPopupTextStyle() {
  SetTextShading(1);
  SetTextShadow(1, 2, 2);
  SetFont(4, 220, 220, 220);
}

// Only shading and shadow are switched off; the font set by SetPopupTextStyle stays selected.
void ClearPopupTextStyle() {
  SetTextShading(0);
  SetTextShadow(0, 2, 2);
}

// The text is copied before it is wrapped, so the caller's text (a message
// table buffer, a script string) is never changed, and it is bounded by out.
void FormatPopupText(const char* text, int32_t columns, int32_t preformatted, char* out, int32_t size) {
  char scratch[POPUP_TEXT_SIZE];
  std::snprintf(scratch, sizeof scratch, "%s", text ? text : "");
  if (preformatted) {
    std::snprintf(out, static_cast<size_t>(size), "%s", scratch);
    return;
  }
  char* wrapped = WrapTextInPlace(scratch, static_cast<int32_t>(std::strlen(scratch)), columns, 0);
  std::snprintf(out, static_cast<size_t>(size), "%s", wrapped);
  FreeMemory(wrapped);
}

// A pending voice file that fails to load leaves the box silent: the result is null, the slot
// stays -1 and the cue is not played in its place. The pending flag is left for the caller to
// clear.
uint8_t* PlayPopupSound(int32_t* slot) {
  *slot = -1;
  if (gPopupSoundPending) {
    uint8_t* sample = LoadVagFile(gPopupSoundName);
    if (sample) {
      *slot = FindIdleSoundChannel();
      PlaySample(sample, *slot, gSpeechVolume, gSpeechVolume, SOUND_UNCHANGED_PITCH, 0);
    }
    return sample;
  }
  PlaySoundCue(CUE_POPUP_OPEN, SOUND_FULL_VOLUME, SOUND_FULL_VOLUME);
  return nullptr;
}

void TracePopup(const char* kind, const char* text, int32_t answer) {
  char line[POPUP_TEXT_SIZE];
  int32_t n = 0;
  for (const char* p = text ? text : ""; *p && n < POPUP_TEXT_SIZE - 1; ++p) {
    char c = static_cast<uint8_t>(*p) < ' ' ? ' ' : *p;
    // Drops a blank at the start or after another blank, so a line feed, a tab and a space between
    // two words come out as one space. Dropped characters do not use up room in line.
    if (c == ' ' && (n == 0 || line[n - 1] == ' ')) continue;
    line[n++] = c;
  }
  while (n > 0 && line[n - 1] == ' ') --n;
  line[n] = 0;
  TraceEvent("%s %s -> %d", kind, line, answer);
}

namespace {

// Streams and samples are stopped, not paused, so nothing resumes by itself afterwards. The saved
// picture goes back only after the input is pumped and, if asked for, the closing keys are
// released, so the box underneath does not take the same key press.
void RunAroundScreen(void (*run)(), bool waitForKeys) {
  ImageRecord saved;
  AllocateScreenImage(&saved, gScreenWidth, gScreenHeight);
  CopyScreenRect(&saved, 0, 0, gScreenWidth, gScreenHeight);
  StopAllStreams();
  StopAllSamples();
  PumpMessages();
  run();
  ClearPumpedFlag();
  PumpMessagesWithCursor(0);
  gMusicStarted = 0;  // the mission music starts again later
  if (waitForKeys) {
    static const int32_t keys[] = {VK_ESCAPE, VK_SPACE, VK_RETURN, 0};
    WaitForKeysReleased(keys);
  }
  RestoreScreenRect(&saved);
  FreeScreenImage(&saved);
  PresentFrame();
}

void RunPopupPageScript() { RunPageScript(gPopupPageName); }
void RunPopupPlanScreen() { RunPhasePlanScreen(1); }

}  // namespace

void RunPopupPage() { RunAroundScreen(RunPopupPageScript, false); }
void RunPopupPhasePlan() { RunAroundScreen(RunPopupPlanScreen, true); }

// One index walks both images, so the composition must have the popup's width and at least its
// height, or the shape would shear or the writes run past its end. A missing picture on either
// side leaves the composition as it is.
void CopyPopupShape(const ImageRecord& popup, ImageRecord* composition) {
  if (!popup.pixels || !composition->pixels) return;
  uint32_t count = popup.width * popup.height;
  for (uint32_t i = 0; i < count; ++i)
    if (popup.pixels[i] == popup.keyColour) composition->pixels[i] = popup.keyColour;
}
