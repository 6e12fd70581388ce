/*
 * Draws markers and gauges over the world from request globals that other code fills in. Each
 * drawing turns a world point into a screen point, calls SetDrawAltitude, and then reads the
 * gDrawScale and gDrawLift that belong to that altitude, so the call has to come before the sizes
 * are worked out. The deploy marker and the placement preview use up their request when drawn,
 * while the target and highlight arrows stay until their globals change. A building picture is
 * chosen by BuildingImages and hung on its anchor by AnchorOf, both for pending sites and for
 * previews.
 */
#include "view/object_markers.h"

#include "platform/graphics/blitters.h"
#include "platform/device3d.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/graphics/render_target.h"
#include "platform/sound/sound_cues.h"
#include "render/depth_layers.h"
#include "render/view_transform.h"
#include "render/z_mask.h"
#include "units/build/build_sites.h"
#include "view/view_art.h"
#include "view/view_gauges.h"
#include "view/view_requests.h"
#include "world/objects/graphic_word.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"
#include "world/map/tile_drawing.h"

// A request for one frame: the draw clears it, so it must be set again to keep the marker on
// screen.
int32_t gShowDeployMarker;
int32_t gDeployPointX, gDeployPointY;
int32_t gPlacingResource;
// 0 draws nothing, 1 tints the building red and 2 to 4 tint it green. The preview sets it back to
// 0 after each draw.
int32_t gPlacementState;
int32_t gPlacementX, gPlacementY;
// In world units: it is multiplied by the zoom or the draw scale before use.
int32_t gSiteMarkerSize;
SitePoint gSuggestedSites[SUGGESTED_SITE_SLOTS];
int32_t gSuggestedSiteCount;
// Counts preview draws; its tens choose the suggested site being shown.
int32_t gSiteCycleCounter;
// The object is held as its index plus one, so 5 means object 4 and 0 means no object. A point
// without an object can still be marked through the mode.
int32_t gTargetMarkerObject, gTargetMarkerX, gTargetMarkerY, gTargetMarkerMode;
int32_t gHighlightObject, gHighlightX, gHighlightY;

