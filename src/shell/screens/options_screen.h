// The options screen: a modal 800 x 600 screen of 49 picture widgets that
// edits a working copy of the options record (six switches, three volume
// sliders and the mission screen resolution) and either applies it, writing
// config.gam, or leaves the record as it was.
//
// State: gOptionsWork from ReadOptions to the end of the screen.
#pragma once
#include <cstdint>

constexpr int32_t OPTIONS_WIDGETS = 49;
constexpr int32_t OPTIONS_SLIDER_END = 89;
constexpr int32_t OPTIONS_SWITCHES = 6;
constexpr int32_t OPTIONS_SLIDERS = 3;
constexpr int32_t OPTIONS_SLIDER_LEFT = 589;
constexpr int32_t OPTIONS_NO_RESOLUTION = -1;  // a stored value with no button

enum OptionsSwitch : int32_t {
  SWITCH_HARDWARE_3D = 0,  // +0x24
  SWITCH_SHADOWS = 1,      // +0x28
  SWITCH_LIGHTS = 2,       // +0x0C, read from and written to the live switch too
  SWITCH_TRAILS = 3,       // +0x10, likewise
  SWITCH_DETAIL = 4,       // +0x2C, copied to +0x34
  SWITCH_FOG = 5,          // +0x30
};
enum OptionsSlider : int32_t { SLIDER_MUSIC = 0, SLIDER_EFFECTS = 1, SLIDER_SPEECH = 2 };

struct OptionsWork {
  int32_t slider[OPTIONS_SLIDERS];  // 0..89
  int32_t on[OPTIONS_SWITCHES];     // 0 or 1
  int32_t resolutionButton;         // 0..3 for the bits 1, 2, 4, 8; OPTIONS_NO_RESOLUTION otherwise
  uint32_t resolutionStored;        // the stored value, kept when no button is chosen
  uint32_t kept18, phasePopups;     // carried through unchanged
};
extern OptionsWork gOptionsWork;

// Stored volume slider value -> position: value / 11, the end (89) from 980
// up (so a damaged file with a huge value shows the end). And back: x 11,
// 1024 at the end.
int32_t SliderFromStored(uint32_t value);
uint32_t StoredFromSlider(int32_t position);

void ReadOptions();
// Writes the working values into the record and the live switches, switches
// hardware 3D when its choice changed, and saves config.gam.
void ApplyOptions();

// What one frame of the screen decided.
enum OptionsOutcome : int32_t { OPTIONS_GOING_ON = 0, OPTIONS_CANCELLED = 1, OPTIONS_APPLIED = 2 };
// Loads the widget pictures, reads the options; StepOptionsScreen runs one
// frame's looks, drawing and clicks (without presenting); FreeOptionsScreen
// frees the pictures. RunOptionsScreen (shell/screens/screens.h) runs them.
void OpenOptionsScreen();
int32_t StepOptionsScreen();
void FreeOptionsScreen();
// The 3D switch reacts only with usable hardware 3D, outside a mission and
// full screen.
int32_t Hardware3DSwitchUsable();
