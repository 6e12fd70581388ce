// The markers of the world-object drawing: the deploy marker, the gauges drawn
// with an object (build clock, carrier cover, pending building site), the
// placement preview with its suggested sites, and the target and highlight
// arrows. Each takes the frame's view arguments (screen origin, scroll, zoom).
#pragma once
#include <cstdint>

// Sound cue of a pending site taken away by a right-click.
constexpr int32_t SITE_CANCEL_CUE = 27;

void DrawDeployMarker(int32_t screenX, int32_t screenY, int32_t scrollX, int32_t scrollY, float zoom);
// After each part of an object: its build clock, the cover of a loaded
// ARMOR-28 carrier and its pending building site.
void DrawObjectGauges(int32_t obj, int32_t screenX, int32_t screenY, int32_t scrollX, int32_t scrollY, float zoom);
void DrawPlacementPreview(int32_t screenX, int32_t screenY, int32_t scrollX, int32_t scrollY, float zoom);
void DrawTargetMarkers(int32_t screenX, int32_t screenY, int32_t scrollX, int32_t scrollY, float zoom);
