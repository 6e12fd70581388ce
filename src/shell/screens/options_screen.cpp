/*
 * Shows the options screen and collects the player's choices in a working copy that reaches the
 * settings when they are applied. OpenOptionsScreen loads the pictures and fills gOptionsWork;
 * each StepOptionsScreen sets the looks from it, finds the widget under the pointer, draws, and
 * passes a click to Click, whose outcome ends the loop in RunOptionsScreen. ApplyOptions then
 * copies the work into gSettings.options and the live globals and saves the file, while a
 * cancelled screen skips it. kRows, gWidgets and gImages share one index, and its order is the
 * drawing order and, backwards, the hit order.
 */
#include "options_screen.h"

#include <cstdio>
#include <cstring>

#include "net/net_services.h"
#include "os/os_clock.h"
#include "platform/graphics/blitters.h"
#include "platform/command_line.h"
#include "platform/device3d.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/graphics/modal_frame.h"
#include "platform/sound/music.h"
#include "platform/platform_start.h"
#include "platform/profile_timers.h"
#include "platform/graphics/render_target.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "platform/graphics/targa.h"
#include "platform/trace.h"
#include "render/lights.h"
#include "render/model_draw.h"
#include "shell/main_flow.h"
#include "shell/pages/page_media.h"
#include "popups.h"
#include "screens.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"
#include "world/effects.h"
#include "world/world_tick.h"

// Holds slider positions and 0 or 1 switches, not stored values. ReadOptions must fill it before
// the first step, and ApplyOptions converts it back.
OptionsWork gOptionsWork;

