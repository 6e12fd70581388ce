/*
 * Runs one pass of the mission loop, from camera and input through drawing to the pause screen and
 * the music fades. RunFrameStart places the map view and fixes the pause state; RunFrameBody then
 * moves the camera, locates the pointer, handles keys and orders, and draws. When drawing was
 * slow, following frames are skipped: they still take input and run the panels, but with a drawn
 * flag of 0, and present nothing. MissionLoopState carries scroll speeds, the skip count and fade
 * levels from frame to frame, while most other state is global. The order of steps matters,
 * because orders rely on the clamped camera and on hover values left by the previous frame.
 */
#include "mission_frame.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "mission/scripts/script_interface.h"
#include "mission/triggers/trigger_check.h"
#include "mission/triggers/trigger_records.h"
#include "net/chat_line.h"
#include "net/net_services.h"
#include "os/os_clock.h"
#include "platform/graphics/blitters.h"
#include "platform/command_line.h"
#include "platform/device3d.h"
#include "platform/display.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/sound/music.h"
#include "platform/profile_timers.h"
#include "platform/random.h"
#include "platform/graphics/render_target.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "platform/sound/sound_streams.h"
#include "render/model_draw.h"
#include "render/texture_pages.h"
#include "render/view_transform.h"
#include "camera_keys.h"
#include "shell/display_modes.h"
#include "shell/panels/lower_panel.h"
#include "mission_interface.h"
#include "mission_loop.h"
#include "script_trace.h"
#include "shell/screens/pause_screen.h"
#include "shell/screens/popups.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"
#include "units/animation_rows.h"
#include "units/combat/attack_music.h"
#include "units/combat/effect_objects.h"
#include "units/groups/formations.h"
#include "units/interface_services.h"
#include "units/motion/unit_contact.h"
#include "units/unit_services.h"
#include "units/unit_speech.h"
#include "view/alert_ticker.h"
#include "view/fog_drawing.h"
#include "view/light_glows.h"
#include "view/mini_map.h"
#include "view/mission_view.h"
#include "view/tile_map.h"
#include "view/view_requests.h"
#include "world/map/damaged_tiles.h"
#include "world/fog.h"
#include "world/map/map_store.h"
#include "world/motion_neighbours.h"
#include "world/objects/objects.h"
#include "world/map/ocean.h"
#include "world/orders/queued_commands.h"
#include "world/objects/resource_record.h"
#include "world/orders/selection.h"
#include "world/map/terrain_query.h"
#include "mission/skirmish_setup.h"
#include "world/world_tick.h"

int32_t gPointerOverMap = 0;
int32_t gBaseLeftHeld = 0;
int32_t gFormationMenuShown = 0;
int32_t gTauntFrames = 0;
int32_t gReconTargetClick = 0;
int32_t gLastMultiSelection = 0;
int32_t gGroupOrderSeq = 0;
int32_t gMouseWorldX = 0, gMouseWorldY = 0;
int32_t gPointerWorldX = 0, gPointerWorldY = 0;
int32_t gViewOriginX = 0, gViewOriginY = 0;
int32_t gHoverTextShown = 0;
char gHoverText[256];
FrameStepRecorder gFrameStepRecorder = nullptr;

void NoteFrameStep(const char* step) {
  if (gFrameStepRecorder) gFrameStepRecorder(step);
}

void ResetMissionLoopState(MissionLoopState* s, int32_t mission) {
  *s = MissionLoopState{};
  // Missions numbered below 10 start without the opening pause screen.
  s->openingPauseMark = mission < 10 ? OPENING_PAUSE_DONE : 0;
}

float StepZoom(float zoom, float target) {
  if (zoom < target) zoom = zoom + 0.08f > target ? target : zoom + 0.08f;
  else if (zoom > target) zoom = zoom - 0.08f < target ? target : zoom - 0.08f;
  // Snapped down: a zoom-in stalls below a target that is no multiple of 1/32
  // (faithful).
  return static_cast<float>(static_cast<int32_t>(zoom * 32.0f)) / 32.0f;
}

// Keeps the view from showing more than the map. A view 800 wide at zoom 0.25 spans 3200 units; on
// a map of 1600 the zoom is raised to 800 / 1600 = 0.5. The target is raised too, or StepZoom
// would pull the zoom out again in the next frame.
void LimitZoomOut(float* zoom, float* target, int32_t viewWidth, int32_t viewHeight, uint32_t mapCells,
                  uint32_t mapRows) {
  // An empty map has no limit (the formula divides by its width).
  if (mapCells > 0 && *zoom > 0.0f) {
    const float mapW = static_cast<float>(mapCells * MAP_CELL_UNITS);
    if (static_cast<int32_t>(static_cast<float>(viewWidth) / *zoom) >= static_cast<int32_t>(mapW))
      *zoom = *target = static_cast<float>(viewWidth) / mapW;
  }
  // Works on the zoom the width may just have raised and can only raise it further, so the tighter
  // of the two limits holds.
  if (mapRows > 0 && *zoom > 0.0f) {
    const float mapH = static_cast<float>(mapRows * MAP_CELL_UNITS);
    if (static_cast<int32_t>(static_cast<float>(viewHeight) / *zoom) >= static_cast<int32_t>(mapH))
      *zoom = *target = static_cast<float>(viewHeight) / mapH;
  }
}

// Gains 4 per frame while a key is held and loses 8 after its release, stopping at 0 without
// changing sign: 12 goes to 4, then 0. With both keys held, less wins.
int32_t StepScrollSpeed(int32_t speed, bool less, bool more) {
  if (less) return speed - 4 < -MAX_SCROLL_SPEED ? -MAX_SCROLL_SPEED : speed - 4;
  if (more) return speed + 4 > MAX_SCROLL_SPEED ? MAX_SCROLL_SPEED : speed + 4;
  if (speed > 0) return speed - 8 < 0 ? 0 : speed - 8;
  if (speed < 0) return speed + 8 > 0 ? 0 : speed + 8;
  return 0;
}

