// The game's animated cursor: twelve cursor sets of up to eight frames
// ("data\cursor\%s%02d.tga", numbered from 01), even frames the pictures and
// each odd frame the mask that gives the picture before it its alpha. In
// software rendering the screen area under the cursor is saved before it is
// drawn and put back after the frame is shown.
//
// Tables: gCursorSets is loaded when the window is made and after every
// display-mode change (LoadAllCursors) and freed before every mode change
// (FreeAllCursors); its blocks are permanent (tag 0).
#pragma once
#include <cstdint>

#include "image.h"

constexpr int32_t CURSOR_SETS = 12;
constexpr int32_t CURSOR_FRAMES = 8;
constexpr uint32_t CURSOR_FRAME_MS = 125;
constexpr int32_t CURSOR_SET_BUSY = 10;  // shown while pages and mission headers load

struct CursorSet {
  ImageRecord frames[CURSOR_FRAMES];
  ImageRecord background;  // the screen area under the cursor, frame 0's size
  int32_t frameCount;
  int32_t currentFrame;
  int32_t alphaMade[CURSOR_FRAMES];  // 1 where a mask turned the picture into an alpha picture
};
extern CursorSet gCursorSets[CURSOR_SETS];

void LoadCursorSet(int32_t set, int32_t frameCount, const char* name);
void FreeCursorSet(int32_t set);
void LoadAllCursors();
void FreeAllCursors();

void SetCursorVisible(int32_t visible);
int32_t GetCursorVisible();
// Makes a cursor set (0..11) the one drawn from the next frame on.
void SelectCursorSet(int32_t set);
int32_t GetCursorSet();

// Draws the cursor into the back buffer at the latest pointer position,
// saving the area under it; called by PresentFrame before the frame is shown.
void DrawMouseCursor();
// Puts back the area saved by DrawMouseCursor; called after the frame is shown.
void RestoreCursorBackground();
// Drops a saved background without putting it back (the buffer is going).
void ForgetCursorBackground();
int32_t IsCursorBackgroundSaved();
