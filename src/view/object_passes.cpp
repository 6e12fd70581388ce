/*
 * Picks the objects worth drawing in a view and draws their second images, side marks, lodgment
 * overlays and mini-map dots. The first three passes chain the chosen records through
 * drawBucketLink, which they share, so each must finish walking its chain before another pass
 * builds one. Objects are filtered first by fog, cloaking or carrying, as the pass needs, and then
 * by position. In the mission view SetDrawAltitude must run for an object before InsideMargins or
 * any placing, since both read the gDrawScale and gDrawLift it leaves. The mini-map passes work
 * from the placement's point and the zoom alone.
 */
#include "view/object_passes.h"

#include "mission/scripts/script_interface.h"
#include "net/net_services.h"
#include "platform/graphics/blitters.h"
#include "platform/device3d.h"
#include "platform/profile_timers.h"
#include "platform/graphics/render_target.h"
#include "render/model_draw.h"
#include "render/view_transform.h"
#include "units/unit_classes.h"
#include "view/view_art.h"
#include "view/view_gauges.h"
#include "view/view_requests.h"
#include "world/behaviour_table.h"
#include "world/fog.h"
#include "world/objects/graphic_word.h"
#include "world/map/map_bounds.h"
#include "world/objects/objects.h"
#include "world/map/overlay_store.h"
#include "world/objects/resource_record.h"
#include "world/objects/resource_store.h"
#include "world/orders/selection.h"
#include "world/map/tile_drawing.h"

// Advances once per DrawSelectionMarks call; its low four bits time the blinking marks.
int32_t gMarkBlinkCounter;
// Advances once per mini-map draw and times the blinking of enemy dots.
int32_t gMiniMapFrame;
// Advances once per draw and once more for each object that reaches the dot stage, so the selected
// unit's mark blinks faster when more objects are in view.
int32_t gMiniMapBlink;
// The first lodgment of each bucket; the rest of the chain runs through drawBucketLink in the
// object records.
uint16_t gLodgmentBuckets[LODGMENT_BUCKET_SLOTS];
int32_t gMiniMapBalance;
int32_t gMiniMapSelectionListShown;
// Indexed by ownerPlayer - 1, with channels of 0 to 255 that the mini-map shifts down to 0 to 31.
const PlayerColour gPlayerColours[4] = {{120, 40, 250}, {240, 50, 50}, {220, 190, 0}, {0, 240, 0}};