void EdgeScroll(int32_t* cameraX, int32_t* cameraY, int32_t mouseX, int32_t mouseY, int32_t width,
                int32_t height, float zoom) {
  // Dividing by the zoom keeps the scroll at about 32 screen pixels a frame: at zoom 0.5 the
  // camera moves 64 world units.
  const int32_t step = static_cast<int32_t>(32.0f / zoom);
  if (mouseX <= 1) *cameraX -= step;
  if (mouseY <= 1) *cameraY -= step;
  if (mouseX >= width - 2) *cameraX += step;
  if (mouseY >= height - 2) *cameraY += step;
}

// The camera is the world point at the view's middle. With a view of 800 from 0, zoom 0.5 and
// camera 1000, a pointer at 500 is 100 pixels right of the middle, so 200 units: 1200. The zoom
// must not be 0.
int32_t PointerToWorld(int32_t mouse, int32_t viewStart, int32_t viewSize, float zoom, int32_t camera) {
  return static_cast<int32_t>(static_cast<float>(mouse - viewStart - viewSize / 2) / zoom) + camera;
}

int32_t FrameSkipAfter(uint32_t ms) {
  const uint32_t n = ms / FRAME_SKIP_MS;
  // Compared while still unsigned, so a huge time cannot turn negative in the conversion and slip
  // under the limit.
  return n > static_cast<uint32_t>(MAX_FRAME_SKIP) ? MAX_FRAME_SKIP : static_cast<int32_t>(n);
}

void FormatCountdown(int32_t ticks, char* out, int32_t size) {
  // Each tick stands for three seconds: 1220 ticks are 3660 seconds, shown as 1:01:00.
  const int32_t s = 3 * ticks;
  std::snprintf(out, static_cast<size_t>(size), "%d:%02d:%02d", s / 3600, (s / 60) % 60, s % 60);
}

// gFormationMenuShown remembers that the menu was opened for this selection, so a menu closed by a
// choice does not spring open in the next frame. Losing the group, or a network game, resets both
// flags.
void UpdateFormationMenuState() {
  if (gMultiSelection > 0 && gNetMode == 0) {
    if (GetFormationCategory() != 0) {
      // A group that can take a formation has just been selected: the
      // deploy panel shows the menu open, until a choice closes it.
      if (gFormationMenuShown == 0) gFormationMenuOpen = 1;
      gFormationMenuShown = 1;
    }
  } else {
    gFormationMenuShown = 0;
    gFormationMenuOpen = 0;
  }
}

void ScreenShakeOffset(int32_t shake, uint32_t frame, int32_t* dx, int32_t* dy) {
  // A fixed pattern, not random numbers: a draw from the game's generator
  // would change every later draw of the world and part the machines of a
  // network game.
  const int32_t a = shake > 0 ? shake : 0;
  *dx = *dy = (frame & 1) != 0 ? a : -a;
}

int32_t NextScreenShake(int32_t shake) { return shake > SCREEN_SHAKE_STEP ? shake - SCREEN_SHAKE_STEP : 0; }

