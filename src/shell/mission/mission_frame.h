// One pass of the mission loop after its timing step, in the fixed order the
// game gives it: camera and zoom, scrolling by the screen edges, the arrow
// keys and the right-drag, the pointer as a world point, the mission hotkeys,
// the clamp and the view origin, orders and selection, the frame skip, the
// world drawing (ocean, tile map, objects, fog, command lines), the
// interface, the pause screen, the countdown, the message panel, the present,
// the pending popup; and, after the end-of-mission test, the music
// cross-fade. Between almost every step the window messages are dispatched
// without refreshing the input (PumpMessagesNoInput) and the chat line runs.
//
// State: the camera and pointer globals below are for the program and set at
// each mission start by the mission loop; MissionLoopState is local to one
// RunMission call.
#pragma once
#include <cstdint>

// The opening pause is done when the mark is 120.
constexpr int32_t OPENING_PAUSE_DONE = 120;
constexpr int32_t MAX_SCROLL_SPEED = 64;
constexpr int32_t MAX_FRAME_SKIP = 8;
constexpr int32_t FRAME_SKIP_MS = 55;
constexpr int32_t TAUNT_FRAMES = 1000;
constexpr int32_t MUSIC_FADE_FULL = 8000;

// The state of one RunMission call.
struct MissionLoopState {
  int32_t openingPauseMark;   // 120 once the opening pause screen is done
  uint32_t frame;             // frames since the mission started
  uint32_t lastTick;          // clock of the last world tick
  uint32_t lastFrame;         // clock at the last timing step
  int32_t skipCount;          // frames still to skip
  int32_t drawStarted;        // this frame recorded its drawing start
  uint32_t drawStart;
  int32_t drawn;              // this frame is drawn
  int32_t scrollSpeedX, scrollSpeedY;
  int32_t dragCounter, dragLastX, dragLastY;
  int32_t musicFadeOutLevel;  // the previous stream's fade-out level
  int32_t pauseStreamsDone;   // the opening pause has paused the streams
  int32_t ended;              // the mission has ended (the loop returns)
};
void ResetMissionLoopState(MissionLoopState* s, int32_t mission);

extern int32_t gPointerOverMap;
extern int32_t gBaseLeftHeld;
extern int32_t gFormationMenuShown;
extern int32_t gTauntFrames;
extern int32_t gReconTargetClick;
extern int32_t gLastMultiSelection;
extern int32_t gGroupOrderSeq;
// The pointer of this frame (gMouseWorld) and the live pointer (gPointerWorld)
// as world points.
extern int32_t gMouseWorldX, gMouseWorldY;
extern int32_t gPointerWorldX, gPointerWorldY;
// The view origin the drawing of this frame uses: the world point at the top
// left of the map view.
extern int32_t gViewOriginX, gViewOriginY;
extern int32_t gHoverTextShown;
extern char gHoverText[256];

// Before the timing step: the map view, the pause flags, selection speech and
// the ninth tick.
void RunFrameStart(MissionLoopState* s);
// After the timing step, up to the pending popup.
void RunFrameBody(MissionLoopState* s);
// After the end-of-mission step: the music cross-fade.
void StepMissionMusic(MissionLoopState* s);

// The pieces, for tests.
// The zoom eased 0.08 toward the target without passing it, then snapped
// down to a multiple of 1/32.
float StepZoom(float zoom, float target);
// The zoom-out limit: a view wider (higher) than the whole map sets both the
// zoom and the target to the view over the map. A map 0 cells wide sets nothing.
void LimitZoomOut(float* zoom, float* target, int32_t viewWidth, int32_t viewHeight, uint32_t mapCells,
                  uint32_t mapRows);
// An arrow pair's speed: held toward less (more) moves it by 4 to -64 (64),
// neither brings it 8 toward 0.
int32_t StepScrollSpeed(int32_t speed, bool less, bool more);
// The camera moved by the screen edges (the pointer at most 1 pixel from an
// edge of a width x height screen): 32 / zoom world units on each axis.
void EdgeScroll(int32_t* cameraX, int32_t* cameraY, int32_t mouseX, int32_t mouseY, int32_t width,
                int32_t height, float zoom);
// A screen coordinate over the map view as a world coordinate (integer half
// of the view, truncation toward zero).
int32_t PointerToWorld(int32_t mouse, int32_t viewStart, int32_t viewSize, float zoom, int32_t camera);
// The formation menu of the deploy panel, once per frame with the hotkeys: a
// group of one formation category selected in single player shows it and
// opens the menu (units/groups/formations.h) on the frame it is first shown;
// no group, or a network game, hides and closes it; a choice closes it.
void UpdateFormationMenuState();
// The view's shake (gScreenShake of units/combat/effect_objects.h, in world
// units): a drawn frame draws the world moved by the strength on both axes,
// the direction turning with the frame's parity, and the strength then drops
// by 5, not below 0. Only the drawing moves: the camera, the view origin the
// interface reads and everything the world keeps stay where they are.
constexpr int32_t SCREEN_SHAKE_STEP = 5;
void ScreenShakeOffset(int32_t shake, uint32_t frame, int32_t* dx, int32_t* dy);
int32_t NextScreenShake(int32_t shake);
// The frames to skip after a drawn frame that took ms.
int32_t FrameSkipAfter(uint32_t ms);
// "%d:%02d:%02d" of a countdown of ticks, three seconds each.
void FormatCountdown(int32_t ticks, char* out, int32_t size);

// Test hook: each step of the frame, when set, names itself here as it runs.
using FrameStepRecorder = void (*)(const char* step);
extern FrameStepRecorder gFrameStepRecorder;
void NoteFrameStep(const char* step);