namespace {

constexpr int32_t TIMER_IMAGES = 17;
constexpr int32_t ARMOR_FIRST_LAYER = 91;
constexpr int32_t ARMOR_SECOND_LAYER = 30;
constexpr int32_t ANY_ARMOR = -1;
constexpr uint32_t FLAG_HIDDEN = 0x2;
constexpr uint32_t FLAG_CLOAKED = 0x80;
constexpr int32_t PACKAGE_MARK_LIMIT = 99;
constexpr int32_t TYPE_PROJECTILE = 7;
constexpr float MARGIN = 300.0f;

// The screen rectangle is in pixels and the scroll in world units; zoom turns the second into the
// first.
struct View {
  int32_t screenX, screenY, width, height, scrollX, scrollY;
  float zoom;
};

// Index 0 is accepted here; only negative and too large indexes are refused.
bool HasResource(const ObjectRecord& o) { return o.resourceIndex >= 0 && o.resourceIndex < gResourceCount; }
// An object standing on its carrier's deck stays visible; one inside is left out.
bool CarriedUnseen(const ObjectRecord& o) { return o.carrier != 0 && o.onDeck == 0; }
// The local side sees its own cloaked objects, and a running smokeCounter gives away anyone's.
bool CloakedUnseen(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  return (o.flags & FLAG_CLOAKED) && gPlacements[obj].side != SIDE_LOCAL && o.smokeCounter == 0;
}

// A rough test on the object's point, before its picture size is known. It measures from the
// view's own corner, so a view 800 wide accepts -300 up to just under 1100. gDrawLift must already
// belong to this object.
bool InsideMargins(const ObjectRecord& o, int32_t scrollX, int32_t scrollY, const View& v) {
  float sx = static_cast<float>(o.cellX - scrollX) * v.zoom;
  float sy = static_cast<float>(o.cellY - scrollY) * v.zoom - static_cast<float>(gDrawLift);
  return !(sx < -MARGIN || sy < -MARGIN || sx >= static_cast<float>(v.width) + MARGIN ||
           sy >= static_cast<float>(v.height) + MARGIN);
}

// The exact test once the rectangle is known. One that only touches an edge counts as outside, as
// does one whose size was scaled down to 0.
bool OutsideView(int32_t x, int32_t y, int32_t w, int32_t h, const View& v) {
  if (w <= 0 || h <= 0) return true;
  return x >= v.screenX + v.width || x + w <= v.screenX || y >= v.screenY + v.height || y + h <= v.screenY;
}

ImageRecord* SecondImage(const ObjectRecord& o) {
  ImageRecord* image = ResolveImageRef(o.resourceIndex, o.companionRef);
  return image && image->pixels ? image : nullptr;
}

void DrawSecondImage(int32_t obj, const View& v) {
  ObjectRecord& o = gObjects[obj];
  if (!HasResource(o) || CarriedUnseen(o)) return;
  SetDrawAltitude(o.drawAltitude, v.zoom, o.groundHeight);
  if (!InsideMargins(o, gTileMapScrollX, gTileMapScrollY, v)) return;
  uint32_t word = gPlacements[obj].graphicWord;
  ImageRecord* second = SecondImage(o);
  // Only a plain 2D file picture goes through here; translucent words and objects without a second
  // image are left out.
  if (!(word & GRAPHIC_2DFILE) || (word & GRAPHIC_TRANS) || !second) return;
  const ResourceRecord& r = gResources[o.resourceIndex];
  // The anchor comes from the first image even though the second is drawn, so that the two line up
  // when their sizes differ.
  const ImageRecord* first = ResolveImageRef(o.resourceIndex, o.imageRef);
  if (!first) first = &r.image;
  float ax = static_cast<float>(r.centerX), ay = static_cast<float>(r.centerY);
  if (r.centerX == 0 || r.centerY == 0) {
    ax = static_cast<float>(static_cast<int32_t>(static_cast<float>(first->width) * 0.5f));
    ay = static_cast<float>(static_cast<int32_t>(static_cast<float>(first->height) * 0.5f));
  }
  float s = gDrawScale * o.scale;
  int32_t x = static_cast<int32_t>(static_cast<float>(o.cellX - gTileMapScrollX) * v.zoom - ax * s + 0.5f) +
              gTileMapScreenX;
  int32_t y = static_cast<int32_t>(static_cast<float>(o.cellY - gTileMapScrollY) * v.zoom - ay * s + 0.5f) +
              gTileMapScreenY - gDrawLift;
  // The size is the second image's own, at the same scale as the anchor.
  int32_t w = static_cast<int32_t>(static_cast<float>(second->width) * s);
  int32_t h = static_cast<int32_t>(static_cast<float>(second->height) * s);
  if (!OutsideView(x, y, w, h, v)) BlitImageScaledKeyedClipped(second, x, y, w, h);
  gShadowCaster = 0;
}

// The marker's x takes half its height as well as a third of its width; the
// marks have always sat there, so it is kept.
int32_t MarkerX(int32_t centreX, int32_t w, int32_t h) { return centreX - h / 2 - w / 3; }

// Draws one side mark with its status bar. The mark's top edge, not its middle, sits at the
// object's raised point.
void DrawMark(int32_t obj, const View& v) {
  ObjectRecord& o = gObjects[obj];
  if (!HasResource(o)) return;
  // MARK_LIFT is added to the altitude itself, so both the scale and the lift used below are those
  // of the higher point.
  SetDrawAltitude(o.drawAltitude + MARK_LIFT, v.zoom, o.groundHeight);
  if (!InsideMargins(o, gTileMapScrollX, gTileMapScrollY, v)) return;
  StartTimer(TIMER_IMAGES, "2D Objects");
  // A negative selectionMark takes the last frame; any other value takes a frame by kills.
  int32_t frame = o.selectionMark < 0 ? SIDE_MARK_FRAMES - 1 : SideMarkFrame(o.kills, o.vehicleKills);
  // With 3D hardware and a loaded strip texture, one texture holds four frames stacked from top to
  // bottom. Otherwise each frame is an image of its own.
  bool strip = gHardware3D && gSideMarkStrip.texture > 0;
  ImageRecord* image = strip ? &gSideMarkStrip : &gSideMarks[frame];
  int32_t w = static_cast<int32_t>(image->width);
  int32_t h = strip ? static_cast<int32_t>(static_cast<float>(image->height) * 0.25f) : static_cast<int32_t>(image->height);
  int32_t y = static_cast<int32_t>(static_cast<float>(o.cellY - gTileMapScrollY) * v.zoom + 0.5f) - gDrawLift +
              gTileMapScreenY;
  int32_t cx = static_cast<int32_t>(static_cast<float>(o.cellX - gTileMapScrollX) * v.zoom + 0.5f) + gTileMapScreenX;
  int32_t x = MarkerX(cx, w, h);
  if (image->pixels && !OutsideView(x, y, w, h, v)) {
    // The mark and its status bar share this depth; the old base is restored so that later drawing
    // keeps its own.
    float saved = gDepthBase;
    gDepthBase = SELECTION_MARK_DEPTH;
    if (strip) {
      // Whole rows per frame: a strip 64 high has 16, so frame 2 is cut from rows 32 to 48.
      float rows = static_cast<float>(image->height / 4);
      QueueScreenQuad(image->texture, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                      static_cast<float>(h), 0.0f, rows * static_cast<float>(frame), static_cast<float>(image->width),
                      rows * static_cast<float>(frame + 1));
    } else {
      BlitImageAlphaScaled(image, x, y, w, h);
    }
    DrawUnitStatusBar(obj, x + w / 4, y + h - 6);
    gDepthBase = saved;
  }
  // The early returns all come before StartTimer, so each start is matched by this stop.
  StopTimer(TIMER_IMAGES);
  gShadowCaster = 0;
}

// Rows above the view collect in bucket 0 and rows past the end in the last one: with 384 buckets,
// 400 becomes 383. Nothing is dropped here.
int32_t ClampBucket(int32_t b, int32_t buckets) {
  if (b < 1) return 0;
  return b >= buckets ? buckets - 1 : b;
}

// fx and fy are pixels from the view's corner and mark the overlay's middle; x0 and y0 move them
// to the screen.
void DrawMiniOverlay(uint32_t word, float fx, float fy, int32_t x0, int32_t y0, const View& v) {
  // Words with one of these bits do not name a lodgment overlay, so they are turned away before
  // the lookup.
  if (word == 0 || (word & (GRAPHIC_3D | GRAPHIC_2DFILE | GRAPHIC_2DANIM | GRAPHIC_2DSPTANIM))) return;
  int32_t index = LodgmentOverlayIndex(word);
  if (index < 0 || !gOverlayPixels || !gOverlayPixels[index]) return;
  const OverlayRecord& ov = gOverlays[index];
  // The record only points at the overlay's pixels, so it must not outlive this call or free them.
  ImageRecord image{gOverlayPixels[index], ov.width, ov.height, ov.keyColour, 0, 0, 0};
  int32_t x = static_cast<int32_t>(fx - static_cast<float>(ov.width) * 0.5f * v.zoom) + x0;
  int32_t y = static_cast<int32_t>(fy - static_cast<float>(ov.height) * 0.5f * v.zoom) + y0;
  // An overlay 64 wide at zoom 0.125 becomes 8 pixels and starts 4 left of its point. One that
  // shrinks to 0 is rejected by OutsideView.
  int32_t w = static_cast<int32_t>(static_cast<float>(ov.width) * v.zoom);
  int32_t h = static_cast<int32_t>(static_cast<float>(ov.height) * v.zoom);
  if (!OutsideView(x, y, w, h, v)) BlitImageScaledKeyedClipped(&image, x, y, w, h);
}

bool Inside(int32_t x, int32_t y, const View& v) {
  return x >= v.screenX && x < v.screenX + v.width && y >= v.screenY && y < v.screenY + v.height;
}

void DotPair(int32_t size, int32_t x, int32_t y, int32_t r, int32_t g, int32_t b) {
  // The black square goes first, one pixel right and down, so that it shows as a shadow at the
  // edge of the coloured one.
  FillRectCentered(size, size, x + 1, y + 1, 0, 0, 0);
  FillRectCentered(size, size, x, y, r, g, b);
}

// The selected unit's mark, or an arrow at the edge the unit lies beyond.
void DrawSelectedUnitMark(const View& v) {
  int32_t s = gSelectedObject;
  // Slots below gLodgmentCount are lodgments, which get no mark, so only the later slots go on.
  if (s < gLodgmentCount || s >= gObjectCount) return;
  const ObjectRecord& o = gObjects[s];
  const PlacementRecord& p = gPlacements[s];
  if (!HasResource(o) || p.side != SIDE_LOCAL || p.graphicWord == 0 || p.graphicWord == GRAPHIC_FREE) return;
  if (gResources[o.resourceIndex].type == TYPE_PROJECTILE) return;
  int32_t x = static_cast<int32_t>((p.x - static_cast<float>(v.scrollX)) * v.zoom) + v.screenX;
  int32_t y = static_cast<int32_t>((p.y - static_cast<float>(v.scrollY)) * v.zoom) + v.screenY;
  int32_t left = v.screenX, top = v.screenY, right = v.screenX + v.width, bottom = v.screenY + v.height;
  if (Inside(x, y, v)) {
    // Shown for 24 of every 32 counts. The arrow below has a longer share, 28 of 32.
    if ((gMiniMapBlink & 31) > 7) DotPair(6, x, y, 255, 0, 255);
    return;
  }
  if ((gMiniMapBlink & 31) <= 3) return;
  // The arrow is 16 pixels wide, so taking off 8 centres it on the unit. Beyond a side it is held
  // to that edge, half of it hanging over.
  int32_t ax = x < left ? left - 8 : (x >= right ? right - 8 : x - 8);
  ImageRecord* arrow = nullptr;
  int32_t dx = ax, dy = y;
  // Above and below are tested before left and right, so a unit beyond a corner gets the north or
  // south arrow.
  if (y < top) {
    arrow = &gEdgeArrows[ARROW_NORTH];
    dy = top;
  } else if (y >= bottom) {
    arrow = &gEdgeArrows[ARROW_SOUTH];
    // Leaves the 16-pixel arrow just inside: a bottom of 128 puts it on rows 111 to 126.
    dy = bottom - 17;
  } else if (x < left) {
    arrow = &gEdgeArrows[ARROW_WEST];
    dx = left;
  } else {
    arrow = &gEdgeArrows[ARROW_EAST];
    dx = right - 17;
  }
  if (arrow->pixels) BlitImageScaledKeyed(arrow, dx, dy, 16, 16);
}

// Unlike the selected unit, a marker outside the view gets no edge arrow; it is simply not drawn.
void DrawMarkerDot(int32_t wx, int32_t wy, const View& v) {
  if ((gMiniMapBlink & 31) <= 7) return;
  int32_t x = static_cast<int32_t>(static_cast<float>(wx - v.scrollX) * v.zoom) + v.screenX;
  int32_t y = static_cast<int32_t>(static_cast<float>(wy - v.scrollY) * v.zoom) + v.screenY;
  if (Inside(x, y, v)) DotPair(4, x, y, 255, 0, 255);
}

}  // namespace