namespace {

bool SinglePlayer() { return gNetMode == 0; }
bool Paused() { return gPaused != 0; }
bool AltOrCtrl() { return IsKeyDown(VK_MENU) || IsKeyDown(VK_CONTROL); }

// The pair that stands between the frame's steps.
void Pump() {
  PumpMessagesNoInput();
  UpdateChatPanel(0, 1);
}

// A zoom a script left at 0 (or not a number) would divide by zero.
float SafeZoom() {
  // The negated comparison also catches a zoom that is not a number, since every comparison with
  // one is false; infinity needs the second test. The repaired value is stored, so later divisions
  // by gCameraZoom get it too.
  if (!(gCameraZoom > 0.0f) || !std::isfinite(gCameraZoom)) gCameraZoom = 1.0f / 32.0f;
  return gCameraZoom;
}

bool OnScreen(const ObjectRecord& o) {
  return o.screenCellX >= 0 && o.screenCellX <= gRenderTarget.pitch && o.screenCellY >= 0 &&
         o.screenCellY <= gRenderTarget.height;
}

// Compares the selection with the one remembered from the last frame, so each choice speaks once.
// For a new group the first marked unit speaks, and the group order sequence moves on.
void SpeakForSelection() {
  if (gMultiSelection != gLastMultiSelection && gMultiSelection > 0) {
    for (int32_t i = FirstDynamicSlot(); i < ObjectLoopEnd(); ++i) {
      if (gObjects[i].selectionMark > 0) {
        PlayUnitSpeech(i, 0);
        break;
      }
    }
    gGroupOrderSeq = (gGroupOrderSeq + 1) & 0xFFFFFF;
  } else if (gSelectedObject != -1 && gSelectedObject != gLastSpokenSelection) {
    PlayUnitSpeech(gSelectedObject, 0);
  }
  gLastMultiSelection = gMultiSelection;
  gLastSpokenSelection = gSelectedObject;
}

void FlagMunitionsOnNinthTick() {
  // Runs in every frame for as long as the tick count stands at 9, not just once.
  if (gMissionTicks != 9) return;
  for (int32_t i = 0; i < ObjectLoopEnd(); ++i) {
    const int32_t r = gObjects[i].resourceIndex;
    if (r >= 0 && r < RESOURCE_SLOTS && gResources[r].armor == 3) FlagFallingMunitionsNear(0, i);
  }
}

// The limit follows the step so that it has the last word over the map's edges, and SafeZoom
// closes because the scrolling and pointer steps divide by the zoom.
void StepCameraZoom(const MissionLoopState& s) {
  if (s.frame < 2) return;
  gCameraZoom = StepZoom(gCameraZoom, gZoomTarget);
  LimitZoomOut(&gCameraZoom, &gZoomTarget, gMapViewWidth, gMapViewHeight, gMapWidth, gMapHeight);
  if (IsKeyDown(VK_MENU) && IsKeyDown('1')) {
    gZoomTarget = 1.0f;
    ResetMiniMapZoom(&gZoomTarget);
  }
  SafeZoom();
}

// The screen edges, or with the right button held the bottom strip and the
// pointer kept 12 pixels inside the screen.
void ScrollByEdges() {
  // A followed unit steers the camera, so the screen edges must not pull against it.
  if (gFollowObjectId != 0) return;
  const int32_t w = gRenderTarget.pitch, h = gRenderTarget.height;
  if (!(gMouseButtons & MOUSE_RIGHT)) {
    EdgeScroll(&gCameraX, &gCameraY, gMouseX, gMouseY, w, h, gCameraZoom);
    return;
  }
  if (gMouseY >= gViewHeight - 10) {
    ToggleLowerPanel();
    // Waits for the button's release, or the panel would toggle again in every frame it is held.
    // The mission stands still meanwhile; pumping lets the release arrive.
    while (IsKeyDown(VK_RBUTTON)) {
      PumpMessages();
      PresentFrame();
    }
  }
  // Each warp is followed by a full pump: the clicks and key edges of this
  // frame are lost to the later steps (faithful).
  if (gMouseX <= 12) { SetMousePosition(12, gMouseY); PumpMessages(); }
  if (gMouseY <= 12) { SetMousePosition(gMouseX, 12); PumpMessages(); }
  if (gMouseX >= w - 12) { SetMousePosition(w - 12, gMouseY); PumpMessages(); }
  if (gMouseY >= h - 12) { SetMousePosition(gMouseX, h - 12); PumpMessages(); }
}

// Both speeds are stepped even with no key down, which lets the camera glide to a stop. Pressing
// an arrow also ends gCameraMode, but the glide after it does not.
void ScrollByArrows(MissionLoopState* s) {
  const bool up = IsKeyDown(VK_UP) != 0, down = IsKeyDown(VK_DOWN) != 0;
  const bool left = IsKeyDown(VK_LEFT) != 0, right = IsKeyDown(VK_RIGHT) != 0;
  if (up || down || left || right) gCameraMode = 0;
  s->scrollSpeedY = StepScrollSpeed(s->scrollSpeedY, up, down);
  gCameraY += s->scrollSpeedY;
  s->scrollSpeedX = StepScrollSpeed(s->scrollSpeedX, left, right);
  gCameraX += s->scrollSpeedX;
}

bool BaseSelected() {
  if (gSelectedObject < 0 || gSelectedObject >= OBJECT_SLOTS) return false;
  const int32_t r = gObjects[gSelectedObject].resourceIndex;
  // Type 18 is the same class number that the Ctrl+A hotkey leaves out.
  return r >= 0 && r < RESOURCE_SLOTS && gResources[r].type == 18;
}

void TrackPointer(MissionLoopState* s) {
  gPointerOverMap = 0;
  const float zoom = SafeZoom();
  // A drag in progress keeps the pointer on the map even when it crosses a panel; otherwise an
  // interface rectangle under the mouse takes it.
  if (FindUiHotRectUnderMouse() == 0 || gDragActive) {
    gPointerOverMap = 1;
    gMouseWorldX = PointerToWorld(gMouseX, gMapViewLeft, gMapViewWidth, zoom, gCameraX);
    gMouseWorldY = PointerToWorld(gMouseY, gMapViewTop, gMapViewHeight, zoom, gCameraY);
    int32_t liveX = gMouseX, liveY = gMouseY;
    // Two positions are kept: one from the mouse place of the last pump and one from the live
    // pointer. liveX and liveY start from the pumped place.
    GetLivePointer(&liveX, &liveY);
    gPointerWorldX = PointerToWorld(liveX, gMapViewLeft, gMapViewWidth, zoom, gCameraX);
    gPointerWorldY = PointerToWorld(liveY, gMapViewTop, gMapViewHeight, zoom, gCameraY);
    gBaseLeftHeld = BaseSelected() && gHoverOwnObject == 0 && gHoverTarget == 0 && (gMouseButtons & MOUSE_LEFT);
    if (gMouseClicks & MOUSE_LEFT) {
      PlaySoundCue(27, gEffectsVolume, gEffectsVolume);
      gReconTargetClick = 1;
    } else {
      gReconTargetClick = 0;
    }
    // Alt with the right button drags the map. The first frame only notes the pointer; later ones
    // move the camera by the difference, so 10 pixels left at zoom 0.5 add 20 units to x.
    if (IsKeyDown(VK_MENU) && (gMouseButtons & MOUSE_RIGHT) && !gMiniMapBusy) {
      if (s->dragCounter != 0) {
        gCameraMode = 0;
        gCameraX += static_cast<int32_t>(static_cast<float>(s->dragLastX - gMouseX) / zoom);
        gCameraY += static_cast<int32_t>(static_cast<float>(s->dragLastY - gMouseY) / zoom);
      }
      s->dragCounter = 3;
      s->dragLastX = gMouseX;
      s->dragLastY = gMouseY;
    }
  } else {
    gBaseLeftHeld = 0;
  }
  // The count is set to 3 in each dragging frame and falls by one here, so it reaches 0 two frames
  // after the release. A later drag then starts afresh and does not jump from the old pointer
  // place.
  if (s->dragCounter != 0) --s->dragCounter;
}

// K: the player's own object under the pointer is destroyed (kept as the
// game has it: it hits only the player's own objects).
void DestroyOwnObjectUnderPointer() {
  // The hover values hold the slot plus one, with 0 for nothing, so no hover becomes -1 and fails
  // the range test.
  const int32_t o = gHoverOwnObject - 1;
  if (o < 0 || o >= OBJECT_SLOTS || gPlacements[o].side == 3) return;
  const int32_t x = static_cast<int32_t>(gPlacements[o].x), y = static_cast<int32_t>(gPlacements[o].y);
  if (gNetMode != 0 && gObjects[o].uniqueId != 0) SendDamageMessage(o, 1000, 0, 0, 0, x, y);
  ApplyDamage(o, 1000, 0, x, y);
}

// Package numbers below 3 never match, not even with each other.
bool SamePackageOnScreen(int32_t i, int32_t side, int32_t package) {
  const ObjectRecord& o = gObjects[i];
  return o.resourceIndex > 0 && gPlacements[i].side == side && o.packageIndex >= 3 && o.packageIndex == package &&
         OnScreen(o);
}

// Insert: the rest of the selected unit's (or group's) packages on screen.
void SelectPackagesOnScreen() {
  const int32_t start = FirstDynamicSlot(), end = ObjectLoopEnd();
  if (gSelectedObject >= 0 && gSelectedObject < OBJECT_SLOTS) {
    const int32_t sel = gSelectedObject, side = gPlacements[sel].side, package = gObjects[sel].packageIndex;
    bool any = false;
    for (int32_t i = start; i < end; ++i) {
      if (i == sel || !SamePackageOnScreen(i, side, package)) continue;
      gObjects[i].selectionMark = 1;
      any = true;
    }
    if (any) {
      gSelectedObject = -1;
      gMultiSelection = 1;
    }
    return;
  }
  if (gMultiSelection <= 0) return;
  static uint8_t taken[OBJECT_SLOTS];
  // The buffer is static, so the previous key press must be wiped. Matches are gathered here and
  // marked only after the scan, so that selectionMark still tells who was selected before the key.
  std::memset(taken, 0, sizeof taken);
  bool any = false;
  for (int32_t m = start; m < end; ++m) {
    const ObjectRecord& member = gObjects[m];
    if (member.resourceIndex <= 0 || member.selectionMark <= 0 || member.packageIndex < 3) continue;
    for (int32_t i = start; i < end; ++i) {
      if (i == m || taken[i] || gObjects[i].selectionMark > 0) continue;
      if (!SamePackageOnScreen(i, gPlacements[m].side, member.packageIndex)) continue;
      taken[i] = 1;
      // The member goes into the list as well, so old and new units end under the same mark 1 and
      // both pass through PropagateGroupNumber.
      taken[m] = 1;
      any = true;
    }
  }
  if (!any) return;
  gMultiSelection = 1;
  for (int32_t i = start; i < end; ++i) {
    if (!taken[i]) continue;
    gObjects[i].selectionMark = 1;
    PropagateGroupNumber(i);
  }
}

// Ctrl+A: every own unit of the class the resource list shows.
void SelectListedClass() {
  PumpMessages();
  bool any = false;
  for (int32_t i = FirstDynamicSlot(); i < ObjectLoopEnd(); ++i) {
    const int32_t r = gObjects[i].resourceIndex;
    // Resource 0 is left out along with the empty slots, and only side 1 is taken. Units marked
    // earlier keep their mark, so the class is added to the selection.
    if (r <= 0 || r >= RESOURCE_SLOTS || gPlacements[i].side != 1) continue;
    if (gResources[r].type != gScriptInterface.unitMenuClass) continue;
    gObjects[i].selectionMark = 1;
    PropagateGroupNumber(i);
    any = true;
  }
  if (any) gMultiSelection = 1;
}

// At 0 the panel is at rest and the step has no effect, so whoever starts a slide must first move
// the value off 0. Otherwise it moves by the step and is held between 0 and LOWER_PANEL_OUT.
void SlideLowerPanel() {
  if (gLowerPanelSlide == 0) return;
  gLowerPanelSlide += gLowerPanelStep;
  if (gLowerPanelStep < 0 && gLowerPanelSlide < 0) gLowerPanelSlide = 0;
  if (gLowerPanelStep > 0 && gLowerPanelSlide > LOWER_PANEL_OUT) gLowerPanelSlide = LOWER_PANEL_OUT;
}

void Unpause(MissionLoopState* s) {
  gGamePaused = gPauseShown = 0;
  ResumeStreams();
  s->openingPauseMark = OPENING_PAUSE_DONE;
}

void TogglePause() {
  const bool pausing = gGamePaused == 0;
  PlaySoundCue(pausing ? 26 : 27, gEffectsVolume, gEffectsVolume);
  gGamePaused = gPauseShown = pausing ? 1 : 0;
  if (pausing) {
    // With no hints loaded the remainder would divide by zero, so the index stays 0.
    gHintIndex = gHintCount > 0 ? Random() % gHintCount : 0;
    gPauseFrameCounter = 1;
    PauseStreams();
  } else {
    ResumeStreams();
    if (gMessagePanelState == PANEL_SHOWING_PAUSED) gMessagePanelState = PANEL_CLOSING;
  }
}

void HandleMissionHotkeys(MissionLoopState* s) {
  // While a chat line is open, letters are text and must not trigger a hotkey such as K.
  if (gChatLineOpen) return;
  NoteFrameStep("hotkeys");
  if (IsKeyDown('K') && !AltOrCtrl()) DestroyOwnObjectUnderPointer();
  if (IsKeyDown(VK_CONTROL) && WasKeyPressed('M') && AutoSlideLowerPanel() == 0) ToggleLowerPanel();
  // While a target or unit pick is waiting, the selection must stay as it is, because the pick
  // belongs to it.
  if (!gTargetPickMode && !gUnitPick) {
    if (WasKeyPressed(VK_INSERT)) SelectPackagesOnScreen();
    if (IsKeyDown(VK_CONTROL) && WasKeyPressed('A') && gScriptInterface.unitMenuClass != 18) SelectListedClass();
  }
  // Read once before any key can change the mark, so the tests below judge the pause as the frame
  // found it. An F1 that ends the opening pause therefore does not toggle the pause in the same
  // frame.
  const bool openingDone = s->openingPauseMark == OPENING_PAUSE_DONE;
  if (openingDone && !IsKeyDown(VK_MENU) && SinglePlayer() && WasKeyPressed(VK_F1)) TogglePause();
  // Escape leaves a running mission but only resumes a paused one, so leaving from the pause takes
  // a second press.
  if (WasKeyPressed(VK_ESCAPE)) {
    if (!gGamePaused && openingDone) {
      gExitRequest = EXIT_BY_ESCAPE;
    } else if (gGamePaused) {
      s->openingPauseMark = OPENING_PAUSE_DONE;
      PlaySoundCue(27, gEffectsVolume, gEffectsVolume);
      TogglePause();
    }
  }
  if (!openingDone && (WasKeyPressed(VK_ESCAPE) || WasKeyPressed(VK_F1))) s->openingPauseMark = OPENING_PAUSE_DONE;
  if (WasKeyPressed('T') && !AltOrCtrl()) {
    gSelectionListShown = !gSelectionListShown;
    PlaySoundCue(gSelectionListShown ? 29 : 28, SOUND_FULL_VOLUME, SOUND_FULL_VOLUME);
  }
  if (gOptShowTimers && WasKeyPressed(VK_F9)) ToggleScriptTraceOnSelection();
  if (SinglePlayer()) {
    if (WasKeyPressed('H') && !AltOrCtrl()) gHelpRequest = 1;
    if (WasKeyPressed('C') && !AltOrCtrl()) gOptionsRequest = 1;
  }
  UpdateFormationMenuState();
}

// The count falls before it is tested, so a count of 1 skips nothing and 3 skips two frames: 3 to
// 2 and 2 to 1 are skipped, 1 to 0 is drawn. The first three frames are drawn whatever the count.
void DecideFrameDrawn(MissionLoopState* s) {
  bool drawn = true;
  if (s->frame >= 3 && s->skipCount > 0) {
    --s->skipCount;
    drawn = s->skipCount <= 0;
  }
  if (gOptShowTimers) s->skipCount = 0;
  // ShowFramePopup is reached only in a drawn frame, so a waiting popup forces one.
  if (gPopupMessagePending) drawn = true;
  s->drawn = drawn ? 1 : 0;
  s->drawStarted = 0;
  if (drawn) {
    s->drawStarted = 1;
    s->drawStart = OsGetTickCount();
  }
}

void ClearFrame(const MissionLoopState& s) {
  if (!s.drawn) return;
  // With detailCopy set there is no clearing, because DrawWorld lays the ocean background under
  // the map instead.
  if (gSettings.options.detailCopy == 0) {
    NoteFrameStep("clear");
    if (gHardware3D) FillRectColour(0, 0, gRenderTarget.pitch, gRenderTarget.height, 1);
    else ClearBackBuffer();
  }
  if (gImpactFade != 0) gImpactFade -= 5;
}

// The frame of the world drawing: the map view at the camera, moved by the
// shake in a drawn frame (which then runs the shake down).
MissionViewFrame ShakenViewFrame(const MissionLoopState& s) {
  MissionViewFrame view = MakeMissionViewFrame(gMapViewLeft, gMapViewTop, gMapViewWidth, gMapViewHeight);
  if (!s.drawn || gScreenShake <= 0) return view;
  int32_t dx = 0, dy = 0;
  ScreenShakeOffset(gScreenShake, s.frame, &dx, &dy);
  view.x0 += dx;
  view.y0 += dy;
  gScreenShake = NextScreenShake(gScreenShake);
  return view;
}

void DrawWorld(const MissionLoopState& s) {
  const MissionViewFrame view = ShakenViewFrame(s);
  if (gSettings.options.detailCopy != 0) {
    gMapWaterFlag = static_cast<int32_t>(gSettings.options.detailCopy);
    // Runs before the test for a drawn frame, so the water keeps its pace when frames are skipped.
    UpdateOceanAnimation();
    if (s.drawn) {
      NoteFrameStep("ocean");
      DrawOceanBackground();
    }
  }
  if (!s.drawn) return;
  AnimateSectorTiles();
  StartTimer(6, "Tile/Map Display");
  SetClipRect(view.sx, view.sy, view.w, view.h);
  NoteFrameStep("tile-map");
  // The exact comparison works because StepZoom snaps to 1/32, and 1.0 is a multiple of that.
  if (view.zoom == 1.0f) DrawTileMap(view.x0, view.y0, view.sx, view.sy, view.w, view.h);
  else DrawTileMapScaled(view.x0, view.y0, view.sx, view.sy, view.w, view.h, view.zoom);
  StopTimer(6);
  SetClipRect(view.sx, view.sy, view.w, view.h);
  UpdateSounds();
  if (gObjectCount > 0) {
    NoteFrameStep("objects");
    DrawMissionViewObjects(view);
    PumpMessagesNoInput();
  }
  // Cleared only after the objects have been drawn, so a request made during skipped frames waits
  // for the next drawn one.
  gRetransformModels = 0;
  if (gFogMode != 0) {
    NoteFrameStep("fog");
    DrawFogOfWar(view.sx, view.sy, view.w, view.h, view.x0, view.y0, view.zoom, FOG_DRAW_VIEW);
  }
  NoteFrameStep("command-lines");
  ResetCommandLineMemo();
  for (int32_t i = FirstDynamicSlot(); i < ObjectLoopEnd(); ++i)
    if (gObjects[i].resourceIndex >= 0 && gObjects[i].selectionMark > 0)
      DrawQueuedCommandLines(i, view.sx, view.sy, view.w, view.h, view.x0, view.y0, view.zoom);
  DrawWaypointPath(view.sx, view.sy, view.w, view.h, view.x0, view.y0, view.zoom);
  // Both marks last for one drawn frame; whoever wants them shown must set them again.
  gTargetMarkerObject = 0;
  gHighlightObject = 0;
}

void RunPanels(int32_t drawn) {
  // Noted first because the panels below may start or end a pick. The selection panel needs the
  // pick both before and after them: one begun in this frame waits for the next, and one just
  // ended is not shown.
  const bool pickWaiting = gTargetPickMode != 0;
  const bool nothingSelected = gSelectedObject < 0 && gMultiSelection <= 0;
  if ((nothingSelected || IsKeyDown(VK_CONTROL) || gUnitPick) && !pickWaiting) {
    if (!gSelectionListShown) {
      DrawResourceListPanel(drawn);
      if (gUnitPick) {
        UpdateTaskForcePanel(drawn);
        UpdateCommandPanel(drawn);
      }
    }
  } else if (!gSelectionListShown) {
    UpdateTaskForcePanel(drawn);
    UpdateCommandPanel(drawn);
  }
  if (gSelectionListShown || (pickWaiting && gTargetPickMode != 0)) DrawSelectionPanel(drawn, gSelectionListShown);
}

void DrawInterface(MissionLoopState* s) {
  const int32_t drawn = s->drawn;
  UpdateSounds();
  if (drawn) UpdateBattleSnapshot();
  HandleBuilderHotkey();
  StartTimer(5, "Other Menu Stuff");
  NoteFrameStep("interface");
  UpdateLights(drawn);
  AutoSlideLowerPanel();
  DrawTopMenuBar(drawn);
  DrawHudToggleButtons(drawn);
  RunMiniMapWindow(-1, &gZoomTarget, &gCameraX, &gCameraY, &gMiniMapFrameStep);
  Pump();
  // The menu rests while the game is paused or a message panel is up. Its choices only raise
  // request flags here, and save, help and options are dropped in a network game.
  if (!Paused() && gMessagePanelState == PANEL_NONE) {
    switch (HandleTopMenu(drawn)) {
      case TOP_MENU_STAND_DOWN: gStandDownRequest = 1; break;
      case TOP_MENU_EXIT: gExitRequest = EXIT_BY_MENU; break;
      case TOP_MENU_SAVE_LOAD: if (SinglePlayer()) gSaveLoadRequest = 1; break;
      case TOP_MENU_HELP: if (SinglePlayer()) gHelpRequest = 1; break;
      case TOP_MENU_OPTIONS: if (SinglePlayer()) gOptionsRequest = 1; break;
      default: break;
    }
  }
  NoteFrameStep("resource-tabs");
  HandleResourceListTabs(drawn);
  RunPanels(drawn);
  Pump();
  if (gTickCount > 20 && (!Paused() || gMessagePanelState != PANEL_NONE) &&
      (!IsKeyDown(VK_SHIFT) || (gSelectedObject < 0 && gMultiSelection <= 0)))
    HandleDragSelection(drawn);
  UpdateDeployPanel(drawn);
  if (gHoverTextShown && drawn) {
    SetFont(0, 255, 0, 0);
    // Every byte from 0x80 to 0x94 becomes 0x80, in the buffer itself. The cast to unsigned
    // matters: where char is signed these bytes are negative and would fail the test.
    for (char* c = gHoverText; *c; ++c)
      if (static_cast<uint8_t>(*c) >= 0x80 && static_cast<uint8_t>(*c) <= 0x94) *c = static_cast<char>(0x80);
    SetClipRect(gPanelOffsetX + 514, gPanelOffsetY + 558, 250, 64);
    DrawTextAt(gHoverText, gPanelOffsetX + 514, gPanelOffsetY + 590);
    // Taken back only when drawn, so a text set during a skipped frame still appears later.
    gHoverTextShown = 0;
    SetClipRect(0, 0, gRenderTarget.pitch, gRenderTarget.height);
  }
  PickObjectUnderMouse();
  RunMiniMapWindow(drawn, &gZoomTarget, &gCameraX, &gCameraY, &gMiniMapFrameStep);
  ResetMapClickFlag(drawn);
  // The chat box sits above the lower panel, and rises with it.
  gChatViewWidth = gViewWidth;
  gChatViewHeight = gViewHeight;
  gChatPanelSlide = gLowerPanelSlide;
  UpdateChatPanel(drawn, 2);
  CapSelectionSize();
  DrawScreenFlash();
  if (gUnitPortrait > 1) DrawUnitPortrait();
}

// An open message panel holds everything here back. The opening pause sets gGamePaused itself,
// after which the first branch takes over. RunFrameStart has already copied the pause state for
// this frame, so a change made here reaches gPaused in the next.
void RunPauseAndTaunts(MissionLoopState* s) {
  if (gMessagePanelState != PANEL_NONE) return;
  if (gGamePaused) {
    NoteFrameStep("pause-screen");
    if (ShowPauseScreen(s->drawn) != 0) Unpause(s);
  } else if (s->openingPauseMark != OPENING_PAUSE_DONE && SinglePlayer()) {
    // The opening branch can come round again before the pause is over, so the flag keeps the
    // streams from being paused twice.
    if (!s->pauseStreamsDone) {
      PauseStreams();
      s->pauseStreamsDone = 1;
    }
    gGamePaused = gPauseShown = 1;
    NoteFrameStep("pause-screen");
    if (ShowPauseScreen(s->drawn) != 0) Unpause(s);
  }
  if (!gGamePaused) {
    // Any held button restarts the count, so a taunt needs TAUNT_FRAMES frames in a row without
    // one.
    if (gMouseButtons != 0) {
      gTauntFrames = 0;
    } else if (++gTauntFrames >= TAUNT_FRAMES) {
      gTauntFrames = 0;
      PlayRandomTaunt(1);
    }
  }
}

void DrawDebugLines() {
  if (!gOptShowTimers) return;
  char line[128];
  std::snprintf(line, sizeof line, "\x80\xe8\x40\x40%d, %d, %d, %d %d", gObjectCount, gLodgmentCount,
                FirstDynamicSlot(), gResourceCount, static_cast<int32_t>(GetTextureMemoryInUse()));
  DrawTextAt(line, gRenderTarget.pitch - 200, 20);
  DrawScriptTraceColumn();
}

// -T: what the pointer is over (an own unit, else a target, else the selected
// unit): its resource number, the terrain under the pointer, its two handler
// ids and its name; over nothing, the terrain, the skirmish script set, the
// resource count, the mission ticks and the queued commands.
void DrawDebugInfoBlock() {
  if (!gOptShowTimers) return;
  int32_t obj = gHoverOwnObject > 0 ? gHoverOwnObject - 1 : gHoverTarget > 0 ? gHoverTarget - 1 : gSelectedObject;
  if (obj < 0 || obj >= OBJECT_SLOTS || gObjects[obj].resourceIndex < 0 ||
      gObjects[obj].resourceIndex >= gResourceCount)
    obj = -1;
  const int32_t terrain = GetTerrainTypeAt(gMouseWorldX, gMouseWorldY);
  char line[160];
  if (obj >= 0) {
    const ObjectRecord& o = gObjects[obj];
    std::snprintf(line, sizeof line, "%d %d %u %u %s", o.resourceIndex, terrain, o.behaviourHandler, o.secondHandler,
                  gResources[o.resourceIndex].name);
  } else {
    std::snprintf(line, sizeof line, "%d %d %d %d %d", terrain, gSkirmishScriptSet, gResourceCount, gMissionTicks,
                  gQueuedCommandCount);
  }
  DrawTextAt(line, 360, 32);
}

void DrawCountdown() {
  if (gStartClock == 0) return;
  char clock[32], line[40];
  FormatCountdown(gStartClock, clock, sizeof clock);
  std::snprintf(line, sizeof line, "\x80\xe8\x40\x40%s", clock);
  NoteFrameStep("countdown");
  DrawTextAt(line, gPanelOffsetX + 734, gPanelOffsetY + 590);
}

void FinishFrame(MissionLoopState* s) {
  DrawStatusGauges(1);
  DrawDebugLines();
  DrawCountdown();
  if (gMessagePanelState >= PANEL_SHOWING) {
    NoteFrameStep("message-panel");
    ShowMessagePanel(nullptr, 1);
  } else if (!Paused()) {
    DrawAlertTicker(gTickRanThisFrame);
  }
  StopTimer(5);
  StopTimer(26);
  SetFont(0, 30, 115, 240);
  SetTextShading(1);
  SetTextShadow(1, 1, 1);
  DrawDebugInfoBlock();
  NoteFrameStep("present");
  PresentFrame();
  // The time covers drawing and presenting together. DecideFrameDrawn uses up the resulting count
  // over the next frames.
  s->skipCount = s->drawStarted ? FrameSkipAfter(OsGetTickCount() - s->drawStart) : 0;
}

void ShowFramePopup(MissionLoopState* s) {
  // The frame number has already been raised by RunFrameBody, so a popup can first appear in the
  // second frame.
  if (!gPopupMessagePending || s->frame < 2) return;
  NoteFrameStep("popup");
  gPopupMode = POPUP_OK;
  PauseStreams();
  PumpMessagesWithCursor(0);
  gDragActive = 0;
  ShowPendingPopupMessage();
  gPopupBoxX = gRenderTarget.pitch / 2 - 160 + gPanelOffsetX;
  gPopupBoxY = gPanelOffsetY + 160;
  if (!Paused()) UpdateMusic();
}

}  // namespace