namespace {

// Looks: how a widget is drawn and whether it is hit-tested.
enum Look : int32_t {
  // Loads as look 0 and is passed over by the reset in SetLooks, so such a widget stays undrawn.
  LOOK_NONE = -1,
  LOOK_HIDDEN = 0,
  LOOK_OPAQUE = 1,
  LOOK_BACKDROP = 2,
  LOOK_KEYED = 3,        // a switch's off picture (hit-tested)
  LOOK_KNOB = 10,        // keyed, hit-tested
  LOOK_RESOLUTION = 11,  // keyed, hit-tested
  LOOK_BAR_SOURCE = 13,  // opaque, not hit-tested
  LOOK_CHOSEN = 14,      // keyed, not hit-tested
  LOOK_HOVER_SPOT = 15,  // not drawn, hit-tested
  LOOK_SWITCH_ON = 16,   // not drawn
  LOOK_SPARE = 17,       // not drawn
  LOOK_BLENDED = 18,     // blended through the mask of row 5, hit-tested
  LOOK_BAR = 19,         // opaque, hit-tested
};

// x2 and y2 lie one past the last pixel and must move together with x and y. look holds for one
// frame and is set again from defaultLook at the start of the next.
struct Widget {
  int32_t x, y, w, h;
  int32_t x2, y2;
  int32_t defaultLook;
  int32_t look;
};

// w and h bound the area that takes the pointer; the blits are given just the picture and its
// corner.
struct Row {
  int32_t x, y, w, h;
  const char* file;
  int32_t defaultLook;
};

// The rows' default looks are not part of the table the screen was drawn
// from; they follow the widgets' roles: the pictures shown on hover, when
// chosen or when on start hidden; the switches' off pictures are keyed; the
// slider bars opaque; the fill sources hidden.
const Row kRows[OPTIONS_WIDGETS] = {
    {0, 0, 800, 600, "backdrop.tga", LOOK_BACKDROP},
    {410, 513, 390, 21, "canbutt.tga", LOOK_OPAQUE},
    {410, 513, 390, 21, "canbutt2.tga", LOOK_HIDDEN},
    {410, 558, 390, 21, "appbutt.tga", LOOK_OPAQUE},
    {410, 558, 390, 21, "appbutt2.tga", LOOK_HIDDEN},
    {0, 0, 35, 20, "butalpha.tga", LOOK_HIDDEN},
    {0, 0, 130, 64, "appbutt.tga", LOOK_NONE},
    {618, 111, 35, 20, "btnoff.tga", LOOK_KEYED},
    {618, 111, 35, 20, "btnhover.tga", LOOK_HOVER_SPOT},
    {618, 111, 35, 20, "btnon.tga", LOOK_SWITCH_ON},
    {618, 132, 35, 20, "btnoff.tga", LOOK_KEYED},
    {618, 132, 35, 20, "btnhover.tga", LOOK_HOVER_SPOT},
    {618, 132, 35, 20, "btnon.tga", LOOK_SWITCH_ON},
    {618, 153, 35, 20, "btnoff.tga", LOOK_KEYED},
    {618, 153, 35, 20, "btnhover.tga", LOOK_HOVER_SPOT},
    {618, 153, 35, 20, "btnon.tga", LOOK_SWITCH_ON},
    {618, 174, 35, 20, "btnoff.tga", LOOK_KEYED},
    {618, 174, 35, 20, "btnhover.tga", LOOK_HOVER_SPOT},
    {618, 174, 35, 20, "btnon.tga", LOOK_SWITCH_ON},
    {618, 196, 35, 20, "btnoff.tga", LOOK_KEYED},
    {618, 196, 35, 20, "btnhover.tga", LOOK_HOVER_SPOT},
    {618, 196, 35, 20, "btnon.tga", LOOK_SWITCH_ON},
    {618, 89, 35, 20, "btnoff.tga", LOOK_KEYED},
    {618, 89, 35, 20, "btnhover.tga", LOOK_HOVER_SPOT},
    {618, 89, 35, 20, "btnon.tga", LOOK_SWITCH_ON},
    {589, 344, 94, 7, "slidebar.tga", LOOK_BAR},
    {589, 365, 94, 7, "slidebar.tga", LOOK_BAR},
    {589, 387, 94, 7, "slidebar.tga", LOOK_BAR},
    {589, 344, 94, 7, "slidebr2.tga", LOOK_HIDDEN},
    {589, 365, 94, 7, "slidebr2.tga", LOOK_HIDDEN},
    {589, 387, 94, 7, "slidebr2.tga", LOOK_HIDDEN},
    {589, 344, 94, 7, "slidebar.tga", LOOK_HIDDEN},
    {589, 365, 94, 7, "slidebar.tga", LOOK_HIDDEN},
    {589, 387, 94, 7, "slidebar.tga", LOOK_HIDDEN},
    {589, 338, 6, 19, "slider.tga", LOOK_KNOB},
    {589, 359, 6, 19, "slider.tga", LOOK_KNOB},
    {589, 381, 6, 19, "slider.tga", LOOK_KNOB},
    {402, 237, 390, 21, "640butt.tga", LOOK_RESOLUTION},
    {402, 259, 390, 21, "800butt.tga", LOOK_RESOLUTION},
    {402, 281, 390, 21, "102butt.tga", LOOK_RESOLUTION},
    {402, 237, 390, 21, "640butt2.tga", LOOK_SPARE},
    {402, 259, 390, 21, "800butt2.tga", LOOK_SPARE},
    {402, 281, 390, 21, "102butt2.tga", LOOK_SPARE},
    {402, 237, 390, 21, "640butth.tga", LOOK_SPARE},
    {402, 259, 390, 21, "800butth.tga", LOOK_SPARE},
    {402, 281, 390, 21, "102butth.tga", LOOK_SPARE},
    {402, 237, 390, 21, "640buttg.tga", LOOK_HIDDEN},
    {402, 259, 390, 21, "800buttg.tga", LOOK_HIDDEN},
    {402, 281, 390, 21, "102buttg.tga", LOOK_HIDDEN},
};

// These numbers are positions in kRows: adding or moving a row there means changing them here. A
// switch takes three rows in a row: off, hover, on.
constexpr int32_t ROW_CANCEL = 1, ROW_CANCEL_LIT = 2, ROW_APPLY = 3, ROW_APPLY_LIT = 4, ROW_MASK = 5;
// The off row of each switch in OptionsSwitch order; hover and on follow it.
constexpr int32_t kSwitchRows[OPTIONS_SWITCHES] = {22, 7, 10, 13, 16, 19};
// Each group has one row per slider. ROW_BARS is the picture that RebuildBar paints on; the fills
// and the clean bars are its sources and stay hidden and unchanged.
constexpr int32_t ROW_BARS = 25, ROW_FILLS = 28, ROW_CLEAN_BARS = 31, ROW_KNOBS = 34;
constexpr int32_t ROW_RESOLUTIONS = 37, ROW_RESOLUTION_LIT = 40, ROW_RESOLUTION_CHOSEN = 43;
constexpr int32_t RESOLUTION_BUTTONS = 3;  // 1280 x 960 has no button
// Indexed like the resolution buttons; the fourth entry lets ReadOptions recognise a resolution
// that has no button.
constexpr uint32_t kResolutionBits[4] = {RESOLUTION_640, RESOLUTION_800, RESOLUTION_1024, RESOLUTION_1280};
// Slider order: the music, effects and speech bars from the top.
constexpr int32_t CUE_HOVER = 40, CUE_SWITCH_ON = 50, CUE_SWITCH_OFF = 51;
// The test sample of each slider: the menu-select cue for the music, a
// command click for the effects and the hint chime for the speech.
constexpr int32_t kSliderCues[OPTIONS_SLIDERS] = {29, 32, 11};
// Each slider has its own channel, so PlaySliderSample can tell whether that slider's sample is
// still sounding.
constexpr int32_t kSliderChannels[OPTIONS_SLIDERS] = {3, 4, 5};
constexpr int32_t ACTION_ESCAPE = 17;
constexpr const char* kCancelQuestion = "Are you sure you\nwant to quit without\nsaving?";

Widget gWidgets[OPTIONS_WIDGETS];
ImageRecord gImages[OPTIONS_WIDGETS];
// The row of the previous step; the hover cue sounds when the row changes, not on every frame.
int32_t gHovered = -1;
// A slider number, not a row; -1 when no knob is held. gKnobLastX has a meaning only while one is.
int32_t gKnobHeld = -1;
int32_t gKnobLastX = 0;

// Takes any of the three rows of a switch: row 11 lies in 10 to 12 and gives switch 2. Rows
// outside the switches, -1 included, give -1.
int32_t SwitchOfRow(int32_t row) {
  for (int32_t s = 0; s < OPTIONS_SWITCHES; ++s)
    if (row >= kSwitchRows[s] && row < kSwitchRows[s] + 3) return s;
  return -1;
}

// The numbers are Look values, so a new look that should take clicks must be added here. The
// backdrop is left out, so empty ground gives -1. LOOK_CHOSEN is left out too, so a click on a
// chosen resolution falls through to the button below it.
bool HitTested(int32_t look) {
  switch (look) {
    case 1: case 3: case 7: case 10: case 11: case 12: case 15: case 18: case 19: return true;
    default: return false;
  }
}

bool OverWidget(const Widget& w) { return gMouseX >= w.x && gMouseX < w.x2 && gMouseY >= w.y && gMouseY < w.y2; }

// The topmost hit-tested widget under the pointer, -1 none.
int32_t WidgetUnderPointer() {
  // Later rows are drawn over earlier ones, so the search runs backwards; this is how a knob wins
  // over the bar it lies on.
  for (int32_t i = OPTIONS_WIDGETS - 1; i >= 0; --i)
    if (HitTested(gWidgets[i].look) && OverWidget(gWidgets[i])) return i;
  return -1;
}

int32_t ClampSlider(int32_t p) { return p < 0 ? 0 : (p > OPTIONS_SLIDER_END ? OPTIONS_SLIDER_END : p); }

// The bar's fill: the first (position + 3) pixels of each row of the full
// picture over the empty one; none at 0.
void RebuildBar(int32_t slider) {
  ImageRecord& bar = gImages[ROW_BARS + slider];
  const ImageRecord& fill = gImages[ROW_FILLS + slider];
  const ImageRecord& clean = gImages[ROW_CLEAN_BARS + slider];
  // The copy below takes its length from the bar, so a clean picture of another size would be read
  // or written out of bounds.
  if (!bar.pixels || !clean.pixels || clean.width != bar.width || clean.height != bar.height) return;
  const uint32_t n = bar.width * bar.height;
  // The empty bar is laid down first; otherwise a slider moved left would keep its old, longer
  // fill.
  std::memcpy(bar.pixels, clean.pixels, n * sizeof(uint16_t));
  const int32_t p = gOptionsWork.slider[slider];
  if (p <= 0 || !fill.pixels) return;
  // Position 50 copies 53 pixels of each row. The two limits keep the copy inside both pictures
  // near the right end.
  uint32_t count = static_cast<uint32_t>(p + 3);
  if (count > bar.width) count = bar.width;
  if (count > fill.width) count = fill.width;
  const uint32_t rows = bar.height < fill.height ? bar.height : fill.height;
  for (uint32_t y = 0; y < rows; ++y)
    std::memcpy(bar.pixels + y * bar.width, fill.pixels + y * fill.width, count * sizeof(uint16_t));
}

void SetLooks() {
  // Clears what the last frame's hover and choices set, so the code below has to switch on just
  // what holds now.
  for (Widget& w : gWidgets)
    if (w.defaultLook >= 0) w.look = w.defaultLook;
  for (int32_t s = 0; s < OPTIONS_SLIDERS; ++s) {
    RebuildBar(s);
    gWidgets[ROW_KNOBS + s].x = OPTIONS_SLIDER_LEFT + gOptionsWork.slider[s];
    // OverWidget tests x2 as well, so a knob moved by x alone would take the pointer in the wrong
    // place.
    gWidgets[ROW_KNOBS + s].x2 = gWidgets[ROW_KNOBS + s].x + gWidgets[ROW_KNOBS + s].w;
  }
  const int32_t chosen = gOptionsWork.resolutionButton;
  if (chosen >= 0 && chosen < RESOLUTION_BUTTONS) gWidgets[ROW_RESOLUTION_CHOSEN + chosen].look = LOOK_CHOSEN;
  for (int32_t s = 0; s < OPTIONS_SWITCHES; ++s) {
    bool on = gOptionsWork.on[s] != 0;
    // Shows the switch off where 3D cannot be had, but leaves gOptionsWork as it is. Applying
    // other options during a mission therefore keeps the stored 3D choice.
    if (s == SWITCH_HARDWARE_3D) on = on && !g3DUnavailable && !gInMission;
    // A blended look is hit-tested, so a switch that is on is found through its on row, which lies
    // above the hover spot; a switch that is off is found through the hover spot.
    if (on) gWidgets[kSwitchRows[s] + 2].look = LOOK_BLENDED;
  }
}

void SetHoverLooks(int32_t row) {
  if (row == ROW_CANCEL || row == ROW_CANCEL_LIT) gWidgets[ROW_CANCEL_LIT].look = LOOK_OPAQUE;
  if (row == ROW_APPLY || row == ROW_APPLY_LIT) gWidgets[ROW_APPLY_LIT].look = LOOK_OPAQUE;
  const int32_t s = SwitchOfRow(row);
  if (s >= 0) gWidgets[kSwitchRows[s] + 1].look = LOOK_BLENDED;
  if (row >= ROW_RESOLUTIONS && row < ROW_RESOLUTIONS + RESOLUTION_BUTTONS) {
    const int32_t b = row - ROW_RESOLUTIONS;
    // The chosen button keeps its own picture and gets no hover one.
    if (b != gOptionsWork.resolutionButton) gWidgets[ROW_RESOLUTION_LIT + b].look = LOOK_CHOSEN;
  }
}

void DrawWidgets() {
  const ImageRecord* mask = gImages[ROW_MASK].pixels ? &gImages[ROW_MASK] : nullptr;
  // Row order is what stacks the pictures. The darkening is done straight after row 0, so that it
  // changes the backdrop and not the widgets drawn later.
  for (int32_t i = 0; i < OPTIONS_WIDGETS; ++i) {
    ImageRecord* image = &gImages[i];
    // A widget whose picture did not load is not drawn but still takes clicks, because hit-testing
    // uses its rectangle.
    if (!image->pixels) continue;
    const Widget& w = gWidgets[i];
    switch (w.look) {
      case LOOK_BACKDROP: case LOOK_OPAQUE: case LOOK_BAR_SOURCE: case LOOK_BAR: BlitImage(image, w.x, w.y); break;
      case LOOK_KEYED: case LOOK_KNOB: case LOOK_RESOLUTION: case LOOK_CHOSEN: BlitImageKeyed(image, w.x, w.y); break;
      case LOOK_BLENDED: BlitImageBlended(image, mask, w.x, w.y); break;
      default: break;
    }
    // The backdrop's 3D label is darkened while 3D cannot be had here.
    if (i == 0 && (g3DUnavailable || gInMission)) AdjustRectRGB(383, 92, 234, 13, -24, -24, -24);
  }
}

void PlaySliderSample(int32_t slider) {
  const int32_t p = gOptionsWork.slider[slider];
  // Goes through the stored value, as ApplyOptions does, so the sample has the loudness that
  // applying would save.
  const int32_t volume = SliderToVolume(static_cast<int32_t>(StoredFromSlider(p)));
  const int32_t channel = kSliderChannels[slider];
  // Under a silent device every slot counts as playing: only the volume is set.
  if (IsSoundPlaying(channel)) {
    // A drag comes here on each step that moves the slider; changing the volume lets the sample
    // play on instead of starting it again each time.
    SetSampleVolume(volume, volume, channel);
    return;
  }
  const int32_t cue = kSliderCues[slider];
  if (gSoundCues[cue]) PlaySample(gSoundCues[cue], channel, volume, volume, SOUND_UNCHANGED_PITCH, 0);
}

int32_t AskCancel() {
  gPopupMode = POPUP_YES_NO;
  ShowPopupMessage(kCancelQuestion);
  // The answer comes back in gPopupMode: still POPUP_YES_NO after the popup means yes, and another
  // value means no, which keeps the screen open.
  return gPopupMode == POPUP_YES_NO ? 1 : 0;
}

int32_t Click(int32_t row) {
  if (row == ROW_CANCEL || row == ROW_CANCEL_LIT) return AskCancel() ? OPTIONS_CANCELLED : OPTIONS_GOING_ON;
  if (row == ROW_APPLY || row == ROW_APPLY_LIT) return OPTIONS_APPLIED;
  const int32_t s = SwitchOfRow(row);
  if (s >= 0 && row != kSwitchRows[s]) {
    // Refused before anything changes, so the click makes no switch sound either.
    if (s == SWITCH_HARDWARE_3D && !Hardware3DSwitchUsable()) return OPTIONS_GOING_ON;
    gOptionsWork.on[s] = gOptionsWork.on[s] ? 0 : 1;
    PlaySoundCue(gOptionsWork.on[s] ? CUE_SWITCH_ON : CUE_SWITCH_OFF, SOUND_FULL_VOLUME, SOUND_FULL_VOLUME);
    return OPTIONS_GOING_ON;
  }
  // The next row is not the off row, so the call goes one level deep and ends in the toggle above.
  if (s >= 0) {
    // The off picture is hit-tested too: a click anywhere on the switch toggles it.
    return Click(kSwitchRows[s] + 1);
  }
  if (row >= ROW_BARS && row < ROW_BARS + OPTIONS_SLIDERS) {
    // A click on the bar moves the knob there at once: 40 pixels right of the slider's left end
    // gives position 40. StepOptionsScreen notices the change and plays the sample.
    gOptionsWork.slider[row - ROW_BARS] = ClampSlider(gMouseX - OPTIONS_SLIDER_LEFT);
    return OPTIONS_GOING_ON;
  }
  if (row >= ROW_KNOBS && row < ROW_KNOBS + OPTIONS_SLIDERS) {
    // Pressing a knob just starts the drag; the position follows the pointer from the next step
    // on.
    gKnobHeld = row - ROW_KNOBS;
    gKnobLastX = gMouseX;
    return OPTIONS_GOING_ON;
  }
  if (row >= ROW_RESOLUTIONS && row < ROW_RESOLUTIONS + RESOLUTION_BUTTONS) {
    const int32_t b = row - ROW_RESOLUTIONS;
    if (b != gOptionsWork.resolutionButton)
      PlaySoundCue(CUE_SWITCH_ON, SOUND_FULL_VOLUME, SOUND_FULL_VOLUME);
    gOptionsWork.resolutionButton = b;
  }
  return OPTIONS_GOING_ON;
}

void LoadWidgets() {
  char name[64];
  for (int32_t i = 0; i < OPTIONS_WIDGETS; ++i) {
    const Row& r = kRows[i];
    gWidgets[i] = {r.x, r.y, r.w, r.h, r.x + r.w, r.y + r.h, r.defaultLook, r.defaultLook < 0 ? 0 : r.defaultLook};
    gImages[i] = ImageRecord{};
    std::snprintf(name, sizeof name, "data\\config\\%s", r.file);
    // A missing file leaves the record empty, which DrawWidgets and RebuildBar check for.
    if (TargaFileExists(name)) LoadTarga(name, &gImages[i]);
  }
}

int32_t EscapeHeld() { return IsActionKeyDown(ACTION_ESCAPE); }

// RunOptionsScreen does not return to its caller until the screen closes, so its loop must do this
// network work itself on each pass.
void KeepNetworkAlive() {
  if (gNetMode == 0) return;
  PollNetworkMessages();
  FlushOutgoingQueue();
  SendTickMessage(gTickCount);
}

}  // namespace