int32_t SideMarkFrame(int32_t kills, int32_t vehicleKills) {
  // Eight kills of either kind add up to a step: 5 and 4 give frame 1, and 16 or more give frame
  // 2, the highest returned.
  int32_t f = (kills + vehicleKills) / 8;
  return f > 2 ? 2 : (f < 0 ? 0 : f);
}

int32_t EnemyDotsShown(int32_t balance, int32_t frame) {
  // At -10 or less enemies stay hidden. From -9 to 0 they show for 16 frames and hide for 16, and
  // above 0 they show steadily.
  if (balance <= -10) return 0;
  if (balance <= 0 && (frame & 31) > 15) return 0;
  return 1;
}

// Draws the second images in three rounds over one chain: first the objects of armor 91, then
// those of 30, then the rest. Within a round they go in slot order.
void DrawClassOrdered2DObjects(int32_t screenX, int32_t screenY, int32_t viewWidth, int32_t viewHeight,
                               int32_t scrollX, int32_t scrollY, float zoom) {
  if (gObjectCount <= 0) return;
  View v{screenX, screenY, viewWidth, viewHeight, scrollX, scrollY, zoom};
  int32_t end = gObjectCount > OBJECT_SLOTS ? OBJECT_SLOTS : gObjectCount;
  int32_t head = -1;
  // Walking down and adding at the front leaves the chain in rising slot order.
  for (int32_t i = end - 1; i >= gLodgmentCount && i >= 0; --i) {
    ObjectRecord& o = gObjects[i];
    if (!HasResource(o) || gPlacements[i].graphicWord == GRAPHIC_FREE || !SecondImage(o)) continue;
    if (o.behaviourHandler == HANDLER_END || GetFogValue(o.cellX, o.cellY) == 0 || CarriedUnseen(o)) continue;
    if (CloakedUnseen(i) || (o.flags & FLAG_HIDDEN)) continue;
    SetDrawAltitude(o.drawAltitude, zoom, o.groundHeight);
    if (!InsideMargins(o, scrollX, scrollY, v)) continue;
    // The flag stays in the record from the last frame, so it must be cleared here or the object
    // would be taken as already drawn.
    o.flags &= ~OBJ_FLAG_DRAWN_THIS_PASS;
    o.drawBucketLink = head;
    head = i;
  }
  if (head <= 0) return;
  StartTimer(TIMER_IMAGES, "2D Objects");
  const int32_t passes[3] = {ARMOR_FIRST_LAYER, ARMOR_SECOND_LAYER, ANY_ARMOR};
  for (int32_t armor : passes) {
    for (int32_t i = head; i >= 1 && i < end;) {
      ObjectRecord& o = gObjects[i];
      int32_t next = o.drawBucketLink;
      // The last round accepts any armor, so this flag is what keeps an object of armor 91 or 30
      // from being drawn twice.
      if (!(o.flags & OBJ_FLAG_DRAWN_THIS_PASS) && HasResource(o) &&
          (armor == ANY_ARMOR || gResources[o.resourceIndex].armor == armor)) {
        // Set even if DrawSecondImage then draws nothing, so a skipped object is not tried again
        // in a later round.
        o.flags |= OBJ_FLAG_DRAWN_THIS_PASS;
        DrawSecondImage(i, v);
      }
      i = next;
    }
  }
  StopTimer(TIMER_IMAGES);
}