void RunFrameStart(MissionLoopState*) {
  NoteFrameStep("map-view");
  gMapViewLeft = 0;
  gMapViewTop = 18;
  // A map view smaller than the space below the 18 pixel bar is centred in it: 640 x 480 in a view
  // of 800 x 600 starts at 400 - 320 = 80 and 291 - 240 + 18 = 69.
  if (gMapViewWidth != gViewWidth || gMapViewHeight != gViewHeight - 18) {
    gMapViewLeft = gViewWidth / 2 - gMapViewWidth / 2;
    gMapViewTop = (gViewHeight - 18) / 2 - gMapViewHeight / 2 + 18;
  }
  // One copy for the whole frame: steps that test gPaused agree with each other even if a key
  // changes gGamePaused midway.
  gPaused = gGamePaused != 0 ? 1 : 0;
  if (!Paused()) TickTriggerTimers();
  SetTextShadow(0, 0, 0);
  Pump();
  NoteFrameStep("selection-speech");
  SpeakForSelection();
  FlagMunitionsOnNinthTick();
}

void RunFrameBody(MissionLoopState* s) {
  NoteFrameStep("camera");
  FollowSelectedUnit(&gCameraX, &gCameraY);
  StepCameraZoom(*s);
  ScrollByEdges();
  Pump();
  EraseAlertBox();
  AddTopMenuHotRects();
  ScrollByArrows(s);
  if (gMessagePanelState != PANEL_NONE) RegisterPopupHotRect();
  NoteFrameStep("pointer");
  TrackPointer(s);
  Pump();
  HandleMissionHotkeys(s);
  Pump();
  SlideLowerPanel();
  ClearPumpedFlag();
  NoteFrameStep("clamp");
  // Comes after following, edges, arrows and dragging have all moved the camera, and before the
  // view origins are derived from it; clamped later, they would still describe a place off the
  // map.
  ClampCameraToMap(&gCameraX, &gCameraY, SafeZoom());
  gViewOriginX = ViewOriginX(gCameraX, gMapViewWidth, gCameraZoom);
  gViewOriginY = ViewOriginY(gCameraY, gMapViewHeight, gCameraZoom);
  gViewCentreX = static_cast<float>(gCameraX);
  gViewCentreY = static_cast<float>(gCameraY);
  NoteFrameStep("orders");
  if (FindUiHotRectUnderMouse() == 0) {
    HandleOrderInput();
    // Asked again because HandleOrderInput may have changed what lies under the mouse or begun a
    // drag; such a click must not also select a unit.
    if (FindUiHotRectUnderMouse() == 0 && !gDragActive) {
      HandleUnitSelectionClick();
      UpdateSelectionState();
    }
  }
  HandleTaskForceKeys();
  // The rectangles have served this frame's input; the interface steps below register them anew
  // for the next frame.
  gHotRectCount = 0;
  Pump();
  DecideFrameDrawn(s);
  NoteFrameStep(s->drawn ? "drawn" : "skipped");
  ClearFrame(*s);
  ++s->frame;
  if (!Paused()) ++gTileAnimationFrames;
  gFrameDrawn = s->drawn;
  // The pointer step and the hotkeys above used the values left by the frame before. They are
  // emptied here for the drawing and picking below to fill again.
  gHoverTarget = gHoverNeutral = gHoverOwnObject = gHoverPairTarget = gHoverIdleObject = 0;
  gMiniMapBusy = 0;
  DrawWorld(*s);
  Pump();
  DrawInterface(s);
  Pump();
  RunPauseAndTaunts(s);
  // ClearPumpedFlag reset the flag before the orders. If no step has pumped since, this full pump
  // makes sure the frame still takes its messages.
  if (WasPumped() == 0) PumpMessagesWithCursor(0);
  // A skipped frame leaves before FinishFrame, so it has to stop timers 5 and 26 itself.
  if (!s->drawn) {
    StopTimer(5);
    StopTimer(26);
    ClearTimers();
    return;
  }
  FinishFrame(s);
  ShowFramePopup(s);
  PumpMessagesNoInput();
}