// Stricter than the test in SetLooks: in a window the switch cannot be toggled, yet it still shows
// on when it is on.
int32_t Hardware3DSwitchUsable() { return !g3DUnavailable && !gInMission && !gOptWindowed ? 1 : 0; }

// Division rounds down: 500 gives 45, which StoredFromSlider turns into 495, so applying can lower
// a value that was not a multiple of 11. 979 still gives 89; from 980 up it is the end.
int32_t SliderFromStored(uint32_t value) {
  if (value >= 980) return OPTIONS_SLIDER_END;
  return static_cast<int32_t>(value / 11);
}

uint32_t StoredFromSlider(int32_t position) {
  position = ClampSlider(position);
  // The end stands for 1024 instead of a multiple of 11, and SliderFromStored maps 1024 back to
  // the end, so full volume survives a round trip.
  return position >= OPTIONS_SLIDER_END ? 1024u : static_cast<uint32_t>(position) * 11u;
}

void ReadOptions() {
  const OptionsRecord& o = gSettings.options;
  OptionsWork& w = gOptionsWork;
  w.slider[SLIDER_MUSIC] = SliderFromStored(o.musicVolume);
  w.slider[SLIDER_EFFECTS] = SliderFromStored(o.effectsVolume);
  w.slider[SLIDER_SPEECH] = SliderFromStored(o.speechVolume);
  w.on[SWITCH_HARDWARE_3D] = o.hardware3D != 0;
  w.on[SWITCH_SHADOWS] = o.shadows != 0;
  // Lights and trails come from the live globals, not from the record, so the screen shows what is
  // in force now.
  w.on[SWITCH_LIGHTS] = gLightsEnabled != 0;
  w.on[SWITCH_TRAILS] = gTrailsEnabled != 0;
  w.on[SWITCH_DETAIL] = o.detail != 0;
  w.on[SWITCH_FOG] = o.fogDisplay != 0;
  // Kept beside the button so that a resolution without one can be written back unchanged.
  w.resolutionStored = o.resolution;
  w.resolutionButton = OPTIONS_NO_RESOLUTION;
  for (int32_t b = 0; b < 4; ++b)
    if (o.resolution == kResolutionBits[b]) w.resolutionButton = b;
  // 1280 x 960 has no button: it shows none chosen and is kept.
  if (w.resolutionButton >= RESOLUTION_BUTTONS) w.resolutionButton = OPTIONS_NO_RESOLUTION;
  // The screen has no widget for this field or the next; they are carried through to ApplyOptions
  // as read.
  w.kept18 = o.kept18;
  w.phasePopups = o.phasePopups;
  InitKeyPairMap();
}