namespace {

constexpr int32_t ARMOR_CARRIER_WITH_COVER = 28;
constexpr int32_t BUILD_ON_BRIDGE = 1;
constexpr int32_t BUILD_ON_SHORE = 2;
constexpr int32_t FOOTPRINT_PROBE = 32;
constexpr int32_t DESC_FONT = 12;
constexpr int32_t ARROW_SIZE = 32;

int32_t ArgX(int32_t wx, int32_t scrollX, int32_t screenX, float zoom) {
  // The scaled distance is cut to a whole pixel before the screen origin is added: wx 300, scroll
  // 100, zoom 0.5 and screenX 10 give 110.
  return static_cast<int32_t>(static_cast<float>(wx - scrollX) * zoom) + screenX;
}
int32_t ArgY(int32_t wy, int32_t scrollY, int32_t screenY, float zoom) {
  return static_cast<int32_t>(static_cast<float>(wy - scrollY) * zoom) + screenY;
}

// Gives the picture's point that sits on the world position, in unscaled picture pixels. If either
// centre is 0 both are dropped for the middle of the picture: centre (0, 40) on a 65 x 50 image
// gives (32, 25).
void AnchorOf(const ResourceRecord& r, const ImageRecord& image, int32_t* ax, int32_t* ay) {
  if (r.centerX == 0 || r.centerY == 0) {
    *ax = static_cast<int32_t>(static_cast<float>(image.width) * 0.5f);
    *ay = static_cast<int32_t>(static_cast<float>(image.height) * 0.5f);
  } else {
    *ax = r.centerX;
    *ay = r.centerY;
  }
}

// Index 0 is refused along with negatives, so a zeroed buildType or gPlacingResource counts as no
// building.
bool ValidResource(int32_t r) { return r >= 1 && r < gResourceCount; }

// The picture a building shows at a point: a directional building takes the
// direction its terrain search finds; others their image and second image.
void BuildingImages(int32_t resource, int32_t x, int32_t y, bool preview, ImageRecord** image,
                    ImageRecord** second) {
  // The plain pictures are set first, so the early returns below leave the caller with a usable
  // answer. resource must already have passed ValidResource.
  ResourceRecord& r = gResources[resource];
  *image = &r.image;
  *second = r.companionImage.pixels ? &r.companionImage : nullptr;
  if (r.directionCount <= 0) return;
  int32_t dir = 0;
  // The preview has its own bridge search, whose result is split at 1024 into two directions. This
  // test must stay ahead of the plain bridge case below, which would otherwise take previews too.
  if (preview && r.buildTerrain == BUILD_ON_BRIDGE) {
    dir = FindBridgeSpanForPreview(x, y) < 1024 ? 0 : 1;
  } else if (r.buildTerrain == BUILD_ON_SHORE) {
    // The return value is dropped on purpose: what counts here is gShoreOrientation, read straight
    // after the call, with a negative value taken as direction 0.
    IsFootprintClear(0, x, y, FOOTPRINT_PROBE, BUILD_ON_SHORE, resource);
    dir = gShoreOrientation < 0 ? 0 : gShoreOrientation;
  } else if (r.buildTerrain == BUILD_ON_BRIDGE) {
    dir = FindBridgeSpan(x, y) ? gBridgeSpan.variant : 0;
  } else {
    return;
  }
  // Keeps the index inside both the resource's own count and the eight picture slots; with
  // directionCount 4, a found direction of 5 falls back to 0. A directional picture is drawn
  // without a second image.
  if (dir < 1 || dir >= r.directionCount || dir >= 8) dir = 0;
  *image = &r.directionImages[dir];
  *second = nullptr;
}

// Draws the building that obj is about to put up, blended over the map, and for the local side its
// clock and the right-click that cancels it. The terrain search uses the placement's point, while
// the picture is placed by cellX and cellY.
void DrawPendingSite(int32_t obj, float zoom) {
  ObjectRecord& o = gObjects[obj];
  int32_t b = o.buildType;
  if (!ValidResource(b) || !gResources[b].image.pixels) return;
  ImageRecord* image = nullptr;
  ImageRecord* second = nullptr;
  BuildingImages(b, static_cast<int32_t>(gPlacements[obj].x), static_cast<int32_t>(gPlacements[obj].y), false,
                 &image, &second);
  if (!image->pixels) return;
  SetDrawAltitude(o.drawAltitude, zoom, o.groundHeight);
  int32_t ax, ay;
  AnchorOf(gResources[b], *image, &ax, &ay);
  // The anchor is scaled by gDrawScale and taken off before rounding, so the picture grows around
  // its anchor point. The 0.5 rounds positive values to the nearest pixel.
  int32_t x = static_cast<int32_t>(static_cast<float>(o.cellX - gTileMapScrollX) * zoom -
                                   static_cast<float>(ax) * gDrawScale + 0.5f) +
              gTileMapScreenX;
  int32_t y = static_cast<int32_t>(static_cast<float>(o.cellY - gTileMapScrollY) * zoom -
                                   static_cast<float>(ay) * gDrawScale + 0.5f) +
              gTileMapScreenY - gDrawLift;
  int32_t w = static_cast<int32_t>(static_cast<float>(image->width) * gDrawScale);
  int32_t h = static_cast<int32_t>(static_cast<float>(image->height) * gDrawScale);
  const RenderTarget& target = SyncRenderTarget();
  // Sites more than 300 pixels off the target are skipped, and so are pictures scaled down to
  // nothing. The return also skips the click test, so a site that is not drawn cannot be
  // cancelled.
  if (x <= -301 || y <= -301 || x + w >= target.pitch + 300 || y + h >= target.height + 300 || w <= 0 || h <= 0)
    return;
  if (second) BlitImageScaledBlended(second, nullptr, x, y, w, h);
  BlitImageScaledBlended(image, nullptr, x, y, w, h);
  // Other sides' sites show the picture only: no clock and no cancelling.
  if (gPlacements[obj].side != SIDE_LOCAL) return;
  DrawClockFrame(o.phaseCounter / 9, static_cast<int32_t>(static_cast<float>(x) + static_cast<float>(ax) * zoom),
                 static_cast<int32_t>(static_cast<float>(y) + static_cast<float>(ay) * zoom), zoom);
  // A right-click on the site takes it away. The drawing changes the world
  // here, as it always has; the removal goes through the shared path so that
  // every machine sees it.
  if (IsMouseClickInRect(x + w / 4, y + h / 4, x + w - w / 4, y + h - h / 4, MOUSE_RIGHT)) {
    PlaySoundCue(SITE_CANCEL_CUE, gEffectsVolume, gEffectsVolume);
    // This comes last because the object's record should not be read once it is removed;
    // DrawObjectGauges likewise draws the site as its final step.
    RemoveObjectAndLinks(obj);
  }
}

}  // namespace

