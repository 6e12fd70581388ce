// The movable mini-map window of the mission screen: right-dragging inside it
// scrolls the view, a left click completes the pending map command or moves
// the selection there, the handle drags it; the zoom slider on the lower
// panel (and the wheel) set the view zoom.
#include "platform/graphics/blitters.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/graphics/render_target.h"
#include "platform/sound/sound_cues.h"
#include "platform/graphics/targa.h"
#include "render/view_transform.h"
#include "render/z_mask.h"
#include "shell/display_modes.h"
#include "shell/mission/mission_frame.h"
#include "shell/mission/mission_interface.h"
#include "shell/shell_globals.h"
#include "view/fog_drawing.h"
#include "view/hot_rects.h"
#include "view/mini_map.h"
#include "view/object_passes.h"
#include "world/fog.h"
#include "world/map/map_store.h"
#include "world/orders/selection.h"
#include "world/world_tick.h"

int32_t gMiniMapBusy = 0;
float gMiniMapFrameStep = 0.0f;

namespace {

constexpr const char* kHandleFile = "data\\tgas\\handle.tga";
constexpr const char* kKnobFile = "data\\tgas\\navslidr.tga";
constexpr int32_t PENDING_WAYPOINTS = 4;
constexpr int32_t PENDING_MOVE = 5;
constexpr uint16_t kViewFrameColour = 0x7000;
constexpr int32_t CUE_CLICK = 27;

ImageRecord gHandleImage;
ImageRecord gKnobImage;

bool Inside(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  return gMouseX >= x0 && gMouseX < x1 && gMouseY >= y0 && gMouseY < y1;
}

// Kept for the program (the sweep of a game's blocks must not take them).
void LoadOptional(const char* name, ImageRecord* image) {
  // Releases any earlier picture first. If the file is missing the record stays empty, and the
  // drawing code tests pixels for that.
  if (image->pixels) FreeMemory(image->pixels);
  *image = ImageRecord{};
  const uint32_t tag = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  if (TargaFileExists(name)) LoadTarga(name, image);
  // The caller's tag is put back, otherwise its later allocations would be marked permanent as
  // well.
  SetAllocTag(tag);
}

void Place(const MiniMapSize& m) {
  const RenderTarget& t = SyncRenderTarget();
  // A new screen size (the first mission screen too) lays the window out
  // again: at the lower right, clear of the unit information page.
  if (gScreenLayoutChanged) {
    gMiniMapPlace = 1;
    gScreenLayoutChanged = 0;
  }
  // A Y of -1 means not yet placed. The window is also pulled up when it would reach lower than 8
  // pixels above the bottom of the view.
  if (gMiniMapY == -1 || gMiniMapY > gViewHeight - m.h - 8) gMiniMapY = gViewHeight - m.h - 8;
  if (gMiniMapPlace) {
    // On a 1024 x 768 screen a 128 x 128 window goes to X 660 and Y 616. Narrower screens than 800
    // place it at the left and higher up.
    if (t.pitch >= 800) {
      gMiniMapX = 788 - m.w;
      gMiniMapY = t.height - m.h - 24;
    } else {
      gMiniMapX = 34;
      gMiniMapY = t.height - m.h - 176;
    }
    ClampMiniMapWindow(&gMiniMapX, &gMiniMapY, m.w, m.h, t.pitch, t.height);
    gMiniMapPlace = 0;
  }
}

// Runs while the map picture has no pixels, which can happen more than once: the handle is then
// loaded again, but the knob only if it is absent.
void FirstUse(const MiniMapSize& m) {
  LoadOptional(kHandleFile, &gHandleImage);
  if (!gKnobImage.pixels) LoadOptional(kKnobFile, &gKnobImage);
  RenderMiniMapImage(m);
  gMiniMapDragging = 0;
  const RenderTarget& t = SyncRenderTarget();
  ClampMiniMapWindow(&gMiniMapX, &gMiniMapY, m.w, m.h, t.pitch, t.height);
}

// The slider value is the distance in pixels from the track's left end, so a mouse at
// gPanelOffsetX + 376 gives 30. Dragging the slider takes precedence over the wheel, and the
// result of either is limited to 0..ZOOM_SLIDER_END.
void StepZoomSlider() {
  if (gDragActive) return;
  if ((gMouseButtons & MOUSE_LEFT) &&
      Inside(gPanelOffsetX + 346, gPanelOffsetY + 469, gPanelOffsetX + 408, gPanelOffsetY + 481))
    gZoomValue = gMouseX - gPanelOffsetX - 346;
  else if (gMouseWheel != 0)
    gZoomValue = SliderAfterWheel(gZoomValue, gMouseWheel);
  gZoomValue = gZoomValue < 0 ? 0 : (gZoomValue > ZOOM_SLIDER_END ? ZOOM_SLIDER_END : gZoomValue);
}

// A left click in the window: the world point under the mouse is the clicked
// map point and the selection's panel completes the command (a move order
// when none was pending).
void ClickOrder(const MiniMapSize& m, bool move) {
  gReconTargetClick = 1;
  // Window pixels divided by the scale give world units: at scale 0.5, 40 pixels from the left
  // edge is world X 80.
  gMouseWorldX = static_cast<int32_t>(static_cast<float>(gMouseX - gMiniMapX) / m.scale);
  gMouseWorldY = static_cast<int32_t>(static_cast<float>(gMouseY - gMiniMapY) / m.scale);
  // Must be set before the panel update below, which acts on the pending command.
  if (move) gPendingCommand = PENDING_MOVE;
  if (gSelectedObject >= 0) UpdateCommandPanel(0);
  else UpdateTaskForcePanel(0);
  // A waypoint command stays pending so that further points can be clicked; any other command ends
  // with this click.
  if (move || gPendingCommand != PENDING_WAYPOINTS) gPendingCommand = 0;
  PlaySoundCue(CUE_CLICK, gEffectsVolume, gEffectsVolume);
}

void WindowInput(int32_t pass, const MiniMapSize& m, int32_t* cameraX, int32_t* cameraY) {
  const int32_t x = gMiniMapX, y = gMiniMapY;
  const bool alt = IsKeyDown(VK_MENU) != 0;
  if (!alt && !gMiniMapDragging && (gMouseButtons & MOUSE_RIGHT) && Inside(x, y, x + 128, y + 128)) {
    *cameraX = static_cast<int32_t>(static_cast<float>(gMouseX - x) / m.scale);
    *cameraY = static_cast<int32_t>(static_cast<float>(gMouseY - y) / m.scale);
    gCameraMode = 0;
  }
  const bool leftClickIn = (gMouseClicks & MOUSE_LEFT) && Inside(x, y, x + m.w, y + m.h);
  // Orders are taken in the input pass only, since this function also runs in the drawing pass and
  // would give the same order twice.
  if (pass == -1 && leftClickIn) {
    if (gPendingCommand != 0) ClickOrder(m, false);
    else if (gSelectedObject >= 0 || gMultiSelection > 0) ClickOrder(m, true);
  }
  if ((gMouseButtons & MOUSE_RIGHT) && Inside(0, 0, 1024, 1024)) {
    // A drag starts with Alt anywhere in the window, or without Alt in the 8 x 8 square at its
    // upper left corner. Without Alt, a right press inside the window scrolls the view instead.
    if (pass == -1 && !gMiniMapDragging && (gMouseClicks & MOUSE_RIGHT) &&
        ((alt && Inside(x, y, x + m.w, y + m.h)) || (!alt && Inside(x - 8, y - 8, x, y)))) {
      gMiniMapDragging = 1;
      gMiniMapDragX = gMouseX;
      gMiniMapDragY = gMouseY;
    }
    if (gMiniMapDragging) {
      gMiniMapX += gMouseX - gMiniMapDragX;
      gMiniMapY += gMouseY - gMiniMapDragY;
      // The start point moves along with the mouse, so each pass adds only the movement since the
      // last one.
      gMiniMapDragX = gMouseX;
      gMiniMapDragY = gMouseY;
      const RenderTarget& t = SyncRenderTarget();
      ClampMiniMapWindow(&gMiniMapX, &gMiniMapY, m.w, m.h, t.pitch, t.height);
    }
  } else {
    gMiniMapDragging = 0;
  }
}

void DrawViewFrame(const MiniMapSize& m, float zoom, int32_t cameraX, int32_t cameraY) {
  // Written this way round so that a zoom of 0, a negative one and a NaN are all refused before
  // the division.
  if (!(zoom > 0.0f)) return;
  const int32_t x = gMiniMapX, y = gMiniMapY;
  // The visible part of the map in window pixels: a view 800 wide at zoom 2 and scale 0.25 gives
  // 100. With the camera at world X 200 the frame starts at 50 - 50, the window's left edge.
  const int32_t fw = static_cast<int32_t>(static_cast<float>(gMapViewWidth) / zoom * m.scale);
  const int32_t fh = static_cast<int32_t>(static_cast<float>(gMapViewHeight) / zoom * m.scale);
  const int32_t left = static_cast<int32_t>(static_cast<float>(cameraX) * m.scale) - fw / 2 + x;
  const int32_t top = static_cast<int32_t>(static_cast<float>(cameraY) * m.scale) - fh / 2 + y;
  const RenderTarget& t = SyncRenderTarget();
  // Pixels are written straight into the render target, so each point is checked against both the
  // window and the screen; a frame near the map's edge would otherwise write outside them.
  auto plot = [&](int32_t px, int32_t py) {
    if (px < x || py < y || px >= x + m.w || py >= y + m.h || px < 0 || py < 0 || px >= t.pitch || py >= t.height)
      return;
    t.pixels[static_cast<size_t>(py) * static_cast<size_t>(t.pitch) + static_cast<size_t>(px)] = kViewFrameColour;
  };
  for (int32_t i = 0; i < fw; ++i) {
    plot(left + i, top);
    plot(left + i, top + fh - 1);
  }
  for (int32_t j = 0; j < fh; ++j) {
    plot(left, top + j);
    plot(left + fw - 1, top + j);
  }
}

// The order sets what lies on top: the map picture, then objects, then fog, and the view frame
// last so that fog does not cover it. The clip rectangle is widened to the whole screen again at
// the end.
void DrawWindow(const MiniMapSize& m, float zoom, int32_t cameraX, int32_t cameraY) {
  const int32_t x = gMiniMapX, y = gMiniMapY;
  SetClipRect(x, y, MINI_MAP_SIZE, MINI_MAP_SIZE);
  DrawBorderBoxWithZMask(x, y, m.w, m.h);
  // The handle appears only while the mouse is over the corner square where a drag without Alt can
  // begin.
  if (gHandleImage.pixels && Inside(x - 8, y - 8, x, y)) BlitImageKeyedWithZMask(&gHandleImage, x - 10, y - 9);
  BlitImageWithZMask(&gMiniMapImage, x, y);
  gMiniMapBalance = gPowerProduced[0] + gPowerBalance[0];
  gMiniMapSelectionListShown = gSelectionListShown;
  DrawMiniMapObjects(x, y, m.w, m.h, 0, 0, m.scale);
  if (gFogMode != 0) DrawFogOfWar(x, y, m.w, m.h, 0, 0, m.scale, FOG_DRAW_MINI_MAP);
  DrawViewFrame(m, zoom, cameraX, cameraY);
  const RenderTarget& t = SyncRenderTarget();
  SetClipRect(0, 0, t.pitch, t.height);
}

}  // namespace

