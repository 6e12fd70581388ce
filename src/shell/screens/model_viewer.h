// The model viewer (-L) and the editor-menu stub (-E1), tool modes the main
// flow runs instead of the game. The viewer shows one model over a grid and
// lets the mouse and keys move, turn, tilt, zoom, light and animate it; it
// converts LightWave, ASE and KMD models to BSE and tries a team pattern on
// the last model. Its loop is split into ViewerFrame and ViewerLoad so that
// tests drive it headless frame by frame.
//
// State: ViewerState lives for one RunModelViewer; the globals below for the
// program (the viewer runs once, before any mission).
#pragma once
#include <cstdint>

struct ViewerState {
  int32_t slot = -1;
  int32_t lightType = 1;  // LIGHT_FACE
  int32_t x = 320, y = 240;
  int32_t tilt1 = 0, heading = 0, tilt2 = 0;
  float zoom = 1.0f;
  int32_t counter = 0;
  int32_t interpolation = 0;
  int32_t previousX = 0, previousY = 0;
};

extern float gViewerScale;
extern float gViewerCentre;
extern char gViewerModelName[256];
extern const char gViewerLightNames[3][16];

// Every vertex and every keyframe vertex of the slot's mesh.
void ScaleViewerModel(int32_t slot, float factor);
void ShiftViewerModel(int32_t slot, float dx);
void TurnViewerModelZ(int32_t slot);
void TurnViewerModelX(int32_t slot);
void SaveModelAsBse(int32_t slot);

// The fields F1 resets, back at their start values (the rest stay).
void ResetViewerDisplay(ViewerState* s);
// One frame: draw, present, wait out 32 ms, then the input (mouse, F1, P,
// arrows, R/F, keypad +/-, S, Up/Down, A). False when Escape was held (the
// slot is then released). L runs the loading steps with the name the open
// picker gives.
bool ViewerFrame(ViewerState* s);
// The loading steps for a chosen name (BSE, team-pattern TGA, or a source
// model: ASE with its keyframes, LightWave, KMD; a source is offered for
// saving as BSE).
void ViewerLoad(ViewerState* s, const char* name);
void RunModelViewer();
// Loads and frees the editor's menu images; 1.
int32_t RunEditorMenuStubResult();