// Gathers the objects whose side mark shows this frame, then draws them in slot order, so that
// later slots lie over earlier ones.
void DrawSelectionMarks(int32_t screenX, int32_t screenY, int32_t viewWidth, int32_t viewHeight, int32_t scrollX,
                        int32_t scrollY, float zoom) {
  if (gObjectCount <= 0) return;
  View v{screenX, screenY, viewWidth, viewHeight, scrollX, scrollY, zoom};
  ++gMarkBlinkCounter;
  int32_t end = gObjectCount > OBJECT_SLOTS ? OBJECT_SLOTS : gObjectCount;
  int32_t head = -1;
  for (int32_t i = end - 1; i >= gLodgmentCount && i >= 0; --i) {
    ObjectRecord& o = gObjects[i];
    uint8_t side = gPlacements[i].side;
    if (!HasResource(o) || (side != SIDE_LOCAL && side != SIDE_OTHER)) continue;
    // 0 means no mark. A negative mark blinks, showing on 8 of every 16 calls.
    if (o.selectionMark == 0 || (o.selectionMark < 0 && (gMarkBlinkCounter & 15) <= 7)) continue;
    if (GetFogValue(o.cellX, o.cellY) == 0 || CarriedUnseen(o) || CloakedUnseen(i)) continue;
    // The cast to unsigned turns a negative packageIndex into a huge number, so this one test
    // refuses both negatives and 99 or more.
    if (static_cast<uint32_t>(o.packageIndex) >= PACKAGE_MARK_LIMIT || (o.flags & FLAG_HIDDEN)) continue;
    // A negative mark runs out by itself: -8 reaches 0 after eight calls that get this far. It
    // sits before the margin test, so the mark also runs down while the object is off the screen.
    if (o.selectionMark < 0) ++o.selectionMark;
    SetDrawAltitude(o.drawAltitude, zoom, o.groundHeight);
    if (!InsideMargins(o, scrollX, scrollY, v)) continue;
    o.drawBucketLink = head;
    head = i;
  }
  for (int32_t i = head; i >= 0 && i < end; i = gObjects[i].drawBucketLink) DrawMark(i, v);
}