void ResetMissionViewZoom() { ResetMiniMapZoom(&gZoomTarget); }

// Pass -1 takes input, a positive pass draws, and pass 0 does nothing. The camera may be changed
// in either working pass, but zoom and frameStep are written only when drawing.
void RunMiniMapWindow(int32_t pass, float* zoom, int32_t* cameraX, int32_t* cameraY, float* frameStep) {
  if (pass == 0) return;
  const MiniMapSize m = MiniMapSizeFor(gMapWidth, gMapHeight);
  // An empty map has no mini-map (its scale would divide by 0).
  if (m.w <= 0 || m.h <= 0) return;
  Place(m);
  // Placement comes first, because FirstUse clamps the position that Place has chosen.
  if (!gMiniMapImage.pixels) FirstUse(m);
  const int32_t x = gMiniMapX, y = gMiniMapY;
  if (gMiniMapShown) {
    AddUiHotRect(x, y, x + m.w, y + m.h);
    if (Inside(x, y, x + m.w, y + m.h)) gMiniMapBusy = 1;
  }
  // The wheel turn of a frame is taken once, in the input pass.
  if (pass == -1) StepZoomSlider();
  if (gMiniMapShown && !gDragActive) WindowInput(pass, m, cameraX, cameraY);
  if (pass < 0) return;
  *frameStep = 0.05f;
  // In camera mode 3 the caller's zoom is left alone and the knob is not drawn.
  if (gCameraMode != 3) {
    *zoom = ZoomForSlider(gZoomValue);
    SnapZoomToStep(zoom);
    if (gKnobImage.pixels)
      BlitImageKeyed(&gKnobImage, gZoomValue - static_cast<int32_t>(gKnobImage.width) / 2 + gPanelOffsetX + 346,
                     gPanelOffsetY + 461);
  }
  // DrawWindow reads the position globals again, so a window dragged in this pass is drawn at its
  // new place.
  if (gMiniMapShown) DrawWindow(m, *zoom, *cameraX, *cameraY);
}

// Clearing the records prevents a second release, since LoadOptional frees any pixels it still
// finds.
void FreeMiniMapWindowArt() {
  if (gHandleImage.pixels) FreeMemory(gHandleImage.pixels);
  if (gKnobImage.pixels) FreeMemory(gKnobImage.pixels);
  gHandleImage = ImageRecord{};
  gKnobImage = ImageRecord{};
}