// Only one fade moves per call, and a fade in goes before a fade out. With neither running, a
// changed volume setting is passed on to the playing stream.
void StepMissionMusic(MissionLoopState* s) {
  NoteFrameStep("music");
  if (s->frame >= 2 && (gMusicState == 1 || gMusicState == 2) && !Paused()) UpdateMusic();
  // Music state 1 plays on stream 0 and state 2 on stream 1, so 1 - stream is the other one in a
  // cross-fade.
  const int32_t stream = gMusicState == 2 ? 1 : 0;
  if (gMusicFadeIn != 0) {
    // gMusicFadeIn is what is still missing from full volume. With a setting of 1000, 600 left
    // gives 400, the next call 700, and then the fade ends.
    int32_t v = gMusicVolumeSetting - gMusicFadeIn;
    if (v < 0) v = 0;
    if (gMusicState == 1 || gMusicState == 2) SetStreamVolume(v, v, stream);
    if (s->musicFadeOutLevel != 0) {
      int32_t other = gMusicVolumeSetting - s->musicFadeOutLevel;
      if (other < 0) other = 0;
      SetStreamVolume(other, other, 1 - stream);
      // The old stream sinks by 100 a call while the new one rises by 300, and the end of the rise
      // also ends this fade.
      s->musicFadeOutLevel += 100;
    }
    gMusicFadeIn -= 300;
    if (gMusicFadeIn <= 0) {
      gMusicFadeIn = 0;
      s->musicFadeOutLevel = 0;
    }
    gMusicVolume = v;
  } else if (gMusicFadeOut != 0) {
    gMusicFadeOut += 100;
    int32_t v = gMusicVolumeSetting - gMusicFadeOut;
    if (v < 0) v = 0;
    gMusicVolume = v;
    if (gMusicState == 1 || gMusicState == 2) SetStreamVolume(v, v, stream);
    // Once the old music is silent, a requested piece takes over its state and starts a fade in;
    // without a request both streams stop.
    if (gMusicFadeOut >= MUSIC_FADE_FULL) {
      gMusicFadeOut = 0;
      if (gRequestedMusic != 0) {
        gMusicState = gRequestedMusic;
        gMusicFadeIn = MUSIC_FADE_FULL;
        // Starts at 1 because 0 means that no other stream is fading; the first step is hardly
        // audible.
        s->musicFadeOutLevel = 1;
      } else {
        StopStream(0);
        StopStream(1);
        gMusicState = -1;
        gMusicStarted = 0;
      }
    }
  } else if (gMusicState == 1 || gMusicState == 2) {
    if (gMusicVolume != gMusicVolumeSetting) {
      gMusicVolume = gMusicVolumeSetting;
      SetStreamVolume(gMusicVolume, gMusicVolume, gMusicState - 1);
    }
  }
  // A fade out that ended without a request reaches this in the same call, so state -1 becomes 0
  // at once. Setting -1 elsewhere with no fade running stops the music the same way.
  if (gMusicState == -1 && gMusicFadeOut == 0 && gMusicFadeIn == 0) {
    StopStream(0);
    StopStream(1);
    gMusicStarted = 0;
    gMusicState = 0;
  }
}