// Sorts the lodgments into buckets by height and screen row, then draws the buckets in order, so
// that nearer and higher overlays cover the others. This takes one pass over the lodgments and
// needs no comparisons.
void DrawLodgmentOverlays(int32_t x, int32_t y, int32_t width, int32_t height, int32_t scrollX, int32_t scrollY,
                          float zoom) {
  View v{x, y, width, height, scrollX, scrollY, zoom};
  int32_t n = height;
  if (n < 1) return;
  // Three bands of n buckets must fit into gLodgmentBuckets, so a taller view gets fewer rows and
  // its lower lodgments share the last buckets.
  if (n > LODGMENT_BUCKET_SLOTS / 3) n = LODGMENT_BUCKET_SLOTS / 3;
  int32_t buckets = 3 * n;
  for (int32_t b = 0; b < buckets; ++b) gLodgmentBuckets[b] = LODGMENT_BUCKET_EMPTY;
  int32_t lodgments = gLodgmentCount > OBJECT_SLOTS ? OBJECT_SLOTS : gLodgmentCount;
  // LODGMENT_BUCKET_EMPTY ends a chain, so no lodgment may have it as its index; this limit makes
  // the highest one smaller by one.
  if (lodgments > LODGMENT_BUCKET_EMPTY) lodgments = LODGMENT_BUCKET_EMPTY;
  // Going down from the top slot leaves each bucket's chain in rising slot order.
  for (int32_t i = lodgments - 1; i >= 0; --i) {
    const PlacementRecord& p = gPlacements[i];
    int32_t index = LodgmentOverlayIndex(p.graphicWord & 0x7FFFu);
    // A word that names no overlay has no bucket offset: such lodgments
    // take bucket 0 and draw nothing.
    int32_t b = 0;
    if (index >= 0 && p.graphicWord != GRAPHIC_FREE && LodgmentOverlayIndex(p.graphicWord) >= 0) {
      const OverlayRecord& ov = gOverlays[index];
      // The sorting row lies a quarter of the overlay's height above its point, moved by
      // bucketLift. At zoom 0.125, y 400, height 64, and no lift or scroll, it is (400 - 16) x
      // 0.125 = 48, which at altitude 0 goes to bucket 50.
      float gy = (p.y - static_cast<float>(ov.height / 4) + static_cast<float>(ov.bucketLift) -
                  static_cast<float>(scrollY)) *
                 zoom;
      int32_t altitude = p.altitude;
      // Lodgments below ground fill the first two buckets. Raised ones start n buckets later: with
      // n 128 and row 48 they land in 176, after the ground lodgment of that row in 50.
      if (altitude < -1)
        b = 0;
      else if (altitude == -1)
        b = 1;
      else if (altitude == 0)
        b = ClampBucket(static_cast<int32_t>(gy + 2.0f), buckets);
      else
        b = ClampBucket(static_cast<int32_t>(static_cast<float>(n) + gy), buckets);
    }
    // Added at the front: the old head becomes this record's link before the bucket is pointed at
    // it.
    gObjects[i].drawBucketLink = gLodgmentBuckets[b];
    gLodgmentBuckets[b] = static_cast<uint16_t>(i);
  }
  for (int32_t b = 0; b < buckets; ++b) {
    for (int32_t i = gLodgmentBuckets[b]; i != LODGMENT_BUCKET_EMPTY && i < gObjectCount && i < lodgments;) {
      const ObjectRecord& o = gObjects[i];
      const PlacementRecord& p = gPlacements[i];
      int32_t next = o.drawBucketLink;
      if (HasResource(o) && !CarriedUnseen(o)) {
        float fx = (p.x - static_cast<float>(scrollX)) * zoom;
        float fy = (p.y - static_cast<float>(scrollY)) * zoom;
        // Only the lodgment's point is tested, so one whose point lies outside is left out
        // together with its linked parts.
        if (fx >= 0.0f && fx < static_cast<float>(width) && fy >= 0.0f && fy < static_cast<float>(height)) {
          DrawMiniOverlay(p.graphicWord, fx, fy, x, y, v);
          // Up to four linked objects lend their overlays, all drawn at this lodgment's point and
          // not at their own. The count is held to 0 to 4 before links is read.
          int32_t links = o.linkCount < 0 ? 0 : (o.linkCount > 4 ? 4 : o.linkCount);
          for (int32_t k = 0; k < links; ++k) {
            int32_t j = o.links[k];
            if (j >= 0 && j < gObjectCount) DrawMiniOverlay(gPlacements[j].graphicWord, fx, fy, x, y, v);
          }
        }
      }
      // A link outside the valid range ends the chain before it can be used as an index. The end
      // mark itself passes here and stops the loop at its own test.
      if (next < 0 || next > LODGMENT_BUCKET_EMPTY) break;
      i = next;
    }
  }
}