void ApplyOptions() {
  OptionsRecord& o = gSettings.options;
  const OptionsWork& w = gOptionsWork;
  gRetransformModels = 1;
  gLightsEnabled = w.on[SWITCH_LIGHTS];
  gTrailsEnabled = w.on[SWITCH_TRAILS];
  o.effectsVolume = StoredFromSlider(w.slider[SLIDER_EFFECTS]);
  o.speechVolume = StoredFromSlider(w.slider[SLIDER_SPEECH]);
  o.musicVolume = StoredFromSlider(w.slider[SLIDER_MUSIC]);
  o.shadows = static_cast<uint32_t>(w.on[SWITCH_SHADOWS]);
  o.detail = static_cast<uint32_t>(w.on[SWITCH_DETAIL]);
  o.kept18 = w.kept18;
  o.lights = static_cast<uint32_t>(w.on[SWITCH_LIGHTS]);
  o.trails = static_cast<uint32_t>(w.on[SWITCH_TRAILS]);
  o.fogDisplay = static_cast<uint32_t>(w.on[SWITCH_FOG]);
  int32_t hardware = w.on[SWITCH_HARDWARE_3D];
  // The display is touched only when the 3D choice differs from the stored one. If Direct3D cannot
  // start, hardware falls back to 0 here, so the live flag and the saved record both say off.
  if (static_cast<uint32_t>(hardware) != o.hardware3D) {
    if (hardware && !TryInitDirect3D()) hardware = 0;
    FrontEndDisplayStep();
    gHardware3D = hardware;
  }
  o.hardware3D = static_cast<uint32_t>(hardware);
  o.phasePopups = w.phasePopups;
  // With 1280 x 960 stored and no button clicked, the else branch writes the stored value back; a
  // click on the second button writes RESOLUTION_800 instead.
  if (w.resolutionButton >= 0 && w.resolutionButton < 4) o.resolution = kResolutionBits[w.resolutionButton];
  else o.resolution = w.resolutionStored;
  o.detailCopy = o.detail;
  // Must follow all the assignments to the record; a field set after it would not be in the file
  // until the next save.
  SaveSettingsFile();
  TraceEvent("options-applied music %u effects %u speech %u", o.musicVolume, o.effectsVolume, o.speechVolume);
  // Frames go on being presented until the mouse buttons are up, so the press that chose Apply is
  // not still down when the next screen starts.
  uint32_t last = OsGetTickCount();
  while (gMouseButtons != 0) PresentModalFrame(&last, 10);
  StopMenuMusic();
}

