// What the interface asks of the world drawing for one frame: the deploy
// marker, the building placement preview with its suggested sites, and the
// target and highlight markers. The interface sets them every frame it wants
// them; DrawWorldObjects clears the one-frame ones (the deploy marker, the
// placement state and the suggested sites) each call.
//
// State: for the program; the one-frame requests last one frame.
#pragma once
#include <cstdint>

constexpr int32_t SUGGESTED_SITE_SLOTS = 32;

struct SitePoint {
  int32_t x, y;
};

extern int32_t gShowDeployMarker;
extern int32_t gDeployPointX, gDeployPointY;
// The building being placed (resource index, 0 none), the preview's state
// (0 none, 1 refused: red, 2..4 allowed: green), its world point and the
// marker size in world units.
extern int32_t gPlacingResource;
extern int32_t gPlacementState;
extern int32_t gPlacementX, gPlacementY;
extern int32_t gSiteMarkerSize;
// Objects that meet a near build requirement; the preview shows them in turn.
extern SitePoint gSuggestedSites[SUGGESTED_SITE_SLOTS];
extern int32_t gSuggestedSiteCount;
extern int32_t gSiteCycleCounter;
// Object index + 1 (0 none) and world point of the target and highlight markers;
// the target marker's mode (shown while 1 or less).
extern int32_t gTargetMarkerObject, gTargetMarkerX, gTargetMarkerY, gTargetMarkerMode;
extern int32_t gHighlightObject, gHighlightX, gHighlightY;