// Draws a dot for each object the player may know of, then the marks for the selected, target and
// highlighted ones on top.
void DrawMiniMapObjects(int32_t x, int32_t y, int32_t width, int32_t height, int32_t scrollX, int32_t scrollY,
                        float zoom) {
  if (gObjectCount <= 0) return;
  View v{x, y, width, height, scrollX, scrollY, zoom};
  ++gMiniMapFrame;
  // Decided once per draw, so all enemy dots blink together.
  bool enemies = EnemyDotsShown(gMiniMapBalance, gMiniMapFrame) != 0;
  int32_t end = gObjectCount > OBJECT_SLOTS ? OBJECT_SLOTS : gObjectCount;
  const bool commandGroup = gScriptInterface.currentCog != 0;
  // Lodgments take part (slot 0 never does) while they can be picked or the
  // script has a command group in hand.
  int32_t start = gTargetPickMode || commandGroup || gMiniMapSelectionListShown ? 1 : gLodgmentCount;
  for (int32_t i = start; i < end; ++i) {
    const ObjectRecord& o = gObjects[i];
    const PlacementRecord& p = gPlacements[i];
    if (!HasResource(o) || p.side == SIDE_NEUTRAL || p.graphicWord == GRAPHIC_FREE) continue;
    if (RunsBehaviour(i, BUILD_BUILDING)) continue;  // a site still being built has no dot
    const ResourceRecord& r = gResources[o.resourceIndex];
    bool dynamic = i >= gLodgmentCount;
    if (GetFogValue(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)) == 0) continue;
    // A lodgment needs the spotted flag as well as a clear fog value before it gets a dot.
    if (!dynamic && !(o.flags & OBJ_FLAG_SPOTTED)) continue;
    if (r.armor == 16 || r.armor == 18 || r.armor == 21 || r.armor == 24 || r.armor == 25) continue;
    if ((p.side == SIDE_OTHER && !enemies) || (o.flags & FLAG_HIDDEN) || CarriedUnseen(o)) continue;
    if (IsObjectOutsideMap(i, 1)) continue;
    // White on the 0 to 31 scale, kept by objects that are none of the three kinds tested below.
    int32_t cr = 31, cg = 31, cb = 31;
    if (IsCombatUnit(i) || IsBuildingOrBase(i) || IsSupplyUnit(i)) {
      // In a network game the owner's colour goes before the side's: player 2's (240, 50, 50)
      // shifts down to (30, 6, 6). An owner outside 1 to 4 falls back to the colour of its side,
      // so the table is never read past its end.
      if (gNetMode != 0 && p.state == 0 && o.ownerPlayer >= 1 && o.ownerPlayer <= 4) {
        const PlayerColour& c = gPlayerColours[o.ownerPlayer - 1];
        cr = c.r >> 3;
        cg = c.g >> 3;
        cb = c.b >> 3;
      } else if (p.side == SIDE_LOCAL) {
        cr = 15, cg = 5, cb = 31;
      } else if (p.side == SIDE_OTHER) {
        cr = 30, cg = 6, cb = 6;
      }
    }
    float fx = (p.x - static_cast<float>(scrollX)) * zoom;
    float fy = (p.y - static_cast<float>(scrollY)) * zoom;
    // Tested as floats, because a value like -0.5 would be cut to 0 and pass as inside.
    if (!(fx >= 0.0f && fx < static_cast<float>(width) && fy >= 0.0f && fy < static_cast<float>(height))) continue;
    int32_t dx = static_cast<int32_t>(fx) + x, dy = static_cast<int32_t>(fy) + y;
    ++gMiniMapBlink;
    if (!Inside(dx, dy, v) || r.type == TYPE_PROJECTILE || p.graphicWord == 0) continue;
    if (p.selectable != 0 && !commandGroup) {
      // The LODGE line's last number marks the lodgment dark blue; with a
      // command group in hand it is drawn by side like the rest.
      FillRectCentered(2, 2, dx, dy, 0, 0, 26);
    } else if ((p.side == SIDE_LOCAL && dynamic) || (p.side == SIDE_OTHER && (o.flags & OBJ_FLAG_SPOTTED))) {
      // Reached by moving objects of the local side and by spotted ones of the other side. A local
      // lodgment that is not selectable gets no dot.
      DotPair(2, dx, dy, cr, cg, cb);
    }
  }
  ++gMiniMapBlink;
  DrawSelectedUnitMark(v);
  // The stored number is the index plus one. Lodgments get no target dot here, while the highlight
  // below accepts any index above 0.
  if (gTargetMarkerObject - 1 >= gLodgmentCount && gTargetMarkerObject - 1 < gObjectCount)
    DrawMarkerDot(gTargetMarkerX, gTargetMarkerY, v);
  if (gHighlightObject - 1 > 0) DrawMarkerDot(gHighlightX, gHighlightY, v);
}