void OpenOptionsScreen() {
  LoadWidgets();
  // These outlive the screen, so a hover or held knob from an earlier opening has to be cleared.
  gHovered = -1;
  gKnobHeld = -1;
  ReadOptions();
}

int32_t StepOptionsScreen() {
  SetLooks();
  // The search comes after SetLooks and before SetHoverLooks, so it never meets a lit picture.
  // Over Cancel it gives ROW_CANCEL on every frame, and the hover cue does not repeat.
  const int32_t row = WidgetUnderPointer();
  SetHoverLooks(row);
  if (row != gHovered) {
    if (row >= 0) PlaySoundCue(CUE_HOVER, SOUND_FULL_VOLUME, SOUND_FULL_VOLUME);
    gHovered = row;
  }
  DrawWidgets();
  int32_t before[OPTIONS_SLIDERS];
  // Comparing positions at the end covers both drags and bar clicks in one place. A knob pushed
  // against its end does not change and stays silent.
  for (int32_t s = 0; s < OPTIONS_SLIDERS; ++s) before[s] = gOptionsWork.slider[s];
  int32_t outcome = OPTIONS_GOING_ON;
  if (gKnobHeld >= 0) {
    if (gMouseButtons & MOUSE_LEFT) {
      // Moves by the pointer's step since the last frame: position 40 with the pointer going from
      // 600 to 607 gives 47. gKnobLastX follows the pointer even past the ends, so moving back
      // shifts the knob at once.
      gOptionsWork.slider[gKnobHeld] = ClampSlider(gOptionsWork.slider[gKnobHeld] + gMouseX - gKnobLastX);
      gKnobLastX = gMouseX;
    } else {
      gKnobHeld = -1;
    }
  }
  // Runs after the drawing, so the effect of a click is seen on the next step.
  if ((gMouseClicks & MOUSE_LEFT) && row >= 0) outcome = Click(row);
  for (int32_t s = 0; s < OPTIONS_SLIDERS; ++s)
    if (gOptionsWork.slider[s] != before[s]) PlaySliderSample(s);
  SetTimerName(13, "Mouse X ---------------------------------->");
  SetTimerValue(13, static_cast<uint32_t>(gMouseX));
  SetTimerName(14, "Mouse Y ---------------------------------->");
  SetTimerValue(14, static_cast<uint32_t>(gMouseY));
  return outcome;
}

void FreeOptionsScreen() {
  for (ImageRecord& image : gImages) {
    if (image.pixels) FreeMemory(image.pixels);
    // Emptying the record makes a second call harmless and keeps drawing from using a freed
    // picture.
    image = ImageRecord{};
  }
}

void RunOptionsScreen() {
  TraceEvent("screen options");
  PumpMessagesWithCursor(0);
  PumpMessagesWithCursor(0);
  OpenOptionsScreen();
  uint32_t last = OsGetTickCount();
  int32_t outcome = OPTIONS_GOING_ON;
  while (outcome == OPTIONS_GOING_ON) {
    outcome = StepOptionsScreen();
    if (outcome != OPTIONS_GOING_ON) break;
    PresentModalFrame(&last);
    StartMenuMusic();
    KeepNetworkAlive();
  }
  // An Escape still down is let go here, before the next screen can read it.
  WaitWhileHeld(EscapeHeld);
  InitKeyPairMap();
  TraceEvent("options %s", outcome == OPTIONS_APPLIED ? "applied" : "cancelled");
  if (outcome == OPTIONS_APPLIED) ApplyOptions();
  FreeOptionsScreen();
}