void DrawDeployMarker(int32_t screenX, int32_t screenY, int32_t scrollX, int32_t scrollY, float zoom) {
  if (!gShowDeployMarker) return;
  // Cleared before the checks below, so a request that cannot be drawn is dropped and does not
  // wait for a later frame.
  gShowDeployMarker = 0;
  if (HasSpriteAnimation("DeployMarker") == 0) return;
  int32_t resource = FindResourceByName("DeployMarker");
  if (!ValidResource(resource)) return;
  ImageRecord& image = gResources[resource].image;
  if (!image.pixels) return;
  // The marker lies on the ground: altitude 0 sets gDrawScale for the anchor and size that follow.
  SetDrawAltitude(0, zoom, 0);
  int32_t ax, ay;
  AnchorOf(gResources[resource], image, &ax, &ay);
  int32_t x = ArgX(gDeployPointX, scrollX, screenX, zoom) - static_cast<int32_t>(static_cast<float>(ax) * gDrawScale);
  int32_t y = ArgY(gDeployPointY, scrollY, screenY, zoom) - static_cast<int32_t>(static_cast<float>(ay) * gDrawScale);
  int32_t w = static_cast<int32_t>(static_cast<float>(image.width) * gDrawScale);
  int32_t h = static_cast<int32_t>(static_cast<float>(image.height) * gDrawScale);
  // Only a translucent picture carries the alpha plane the alpha blit reads;
  // a plain one is drawn keyed.
  if (gResources[resource].graphicWord & GRAPHIC_TRANS)
    BlitImageAlphaScaled(&image, x, y, w, h);
  else
    BlitImageScaledKeyedClipped(&image, x, y, w, h);
}

// obj and its resourceIndex are used as indexes directly, so both must be in range on entry.
void DrawObjectGauges(int32_t obj, int32_t screenX, int32_t screenY, int32_t scrollX, int32_t scrollY, float zoom) {
  ObjectRecord& o = gObjects[obj];
  const ResourceRecord& r = gResources[o.resourceIndex];
  int32_t a = o.supplyCounter;
  if (a > 0) {
    int32_t b = o.supplyStepCount;
    int32_t total = a + 3 * b;
    // The frame is the share of 3b in a + 3b, in sixteenths: a 30 and b 10 give 480 / 60 = 8. As a
    // is above 0, the result stays below 16; a negative b is brought to frame 0.
    int32_t frame = total > 0 ? 16 * 3 * b / total : 0;
    if (frame < 0) frame = 0;
    DrawClockFrameAlt(frame, ArgX(static_cast<int32_t>(gPlacements[obj].x), scrollX, screenX, zoom),
                      ArgY(static_cast<int32_t>(gPlacements[obj].y), scrollY, screenY, zoom), zoom);
  }
  if (r.armor == ARMOR_CARRIER_WITH_COVER && o.passengerCount > 0) {
    SetDrawAltitude(o.drawAltitude, zoom, o.groundHeight);
    int32_t ax, ay;
    AnchorOf(r, r.image, &ax, &ay);
    float s = gDrawScale * o.scale;
    // The offsets 52 and 24 are world units, added before the zoom so that the cover keeps its
    // place on the carrier at every zoom.
    int32_t x = static_cast<int32_t>(static_cast<float>(o.cellX + 52 - gTileMapScrollX) * zoom -
                                     static_cast<float>(ax) * s + 0.5f) +
                gTileMapScreenX;
    int32_t y = static_cast<int32_t>(static_cast<float>(o.cellY + 24 - gTileMapScrollY) * zoom -
                                     static_cast<float>(ay) * s + 0.5f) +
                gTileMapScreenY - gDrawLift;
    DrawClockCover(0, x, y, zoom);
  }
  DrawPendingSite(obj, zoom);
}

