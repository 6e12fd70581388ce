// The small art sets the mission view draws with: the light filters (glows),
// the side marks over selected units and the four edge arrows of the target
// marker and the mini-map. The mission set-up loads them and the mission
// teardown frees them. Each loader frees what it loads first, every free is
// safe on empty records and twice, and a missing side-mark or light-filter
// file is fatal (LoadTarga); a missing edge arrow stays empty.
//
// State: for one mission (LoadMissionViewArt .. FreeMissionViewArt). The side
// marks are permanent blocks (tag 0), so the game-data sweep leaves them; only
// FreeSideMarks frees them.
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"

// "data\tgas\lgtfilta.tga": the glow of software drawing by day.
extern ImageRecord gGlowImage;
// "data\tgas\lgtfilt.tga": the glow of a night mission; with hardware 3D its
// texture is the glow quads' page (lgtfilth.tga colour, lgtfiltb.tga alpha).
extern ImageRecord gNightGlowImage;
// "data\tgas\lgtfilth.tga" and "data\tgas\lgtfiltb.tga": the glow page's
// colour and alpha.
extern ImageRecord gGlowColourImage;
extern ImageRecord gGlowAlphaImage;

constexpr int32_t SIDE_MARK_FRAMES = 4;  // veteran frames 0..2, then the blinking mark
// usmark.tga, usmark1.tga, usmark2.tga, ilamark.tga, each with its a-mask
// made into an alpha picture (software drawing).
extern ImageRecord gSideMarks[SIDE_MARK_FRAMES];
// "data\tgas\marks.tga": the four frames stacked, the hardware marks' page
// (with hardware 3D only; its pixels are kept for the software fall-back).
extern ImageRecord gSideMarkStrip;

enum EdgeArrow : int32_t { ARROW_NORTH = 0, ARROW_SOUTH = 1, ARROW_WEST = 2, ARROW_EAST = 3, EDGE_ARROWS = 4 };
// arrown.tga, arrows.tga, arroww.tga, arrowe.tga.
extern ImageRecord gEdgeArrows[EDGE_ARROWS];

void LoadSideMarks();
void FreeSideMarks();
// Also loaded and freed by the credits roll.
void LoadLightFilters();
void FreeLightFilters();

// The side marks, the light filters and the edge arrows.
void LoadMissionViewArt();
void FreeMissionViewArt();
