/*
 * Turns a MissionViewFrame into one fixed sequence of draw calls, later ones landing over earlier
 * ones. The glow clip is set first, ahead of UpdateLights, and stops 18 pixels above the view's
 * bottom, so a height of 600 gives 582.
 */
#include "view/mission_objects.h"

#include "view/light_glows.h"
#include "view/mission_view.h"
#include "view/object_passes.h"
#include "view/world_objects.h"

void DrawMissionObjects(int32_t screenX, int32_t screenY, int32_t viewWidth, int32_t viewHeight, int32_t scrollX,
                        int32_t scrollY, float zoom) {
  SetGlowClip(screenX, screenY, viewWidth, viewHeight - GLOW_CLIP_BOTTOM_STRIP);
  DrawClassOrdered2DObjects(screenX, screenY, viewWidth, viewHeight, scrollX, scrollY, zoom);
  DrawWorldObjects(screenX, screenY, viewWidth, viewHeight, scrollX, scrollY, zoom);
  DrawSelectionMarks(screenX, screenY, viewWidth, viewHeight, scrollX, scrollY, zoom);
  UpdateLights(1);
}

void DrawMissionViewObjects(const MissionViewFrame& view) {
  DrawMissionObjects(view.sx, view.sy, view.w, view.h, view.x0, view.y0, view.zoom);
}