void DrawPlacementPreview(int32_t screenX, int32_t screenY, int32_t scrollX, int32_t scrollY, float zoom) {
  if (gPlacementState == 0) return;
  // The count is held to the size of gSuggestedSites, so the index below cannot leave the array.
  int32_t count = gSuggestedSiteCount < 0 ? 0 : (gSuggestedSiteCount > SUGGESTED_SITE_SLOTS ? SUGGESTED_SITE_SLOTS
                                                                                             : gSuggestedSiteCount);
  ++gSiteCycleCounter;
  // Each cycle starts with a pause. With two sites, counts 1 to 9 show none, 10 to 19 the first,
  // 20 to 29 the second, and 30 starts again at 0. If the count shrinks in mid-cycle, the same
  // test restarts it before a site is read.
  if (gSiteCycleCounter / 10 - 1 >= count) gSiteCycleCounter = 0;
  int32_t nth = gSiteCycleCounter / 10;
  bool building = ValidResource(gPlacingResource);
  int32_t marker = FindResourceByName("DeployMarker");
  if (count != 0 && nth >= 1) {
    const SitePoint& site = gSuggestedSites[nth - 1];
    SetDrawAltitude(0, zoom, 0);
    int32_t sx = ArgX(site.x, scrollX, screenX, zoom);
    int32_t sy = ArgY(site.y, scrollY, screenY, zoom);
    if (!building) {
      if (ValidResource(marker) && gResources[marker].image.pixels) {
        int32_t size = static_cast<int32_t>(static_cast<float>(gSiteMarkerSize) * zoom);
        BlitImageScaledBlended(&gResources[marker].image, nullptr, sx - size / 2, sy - size / 2, size, size);
      }
    } else {
      ImageRecord* image = nullptr;
      ImageRecord* second = nullptr;
      BuildingImages(gPlacingResource, site.x, site.y, true, &image, &second);
      int32_t ax, ay;
      AnchorOf(gResources[gPlacingResource], *image, &ax, &ay);
      int32_t x = sx - static_cast<int32_t>(static_cast<float>(ax) * gDrawScale);
      int32_t y = sy - static_cast<int32_t>(static_cast<float>(ay) * gDrawScale);
      int32_t w = static_cast<int32_t>(static_cast<float>(image->width) * gDrawScale);
      int32_t h = static_cast<int32_t>(static_cast<float>(image->height) * gDrawScale);
      if (second) BlitImageScaledBlended(second, nullptr, x, y, w, h);
      BlitImageScaledBlended(image, nullptr, x, y, w, h);
    }
  }
  int32_t px = ArgX(gPlacementX, scrollX, screenX, zoom);
  int32_t py = ArgY(gPlacementY, scrollY, screenY, zoom);
  if (!building) {
    // The box is twice as wide as a suggested site's marker: size 40 at zoom 0.5 gives 40 pixels
    // here and 20 there.
    int32_t size = static_cast<int32_t>(static_cast<float>(gSiteMarkerSize) * 2.0f * zoom);
    DrawPulsingMarkerBox(px, py, size, size, gPlacementState);
  } else {
    SetDrawAltitude(0, zoom, 0);
    ImageRecord* image = nullptr;
    ImageRecord* second = nullptr;
    BuildingImages(gPlacingResource, gPlacementX, gPlacementY, true, &image, &second);
    int32_t ax, ay;
    AnchorOf(gResources[gPlacingResource], *image, &ax, &ay);
    int32_t x = px - static_cast<int32_t>(static_cast<float>(ax) * gDrawScale);
    int32_t y = py - static_cast<int32_t>(static_cast<float>(ay) * gDrawScale);
    int32_t w = static_cast<int32_t>(static_cast<float>(image->width) * gDrawScale);
    int32_t h = static_cast<int32_t>(static_cast<float>(image->height) * gDrawScale);
    bool allowed = gPlacementState >= 2 && gPlacementState <= 4;
    // Allowed places lean to green and state 1 leans to red. In a state outside 1 to 4 the picture
    // is left out, but the description is still drawn.
    int32_t dr = allowed ? -4 : 8, dg = allowed ? 4 : -4, db = -4;
    if (gPlacementState == 1 || allowed) {
      if (gHardware3D) {
        // The depth base is shared by later drawing, so it is put back once both pictures are
        // drawn.
        float saved = gDepthBase;
        gDepthBase = 0.0f;  // in front of every model
        if (second) BlitImageScaledTintedWithDepth(second, x, y, w, h, dr, dg, db);
        BlitImageScaledTintedWithDepth(image, x, y, w, h, dr, dg, db);
        gDepthBase = saved;
      } else {
        if (second) BlitImageScaledTinted(second, x, y, w, h, dr, dg, db);
        BlitImageScaledTinted(image, x, y, w, h, dr, dg, db);
      }
    }
    const char* desc = gResources[gPlacingResource].description;
    if (desc[0]) {
      int32_t ty = py - static_cast<int32_t>(static_cast<float>(gSiteMarkerSize) * gDrawScale);
      int32_t slot, fr, fg, fb, lineHeight, shading, shadow, sdx, sdy;
      // Font and effects are global text state. They are saved here and put back after the
      // description, or later text would take on this font and shadow.
      GetFontState(&slot, &fr, &fg, &fb, &lineHeight);
      GetTextEffects(&shading, &shadow, &sdx, &sdy);
      SetTextShadow(1, 1, 1);
      SetFont(DESC_FONT, 0, 0, 0);
      int32_t width = DrawTextAt(desc, -100000, -100000);  // measured off the target
      // A black copy one pixel right and down goes first, then the light text over it. Half the
      // measured width centres both: width 100 at px 400 starts the light text at 350.
      DrawTextAt(desc, px - width / 2 + 1, ty + 1);
      SetFont(DESC_FONT, 240, 240, 240);
      DrawTextAt(desc, px - width / 2, ty);
      SetTextEffects(shading, shadow, sdx, sdy);
      SetFont(slot, fr, fg, fb);
    }
  }
  // The request is used up here, so the preview vanishes unless the state is set again before the
  // next draw.
  gPlacementState = 0;
}

