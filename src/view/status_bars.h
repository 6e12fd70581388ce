// The small status displays drawn straight into the render target: the health
// bar (over units on the map, under the pointer and in the command panel), the
// morale bar below it in the command panel, and the pictures of the supply and
// balance gauges and the edge arrows, which the mission screen draws
// (shell/panels/status_gauges.h).
//
// State: gStatusImages, for one mission: the mission set-up loads them
// (LoadStatusImages), the mission's art teardown frees them. A missing picture
// leaves its record empty: it draws nothing and its size counts as 0.
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"

enum StatusImage : int32_t {
  STATUS_HEALTH_FULL,    // statim1.tga
  STATUS_HEALTH_EMPTY,   // statim2.tga
  STATUS_MORALE_FULL,    // statim5.tga
  STATUS_MORALE_EMPTY,   // statim6.tga
  STATUS_SUPPLY_FULL,    // supgage.tga, one block
  STATUS_SUPPLY_EMPTY,   // supgager.tga
  STATUS_BALANCE,        // airgage.tga
  STATUS_BALANCE_PULSE,  // airgager.tga
  // The edge arrows, clockwise from north: arrown, arrowne, arrowe, arrowse,
  // arrows, arrowsw, arroww, arrownw.
  STATUS_ARROW_FIRST,
  STATUS_IMAGES = STATUS_ARROW_FIRST + 8,
};
enum StatusArrow : int32_t {
  STATUS_ARROW_N, STATUS_ARROW_NE, STATUS_ARROW_E, STATUS_ARROW_SE,
  STATUS_ARROW_S, STATUS_ARROW_SW, STATUS_ARROW_W, STATUS_ARROW_NW,
};

extern ImageRecord gStatusImages[STATUS_IMAGES];

void LoadStatusImages();
void FreeStatusImages();

// The full part of a bar W columns wide for an object of the given maximum
// hit value, damage stages, points per stage and extra damage. Worked in
// unsigned 32-bit arithmetic on purpose: an over-damaged unit (negative
// remainder) shows a full bar of W - 1 columns, and so does a unit without a
// maximum that took any damage (without damage it shows 0). 0 when W is 0.
int32_t HealthBarFill(int32_t maximum, int32_t stages, int32_t perStage, int32_t extra, int32_t W);
// Morale 0..8 as a full part: morale x W / 8, at most W - 1 (never below 0).
int32_t MoraleBarFill(int32_t morale, int32_t W);

// Draws a bar of `full`'s width at (x, y): its first f columns from `full`,
// the rest from `empty`. Nothing unless 0 <= x < target width - 20 and
// 0 <= y < target height - 16; rows below the target are left out; a bar that
// would pass the right edge is cut there and loses its empty part. With
// `stamp`, inside an open z-mask bracket, the z-mask under every written
// pixel gets the interface value.
void DrawStatusBar(ImageRecord* full, ImageRecord* empty, int32_t x, int32_t y, int32_t f, bool stamp);

// (DrawUnitStatusBar is declared for the world drawing in view/view_gauges.h.)
// The health bar at (x, y) and, for units, the morale bar 12 rows below it.
void DrawPanelStatusBars(int32_t obj, int32_t x, int32_t y);