void DrawTargetMarkers(int32_t screenX, int32_t screenY, int32_t scrollX, int32_t scrollY, float zoom) {
  ImageRecord* arrow = &gEdgeArrows[ARROW_WEST];
  // Returns how far the marked object is raised on the screen. Values 0 and 1 give no lift, so a
  // bare point stays at ground height.
  auto lift = [zoom](int32_t objPlusOne) {
    int32_t obj = objPlusOne - 1;
    if (objPlusOne <= 1 || obj >= gObjectCount) return 0;
    SetDrawAltitude(gObjects[obj].drawAltitude, zoom, gObjects[obj].groundHeight);
    return gDrawLift;
  };
  if ((gTargetMarkerObject != 0 || gTargetMarkerMode != 0) && gTargetMarkerMode <= 1 && arrow->pixels) {
    int32_t x = ArgX(gTargetMarkerX, scrollX, screenX, zoom);
    int32_t y = ArgY(gTargetMarkerY, scrollY, screenY, zoom) - lift(gTargetMarkerObject);
    // The arrow's left edge starts at the point and only its height is centred. Its size is fixed
    // at 32 pixels, whatever the zoom.
    BlitImageScaledKeyedClipped(arrow, x, y - ARROW_SIZE / 2, ARROW_SIZE, ARROW_SIZE);
  }
  if (gHighlightObject != 0 && arrow->pixels) {
    int32_t x = ArgX(gHighlightX, scrollX, screenX, zoom);
    int32_t y = ArgY(gHighlightY, scrollY, screenY, zoom) - lift(gHighlightObject);
    BlitImageScaledKeyedClipped(arrow, x, y - ARROW_SIZE / 2, ARROW_SIZE, ARROW_SIZE);
  }
}
